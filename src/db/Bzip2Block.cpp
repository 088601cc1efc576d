#include "db/Bzip2Block.h"

#include <bzlib.h>
#include <new>

namespace {

constexpr uint64_t BlockMagic = 0x314159265359ull;
constexpr uint64_t EndMagic = 0x177245385090ull;
constexpr qint64 HeaderBits = 32;  // "BZh9"

// `count` bits (at most 64) of `bytes` from bit `at`, most significant first.
uint64_t bitsAt(const QByteArray& bytes, qint64 at, int count) {
    uint64_t v = 0;
    for (int i = 0; i < count; ++i) {
        const qint64 bit = at + i;
        v = v << 1 | ((uint8_t(bytes[bit / 8]) >> (7 - bit % 8)) & 1u);
    }
    return v;
}

}  // namespace

bool Bzip2Block::Compress(const char* data, qint64 n, Bzip2Block& out) {
    // A block never grows past its input by more than this (libbz2's own bound).
    unsigned size = unsigned(n + n / 100 + 600);
    QByteArray stream(size, Qt::Uninitialized);
    const int rc = BZ2_bzBuffToBuffCompress(stream.data(), &size, const_cast<char*>(data), unsigned(n), 9, 0, 0);
    if (rc == BZ_MEM_ERROR)
        throw std::bad_alloc();
    if (rc != BZ_OK || size < 4 + 10 + 10 || !stream.startsWith("BZh9"))
        return false;
    stream.truncate(size);
    if (bitsAt(stream, HeaderBits, 48) != BlockMagic)
        return false;
    const uint32_t crc = uint32_t(bitsAt(stream, HeaderBits + 48, 32));
    // The stream ends with the end signature and the stream CRC, padded with
    // up to 7 zero bits; with one block the stream CRC is the block's.
    const qint64 total = qint64(size) * 8;
    for (int pad = 0; pad < 8; ++pad) {
        const qint64 end = total - pad - 80;
        if (end <= HeaderBits + 80 || bitsAt(stream, total - pad, pad) != 0)
            continue;
        if (bitsAt(stream, end, 48) != EndMagic || bitsAt(stream, end + 48, 32) != crc)
            continue;
        out.bits = stream.mid(HeaderBits / 8);
        out.bitCount = end - HeaderBits;
        out.crc = crc;
        return true;
    }
    return false;
}
