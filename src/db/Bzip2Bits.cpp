#include "db/Bzip2Bits.h"
#include "db/SizedAllocation.h"

#include <QtEndian>

#include <array>
#include <cstring>

namespace {

constexpr uint64_t Low48 = (uint64_t(1) << 48) - 1;

// For each byte value, which signatures (bit 0-7: a block's starting at that
// shift in the byte `after` bytes before; bit 8-15: the end's) have it
// there. Every signature starting in byte i covers bytes i+1 and i+2 whole,
// so two look-ups per byte rule out all but one place in 4096 without a
// full compare.
using ByteTable = std::array<uint16_t, 256>;

constexpr ByteTable MakeTable(int after) {
    ByteTable table{};
    for (int shift = 0; shift < 8; ++shift) {
        const int down = 48 - 8 * (after + 1) + shift;
        table[(Bzip2Bits::BlockMagic >> down) & 0xFF] |= uint16_t(1u << shift);
        table[(Bzip2Bits::EndMagic >> down) & 0xFF] |= uint16_t(1u << (8 + shift));
    }
    return table;
}

constexpr ByteTable Second = MakeTable(1);
constexpr ByteTable Third = MakeTable(2);

// Eight bytes from `at`, big-endian, zeros past `size`.
uint64_t Window(const unsigned char* p, qint64 size, qint64 at) {
    uint64_t w = 0;
    for (int i = 0; i < 8; ++i)
        w = w << 8 | (at + i < size ? p[at + i] : 0u);
    return w;
}

} // namespace

uint64_t Bzip2Bits::At(const char* bytes, qint64 at, int count) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    uint64_t v = 0;
    for (int i = 0; i < count; ++i) {
        const qint64 bit = at + i;
        v = v << 1 | ((p[bit / 8] >> (7 - bit % 8)) & 1u);
    }
    return v;
}

QByteArray Bzip2Bits::Extract(const char* bytes, qint64 from, qint64 to) {
    QByteArray out = SizedAllocation::Zeros((to - from + 7) / 8);
    ExtractInto(bytes, from, to, out.data());
    return out;
}

void Bzip2Bits::ExtractInto(const char* bytes, qint64 from, qint64 to, char* out) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    auto* dst = reinterpret_cast<unsigned char*>(out);
    const qint64 n = (to - from + 7) / 8;
    const qint64 first = from / 8;
    const int shift = int(from % 8);
    const qint64 lastByte = (to - 1) / 8; // the last source byte that holds a wanted bit
    qint64 i = 0;
    if (shift == 0) {
        std::memcpy(dst, p + first, size_t(n));
        i = n;
    }
    // Eight bytes at a time while the byte after them is still wanted.
    for (; i + 8 <= n && first + i + 8 <= lastByte; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + first + i, 8);
        w = qFromBigEndian(w) << shift | p[first + i + 8] >> (8 - shift);
        w = qToBigEndian(w);
        std::memcpy(dst + i, &w, 8);
    }
    for (; i < n; ++i) {
        const qint64 at = first + i;
        const unsigned next = at + 1 <= lastByte ? p[at + 1] : 0u;
        dst[i] = (unsigned char)((p[at] << shift) | (next >> (8 - shift)));
    }
    if (const int rest = int((to - from) % 8))
        dst[n - 1] &= (unsigned char)(0xFF << (8 - rest));
}

void Bzip2Bits::Put(char* bytes, qint64 at, uint64_t value, int count) {
    auto* p = reinterpret_cast<unsigned char*>(bytes);
    for (int i = 0; i < count; ++i) {
        const qint64 bit = at + i;
        if ((value >> (count - 1 - i)) & 1u)
            p[bit / 8] |= (unsigned char)(0x80u >> (bit % 8));
    }
}

void Bzip2Bits::FindMarks(const char* bytes, qint64 size, qint64 first, qint64 last, std::vector<Mark>& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    for (qint64 i = first; i < last && i + 2 < size; ++i) {
        const uint16_t hits = Second[p[i + 1]] & Third[p[i + 2]];
        if (!hits)
            continue;
        const uint64_t w = Window(p, size, i);
        const qint64 bitsLeft = (size - i) * 8;
        for (int shift = 0; shift < 8 && shift + 48 <= bitsLeft; ++shift)
            for (const bool end : {false, true})
                if ((hits >> (shift + (end ? 8 : 0)) & 1u) &&
                    ((w >> (16 - shift)) & Low48) == (end ? EndMagic : BlockMagic))
                    out.push_back({i * 8 + shift, end});
    }
}
