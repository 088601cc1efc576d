#pragma once
#include <climits>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Eight or sixteen 16-bit lanes (GCC/Clang vector extension; plain SSE2 on
// x86-64, where the sixteen lanes take two registers).
// The encoders' colour arithmetic never leaves 16 bits: channel values are
// at most 255, distances at most 765 and a block's error at most 16 x 765.
// Hot lane loops are also built for AVX2 (three-operand forms, a native
// absolute value) and picked at load time; the arithmetic is integer, so
// both builds give the same bytes.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define DXT_LANES_HOT __attribute__((target_clones("avx2", "default")))
#else
#define DXT_LANES_HOT
#endif
// Lane helpers are always inlined, so each hot clone builds them with its
// own instructions and sixteen-lane values never cross a call: the note
// GCC gives about how such values would be passed without AVX does not
// apply to them.
#define DXT_LANES_INLINE __attribute__((always_inline)) inline
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace DxtLanes {

using Lanes = int16_t __attribute__((vector_size(16)));
constexpr int Width = 8;

inline Lanes Abs(Lanes v) {
    return v < 0 ? -v : v;
}

inline Lanes Min(Lanes a, Lanes b) {
    return a < b ? a : b;
}

// Sixteen lanes: one per pixel or colour of a block.
using Wide = int16_t __attribute__((vector_size(32)));

DXT_LANES_INLINE Wide Abs(Wide v) {
    return v < 0 ? -v : v;
}

DXT_LANES_INLINE Wide Min(Wide a, Wide b) {
    return a < b ? a : b;
}

DXT_LANES_INLINE Wide Max(Wide a, Wide b) {
    return a > b ? a : b;
}

// Sum of the sixteen lanes; it must fit 16 bits.
DXT_LANES_INLINE int Sum(Wide v) {
    Lanes s = __builtin_shufflevector(v, v, 0, 1, 2, 3, 4, 5, 6, 7) +
              __builtin_shufflevector(v, v, 8, 9, 10, 11, 12, 13, 14, 15);
    s += __builtin_shufflevector(s, s, 4, 5, 6, 7, 0, 1, 2, 3);
    s += __builtin_shufflevector(s, s, 2, 3, 0, 1, 2, 3, 0, 1);
    return s[0] + s[1];
}

// Bit k set where lane k of a comparison result is true.
DXT_LANES_INLINE unsigned LaneBits(Wide mask) {
#if defined(__SSE2__)
    const Lanes lo = __builtin_shufflevector(mask, mask, 0, 1, 2, 3, 4, 5, 6, 7);
    const Lanes hi = __builtin_shufflevector(mask, mask, 8, 9, 10, 11, 12, 13, 14, 15);
    return unsigned(_mm_movemask_epi8(_mm_packs_epi16(__m128i(lo), __m128i(hi))));
#else
    unsigned bits = 0;
    for (int k = 0; k < 16; ++k)
        bits |= unsigned(mask[k] != 0) << k;
    return bits;
#endif
}

struct Rgb {
    Lanes r, g, b;
};

// Sum of absolute channel differences between each lane and (r, g, b).
inline Lanes DistanceTo(const Rgb& e, int16_t r, int16_t g, int16_t b) {
    return Abs(e.r - r) + Abs(e.g - g) + Abs(e.b - b);
}

inline Lanes Distance(const Rgb& a, const Rgb& b) {
    return Abs(a.r - b.r) + Abs(a.g - b.g) + Abs(a.b - b.b);
}

// Per lane, the first entry offered at the smallest distance: a later entry
// replaces only when strictly nearer, so ties keep the lowest index.
struct NearestEntry {
    Lanes distance = Lanes{} + INT16_MAX;
    Lanes entry{};

    void Offer(Lanes d, int16_t candidate) {
        const Lanes nearer = d < distance;
        distance = nearer ? d : distance;
        entry = nearer ? Lanes{} + candidate : entry;
    }
};

// The lanes' small indices as one bit field: lane k at bits (first + k) * bits.
inline uint64_t PackIndices(Lanes index, int bits, int first) {
    uint64_t field = 0;
    for (int k = 0; k < Width; ++k)
        field |= uint64_t(uint16_t(index[k])) << (bits * (first + k));
    return field;
}

inline int MinLane(Lanes v) {
    int m = v[0];
    for (int k = 1; k < Width; ++k)
        m = v[k] < m ? v[k] : m;
    return m;
}

} // namespace DxtLanes
