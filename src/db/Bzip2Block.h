#pragma once
#include <QByteArray>
#include <cstdint>

class Bzip2Memory;

// One bzip2 block made on its own: the input is packed as a stream of its
// own with libbz2, and the block's bits are taken out of that stream so they
// can be joined with other blocks into one stream (Bzip2Splicer).
struct Bzip2Block {
    QByteArray bits;     // starts with the block's 48-bit signature, byte-aligned
    qint64 bitCount = 0; // how many bits of `bits` belong to the block
    uint32_t crc = 0;    // the block's CRC, which the stream CRC combines

    // Packs `data` (at most one block's worth, see Bzip2BlockCut) at level 9,
    // taking libbz2's working memory from `memory` when given. False when
    // libbz2 fails or the stream is not one block.
    static bool Compress(const char* data, qint64 n, Bzip2Block& out, Bzip2Memory* memory = nullptr);
};
