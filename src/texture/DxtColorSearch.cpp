#include "DxtColorSearch.h"

#include <bit>
#include <cstring>

#include "DxtLanes.h"

namespace {

using namespace DxtLanes;

// V is Wide, or Lanes for the first eight values.
template <typename V = Wide> DXT_LANES_INLINE V Load(const std::array<int16_t, 16>& values) {
    V v;
    std::memcpy(&v, values.data(), sizeof v);
    return v;
}

template <typename V> DXT_LANES_INLINE void Store(V v, std::array<int16_t, 16>& values) {
    std::memcpy(values.data(), &v, sizeof v);
}

// 5:6:5 keys of the sixteen pixels, moved into signed order (key ^ 0x8000)
// so that signed lane comparisons order them as unsigned keys.
DXT_LANES_INLINE Wide SignedKeys(const std::array<QRgb, 16>& block) {
    using Pixels = uint32_t __attribute__((vector_size(64)));
    Pixels c;
    std::memcpy(&c, block.data(), sizeof c);
    const Pixels key = ((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F);
    return __builtin_convertvector(key ^ 0x8000, Wide);
}

// The block's colours as three channel vectors and their weights: Wide,
// or Lanes when there are at most eight colours.
template <typename V> struct Colours { V r, g, b, weight; };

// Per colour i and channel: how far, weighted, the block's colours lie
// below (or above) colour i's value in that channel. A pair's palette lies
// inside the box its endpoints span, so every colour outside the box is at
// least its per-channel overshoot away from every trial entry; summed, that
// is a lower bound of the pair's error. With below(i) rising and above(i)
// falling in the channel value, the box of pair (i, j) costs, per channel,
// min(below(i), below(j)) + min(above(i), above(j)).
template <typename V> struct Bounds {
    std::array<std::array<int16_t, 16>, 3> below, above;

    DXT_LANES_INLINE Bounds(const Colours<V>& c, int count) {
        const V* channels[3] = {&c.r, &c.g, &c.b};
        for (int ch = 0; ch < 3; ++ch) {
            const V& x = *channels[ch];
            V lower{};
            int weightedSum = 0;
            for (int k = 0; k < count; ++k) {
                lower += Max(x - x[k], V{}) * c.weight[k];
                weightedSum += c.weight[k] * x[k];
            }
            // above = sum of w * max(0, x_k - x) = below - 16x + sum of w * x_k
            const V upper = lower - x * 16 + int16_t(weightedSum);
            Store(lower, below[size_t(ch)]);
            Store(upper, above[size_t(ch)]);
        }
    }

    // Bounds of the pairs (i, j) for every j at once.
    DXT_LANES_INLINE V Row(int i) const {
        V sum{};
        for (size_t ch = 0; ch < 3; ++ch)
            sum += Min(Load<V>(below[ch]), V{} + below[ch][size_t(i)]) +
                   Min(Load<V>(above[ch]), V{} + above[ch][size_t(i)]);
        return sum;
    }
};

// Errors of the pairs (i, j) of one row i: every colour's weighted
// distance to the nearest trial entry. The endpoint distances come from the
// block's distance rows; the trial entries between the endpoints are worked
// out for every j of the row at once.
template <bool Whole, typename V> class RowErrors {
  public:
    DXT_LANES_INLINE RowErrors(const Colours<V>& c, const std::array<V, 16>& rows, bool transparentMode,
                               int i)
        : m_c(c), m_rows(rows), m_i(i), m_transparent(transparentMode) {
        const V* channels[3] = {&c.r, &c.g, &c.b};
        for (size_t ch = 0; ch < 3; ++ch) {
            const V x = *channels[ch];
            const int16_t a = x[i];
            if (transparentMode) {
                Store((x + a) >> 1, m_near[ch]);
            } else {
                Store(Third<Whole>(x + int16_t(2 * a)), m_near[ch]);
                Store(Third<Whole>(x * 2 + a), m_far[ch]);
            }
        }
    }

    DXT_LANES_INLINE int operator()(int j) const {
        V nearest = Min(m_rows[size_t(m_i)], m_rows[size_t(j)]);
        nearest = Min(nearest, To(m_near, j));
        if (!m_transparent)
            nearest = Min(nearest, To(m_far, j));
        return Sum(nearest * m_c.weight);
    }

  private:
    using Entries = std::array<std::array<int16_t, 16>, 3>;
    DXT_LANES_INLINE V To(const Entries& e, int j) const {
        return Abs(m_c.r - e[0][size_t(j)]) + Abs(m_c.g - e[1][size_t(j)]) + Abs(m_c.b - e[2][size_t(j)]);
    }

    const Colours<V>& m_c;
    const std::array<V, 16>& m_rows;
    int m_i;
    bool m_transparent;
    // Per j, the entry nearer colour i (the only one in three-colour mode) and the one nearer j.
    alignas(32) Entries m_near, m_far;
};

using ColourList = std::array<int16_t, 16>;

// The block's distinct colours into r, g, b and weight, sorted; returns
// their count.
template <bool Whole>
DXT_LANES_INLINE int CollectColours(const std::array<QRgb, 16>& truncatedBlock, ColourList& r, ColourList& g,
                                    ColourList& b, ColourList& weights) {
    // Truncated colours map one-to-one onto 5:6:5 keys, and key order is
    // red, green, blue order. Without branches, each pixel learns how many
    // pixels share its key (its weight) and whether an earlier pixel had it
    // already; then how many of the colours met first elsewhere are smaller
    // (its place in the sorted list). Pixels of one colour share weight and
    // place, so every pixel may write its colour to its place.
    const Wide lane = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const Wide keys = SignedKeys(truncatedBlock);
    Wide same{}, seen{};
    for (int p = 0; p < 16; ++p) {
        const Wide equal = Equal<Whole>(keys, Wide{} + keys[p]);
        same -= equal;
        seen |= equal & Less<Whole>(Wide{} + int16_t(p), lane);
    }
    // Keys of pixels that repeat an earlier one become the largest value,
    // which no key exceeds, so each colour is counted once below.
    const Wide firstKeys = Select(seen, Wide{} + INT16_MAX, keys);
    Wide place{};
    for (int p = 0; p < 16; ++p)
        place -= Less<Whole>(Wide{} + firstKeys[p], keys);
    alignas(32) std::array<int16_t, 16> sorted, at, weight;
    Store(Wide{} + int16_t(0x8000), sorted); // black beyond the colours
    Store(keys, at);
    Store(same, weight);
    std::array<int16_t, 16> places;
    Store(place, places);
    for (size_t p = 0; p < 16; ++p) {
        sorted[size_t(places[p])] = at[p];
        weights[size_t(places[p])] = weight[p];
    }
    const Wide key = Load(sorted) ^ int16_t(0x8000);
    Store((key >> 8) & 0xF8, r);
    Store((key >> 3) & 0xFC, g);
    Store((key << 3) & 0xF8, b);
    return std::popcount(LaneBits(~seen));
}

// Indices (i, j) of the chosen pair among the n colours, n <= lanes of V.
template <bool Whole, typename V>
DXT_LANES_INLINE std::pair<int, int> SearchPairsIn(const ColourList& r, const ColourList& g,
                                                   const ColourList& b, const ColourList& weight, int n,
                                                   bool transparentMode) {
    const Colours<V> c{Load<V>(r), Load<V>(g), Load<V>(b), Load<V>(weight)};
    std::array<V, 16> rows;
    for (int i = 0; i < n; ++i)
        rows[size_t(i)] = Abs(c.r - c.r[i]) + Abs(c.g - c.g[i]) + Abs(c.b - c.b[i]);
    const Bounds<V> bounds(c, n);

    // The first pair starts as the best; a later one must be strictly
    // better, so it is skipped when its bound already reaches the best.
    // The open pairs of a row are all measured before any is compared:
    // none then waits for the previous one's sum and compare, and a pair
    // measured needlessly (the best fell within the row) changes nothing,
    // since only a strictly smaller error replaces the best.
    int bestI = 0, bestJ = n - 1, best = RowErrors<Whole, V>(c, rows, transparentMode, 0)(n - 1);
    const unsigned inBlock = (1u << n) - 1;
    for (int i = 0; i < n - 1 && best > 0; ++i) {
        const V row = bounds.Row(i);
        unsigned open = LaneBits(Less<Whole>(row, V{} + int16_t(best))) & inBlock & ~((2u << i) - 1);
        if (i == 0)
            open &= ~(1u << (n - 1)); // already measured
        if (open == 0)
            continue; // most rows of near-identical colours: no trial entries to work out
        const RowErrors<Whole, V> error(c, rows, transparentMode, i);
        std::array<int, 16> errors;
        for (unsigned rest = open; rest != 0; rest &= rest - 1) {
            const int j = std::countr_zero(rest);
            errors[size_t(j)] = error(j);
        }
        while (open != 0) {
            const int j = 31 - std::countl_zero(open); // j downwards
            open &= ~(1u << j);
            const int e = errors[size_t(j)];
            const bool better = e < best;
            best = better ? e : best;
            bestJ = better ? j : bestJ;
            bestI = better ? i : bestI;
        }
    }
    return {bestI, bestJ};
}

// Up to eight colours fit eight lanes: half the work where sixteen lanes
// take two registers.
template <bool Whole>
DXT_LANES_INLINE std::pair<int, int> SearchPairs(const ColourList& r, const ColourList& g,
                                                 const ColourList& b, const ColourList& weight, int n,
                                                 bool transparentMode) {
    if (n <= Width)
        return SearchPairsIn<Whole, Lanes>(r, g, b, weight, n, transparentMode);
    return SearchPairsIn<Whole, Wide>(r, g, b, weight, n, transparentMode);
}

// Both are built for the compiler's target and, on x86-64, for AVX2 and for
// SSE4.1, picked at run time; unlike target clones, each build chooses how
// its comparisons are made (see DxtLanes).
int CollectDefault(const std::array<QRgb, 16>& block, ColourList& r, ColourList& g, ColourList& b,
                   ColourList& weight) {
    return CollectColours<WholeByDefault>(block, r, g, b, weight);
}

std::pair<int, int> SearchPairsDefault(const ColourList& r, const ColourList& g, const ColourList& b,
                                       const ColourList& weight, int n, bool transparentMode) {
    return SearchPairs<WholeByDefault>(r, g, b, weight, n, transparentMode);
}

#if defined(DXT_LANES_AVX2)
__attribute__((target("avx2"))) int CollectAvx2(const std::array<QRgb, 16>& block, ColourList& r,
                                                ColourList& g, ColourList& b, ColourList& weight) {
    return CollectColours<true>(block, r, g, b, weight);
}

__attribute__((target("avx2"))) std::pair<int, int> SearchPairsAvx2(const ColourList& r, const ColourList& g,
                                                                    const ColourList& b,
                                                                    const ColourList& weight, int n,
                                                                    bool transparentMode) {
    return SearchPairs<true>(r, g, b, weight, n, transparentMode);
}

__attribute__((target("sse4.1"))) int CollectSse41(const std::array<QRgb, 16>& block, ColourList& r,
                                                   ColourList& g, ColourList& b, ColourList& weight) {
    return CollectColours<false>(block, r, g, b, weight);
}

__attribute__((target("sse4.1"))) std::pair<int, int>
SearchPairsSse41(const ColourList& r, const ColourList& g, const ColourList& b, const ColourList& weight,
                 int n, bool transparentMode) {
    return SearchPairs<false>(r, g, b, weight, n, transparentMode);
}
#endif

} // namespace

DxtColorSearch::DxtColorSearch(const std::array<QRgb, 16>& truncatedBlock) {
#if defined(DXT_LANES_AVX2)
    if (HasAvx2()) {
        m_count = CollectAvx2(truncatedBlock, m_r, m_g, m_b, m_weight);
        return;
    }
    if (HasSse41()) {
        m_count = CollectSse41(truncatedBlock, m_r, m_g, m_b, m_weight);
        return;
    }
#endif
    m_count = CollectDefault(truncatedBlock, m_r, m_g, m_b, m_weight);
}

QRgb DxtColorSearch::Colour(int i) const {
    return qRgb(m_r[size_t(i)], m_g[size_t(i)], m_b[size_t(i)]);
}

std::pair<int, int> DxtColorSearch::BestPair(bool transparentMode) const {
#if defined(DXT_LANES_AVX2)
    if (HasAvx2())
        return SearchPairsAvx2(m_r, m_g, m_b, m_weight, m_count, transparentMode);
    if (HasSse41())
        return SearchPairsSse41(m_r, m_g, m_b, m_weight, m_count, transparentMode);
#endif
    return SearchPairsDefault(m_r, m_g, m_b, m_weight, m_count, transparentMode);
}
