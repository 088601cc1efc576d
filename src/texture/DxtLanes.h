#pragma once
#include <climits>
#include <cstdint>

// Eight 16-bit lanes (GCC/Clang vector extension; plain SSE2 on x86-64).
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

namespace DxtLanes {

using Lanes = int16_t __attribute__((vector_size(16)));
constexpr int Width = 8;

inline Lanes Abs(Lanes v) {
    return v < 0 ? -v : v;
}

inline Lanes Min(Lanes a, Lanes b) {
    return a < b ? a : b;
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
