#pragma once
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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
// Defining DXT_LANES_NO_AVX2 builds them once, for the compiler's target
// alone (say -msse4.1), so that the path of processors without AVX2 can be
// measured on one that has it.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(DXT_LANES_NO_AVX2)
#define DXT_LANES_AVX2 1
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

inline Lanes Max(Lanes a, Lanes b) {
    return a > b ? a : b;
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

// Sixteen-lane comparisons and divisions: Whole builds them as they stand,
// for code built for AVX2; otherwise they go through the eight-lane halves,
// since with only 128-bit registers GCC builds them lane by lane in scalar
// code, while each half is one instruction (a multiply for the division).
// Code built for the compiler's target alone takes them whole only where
// that target has AVX2.
#if defined(__AVX2__)
constexpr bool WholeByDefault = true;
#else
constexpr bool WholeByDefault = false;
#endif

DXT_LANES_INLINE Lanes Low(Wide v) {
    return __builtin_shufflevector(v, v, 0, 1, 2, 3, 4, 5, 6, 7);
}

DXT_LANES_INLINE Lanes High(Wide v) {
    return __builtin_shufflevector(v, v, 8, 9, 10, 11, 12, 13, 14, 15);
}

// Copied whole rather than shuffled: without 256-bit registers GCC would
// put the shuffle's sixteen lanes together one by one.
DXT_LANES_INLINE Wide Join(Lanes low, Lanes high) {
    Wide joined;
    std::memcpy(&joined, &low, sizeof low);
    std::memcpy(reinterpret_cast<char*>(&joined) + sizeof low, &high, sizeof high);
    return joined;
}

// -1 where a < b, 0 elsewhere.
template <bool Whole> DXT_LANES_INLINE Wide Less(Wide a, Wide b) {
    if constexpr (Whole)
        return a < b;
    else
        return Join(Low(a) < Low(b), High(a) < High(b));
}

// Eight lanes are always one register.
template <bool Whole> DXT_LANES_INLINE Lanes Less(Lanes a, Lanes b) {
    return a < b;
}

template <bool Whole> DXT_LANES_INLINE Wide Equal(Wide a, Wide b) {
    if constexpr (Whole)
        return a == b;
    else
        return Join(Low(a) == Low(b), High(a) == High(b));
}

// a where mask is -1, b where it is 0.
DXT_LANES_INLINE Wide Select(Wide mask, Wide a, Wide b) {
    return (a & mask) | (b & ~mask);
}

// Lane by lane v / 3 for v >= 0.
template <bool Whole> DXT_LANES_INLINE Wide Third(Wide v) {
    if constexpr (Whole)
        return v / 3;
    else
        return Join(Low(v) / 3, High(v) / 3);
}

template <bool Whole> DXT_LANES_INLINE Lanes Third(Lanes v) {
    return v / 3;
}

#if defined(DXT_LANES_AVX2)
// Whether this processor runs the functions built for AVX2 (of the colour
// search; target clones pick their own). VXG_DXT_NO_AVX2 in the environment
// says no, so that tests and benchmarks reach the other path on any machine.
inline bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2") && !std::getenv("VXG_DXT_NO_AVX2");
    return has;
}

// Without AVX2, most processors still have SSE4.1 (and SSSE3's absolute
// value), which the baseline x86-64 target may not use.
inline bool HasSse41() {
    static const bool has = __builtin_cpu_supports("sse4.1");
    return has;
}
#endif

// Sum of the lanes; it must fit 16 bits.
DXT_LANES_INLINE int Sum(Lanes v) {
    v += __builtin_shufflevector(v, v, 4, 5, 6, 7, 0, 1, 2, 3);
    v += __builtin_shufflevector(v, v, 2, 3, 0, 1, 2, 3, 0, 1);
    return v[0] + v[1];
}

DXT_LANES_INLINE int Sum(Wide v) {
    return Sum(Low(v) + High(v));
}

// Bit k set where lane k of a comparison result is true.
DXT_LANES_INLINE unsigned LaneBits(Wide mask) {
#if defined(__SSE2__)
    return unsigned(_mm_movemask_epi8(_mm_packs_epi16(__m128i(Low(mask)), __m128i(High(mask)))));
#else
    unsigned bits = 0;
    for (int k = 0; k < 16; ++k)
        bits |= unsigned(mask[k] != 0) << k;
    return bits;
#endif
}

DXT_LANES_INLINE unsigned LaneBits(Lanes mask) {
    return LaneBits(Join(mask, Lanes{}));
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
