#include "db/Bzip2Block.h"
#include "db/Bzip2Bits.h"
#include "db/Bzip2Memory.h"

#include <bzlib.h>
#include <new>

namespace {

constexpr qint64 HeaderBits = 32; // "BZh9"

uint64_t bitsAt(const QByteArray& bytes, qint64 at, int count) {
    return Bzip2Bits::At(bytes.constData(), at, count);
}

// The whole stream of one block, as BZ2_bzBuffToBuffCompress would make it
// but with the working memory from `memory`; BZ_OK or libbz2's error.
int compressStream(const char* data, qint64 n, QByteArray& stream, Bzip2Memory* memory) {
    bz_stream bz{};
    if (memory) {
        bz.bzalloc = Bzip2Memory::Allocate;
        bz.bzfree = Bzip2Memory::Release;
        bz.opaque = memory;
    }
    if (const int rc = BZ2_bzCompressInit(&bz, 9, 0, 0); rc != BZ_OK)
        return rc;
    bz.next_in = const_cast<char*>(data);
    bz.avail_in = unsigned(n);
    bz.next_out = stream.data();
    bz.avail_out = unsigned(stream.size());
    int rc = BZ2_bzCompress(&bz, BZ_FINISH);
    if (rc == BZ_STREAM_END) {
        stream.truncate(stream.size() - bz.avail_out);
        rc = BZ_OK;
    } else if (rc == BZ_FINISH_OK) {
        rc = BZ_OUTBUFF_FULL;
    }
    BZ2_bzCompressEnd(&bz);
    return rc;
}

} // namespace

bool Bzip2Block::Compress(const char* data, qint64 n, Bzip2Block& out, Bzip2Memory* memory) {
    // A block never grows past its input by more than this (libbz2's own bound).
    QByteArray stream(n + n / 100 + 600, Qt::Uninitialized);
    const int rc = compressStream(data, n, stream, memory);
    if (rc == BZ_MEM_ERROR)
        throw std::bad_alloc();
    const qint64 size = stream.size();
    if (rc != BZ_OK || size < 4 + 10 + 10 || !stream.startsWith("BZh9"))
        return false;
    if (bitsAt(stream, HeaderBits, 48) != Bzip2Bits::BlockMagic)
        return false;
    const uint32_t crc = uint32_t(bitsAt(stream, HeaderBits + 48, 32));
    // The stream ends with the end signature and the stream CRC, padded with
    // up to 7 zero bits; with one block the stream CRC is the block's.
    const qint64 total = qint64(size) * 8;
    for (int pad = 0; pad < 8; ++pad) {
        const qint64 end = total - pad - 80;
        if (end <= HeaderBits + 80 || bitsAt(stream, total - pad, pad) != 0)
            continue;
        if (bitsAt(stream, end, 48) != Bzip2Bits::EndMagic || bitsAt(stream, end + 48, 32) != crc)
            continue;
        out.bits = stream.mid(HeaderBits / 8);
        out.bitCount = end - HeaderBits;
        out.crc = crc;
        return true;
    }
    return false;
}
