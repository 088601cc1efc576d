#pragma once
#include <QByteArray>
#include <cstdint>
#include <vector>

// Bit-level access to a bzip2 stream. Blocks inside a stream are not
// byte-aligned: each starts with a 48-bit signature at any bit offset, and
// the stream ends with another one followed by the stream CRC.
class Bzip2Bits {
  public:
    static constexpr uint64_t BlockMagic = 0x314159265359ull;
    static constexpr uint64_t EndMagic = 0x177245385090ull;

    // A place where one of the two signatures appears. Inside compressed
    // data the same 48 bits can occur by chance: a mark is only a candidate.
    struct Mark {
        qint64 bit; // from the start of the bytes searched
        bool end;   // the end-of-stream signature, else a block's
    };

    // `count` bits (at most 64) of `bytes` from bit `at`, most significant
    // first; the caller makes sure they lie inside `size` bytes.
    static uint64_t At(const char* bytes, qint64 at, int count);
    // The bits [from, to) copied so that `from` falls on the first byte's
    // top bit; the last byte is padded with zero bits.
    static QByteArray Extract(const char* bytes, qint64 from, qint64 to);
    // The same into `dst`, which takes (to - from + 7) / 8 bytes.
    static void ExtractInto(const char* bytes, qint64 from, qint64 to, char* dst);
    // ORs `count` bits (at most 64) of `value`, most significant first, into
    // `bytes` from bit `at`, where they are still zero.
    static void Put(char* bytes, qint64 at, uint64_t value, int count);
    // Appends the marks that start in bytes [first, last) of `bytes` and end
    // within its `size` bytes, in order.
    static void FindMarks(const char* bytes, qint64 size, qint64 first, qint64 last, std::vector<Mark>& out);
};
