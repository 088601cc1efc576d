#pragma once
#include <QByteArray>
#include <cstdint>

class ByteSink;
struct Bzip2Block;

// Joins blocks made separately into one standard bzip2 stream: the "BZh"
// header with the level the blocks were made at, the blocks' bits back to back (blocks are not byte-aligned
// inside a stream), the end signature and the stream CRC combined from the blocks'.
class Bzip2Splicer {
  public:
    // `level` 1-9: the block size (100 kB units) a reader must allow for.
    explicit Bzip2Splicer(ByteSink& out, int level = 9) : m_out(out), m_level(level) {}

    bool add(const Bzip2Block& block);
    // Ends the stream; false when a write failed.
    bool finish();

  private:
    void putBits(uint64_t value, int count);
    void putBytes(const char* data, qint64 n);
    bool send(bool all);
    bool start();

    ByteSink& m_out;
    int m_level;
    QByteArray m_bytes; // whole bytes not yet sent
    uint32_t m_acc = 0; // pending bits, in the low m_accBits bits
    int m_accBits = 0;
    uint32_t m_streamCrc = 0;
    bool m_started = false;
};
