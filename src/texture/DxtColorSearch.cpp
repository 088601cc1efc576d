#include "DxtColorSearch.h"

#include <climits>

#include "DxtLanes.h"

namespace {

using namespace DxtLanes;
constexpr int MaxPairs = 120;
constexpr int MaxVectors = MaxPairs / Width;

uint16_t Key565(QRgb c) {
    return uint16_t((qRed(c) & 0xF8) << 8 | (qGreen(c) & 0xFC) << 3 | qBlue(c) >> 3);
}

// Trial palettes of eight pairs at once: endpoints A and B and the one or
// two colours between them.
struct PairLanes {
    Rgb a, b, mid1, mid2;

    void Interpolate(bool transparentMode) {
        if (transparentMode) {
            mid1 = {(a.r + b.r) >> 1, (a.g + b.g) >> 1, (a.b + b.b) >> 1};
            mid2 = mid1;
        } else {
            mid1 = {(2 * a.r + b.r) / 3, (2 * a.g + b.g) / 3, (2 * a.b + b.b) / 3};
            mid2 = {(a.r + 2 * b.r) / 3, (a.g + 2 * b.g) / 3, (a.b + 2 * b.b) / 3};
        }
    }
    Lanes Nearest(int16_t r, int16_t g, int16_t b) const {
        return Min(Min(DistanceTo(a, r, g, b), DistanceTo(this->b, r, g, b)),
                   Min(DistanceTo(mid1, r, g, b), DistanceTo(mid2, r, g, b)));
    }
};

} // namespace

DxtColorSearch::DxtColorSearch(const std::array<QRgb, 16>& truncatedBlock) {
    // Truncated colours map one-to-one onto 5:6:5 keys, and key order is
    // red, green, blue order. Blocks hold few colours, so collect them by
    // a linear scan and sort only the distinct keys.
    std::array<uint16_t, 16> keys{};
    for (size_t k = 0; k < 16; ++k) {
        const uint16_t key = Key565(truncatedBlock[k]);
        int at = 0;
        while (at < m_count && keys[size_t(at)] != key)
            ++at;
        if (at == m_count)
            keys[size_t(m_count++)] = key;
        ++m_weight[size_t(at)];
    }
    for (int n = 1; n < m_count; ++n)
        for (int at = n; at > 0 && keys[size_t(at - 1)] > keys[size_t(at)]; --at) {
            std::swap(keys[size_t(at - 1)], keys[size_t(at)]);
            std::swap(m_weight[size_t(at - 1)], m_weight[size_t(at)]);
        }
    for (int n = 0; n < m_count; ++n) {
        const uint16_t key = keys[size_t(n)];
        m_r[size_t(n)] = int16_t((key >> 8) & 0xF8);
        m_g[size_t(n)] = int16_t((key >> 3) & 0xFC);
        m_b[size_t(n)] = int16_t((key << 3) & 0xF8);
    }
}

QRgb DxtColorSearch::Colour(int i) const {
    return qRgb(m_r[size_t(i)], m_g[size_t(i)], m_b[size_t(i)]);
}

DXT_LANES_HOT std::pair<int, int> DxtColorSearch::BestPair(bool transparentMode) const {
    // Pairs in search order; spare lanes of the last vector repeat pair 0.
    std::array<PairLanes, MaxVectors> pairs;
    std::array<uint8_t, MaxPairs> first, second;
    int count = 0;
    for (int i = 0; i < m_count - 1; ++i)
        for (int j = m_count - 1; j > i; --j) {
            first[size_t(count)] = uint8_t(i);
            second[size_t(count++)] = uint8_t(j);
        }
    const int vectors = (count + Width - 1) / Width;
    for (int p = 0; p < vectors * Width; ++p) {
        const size_t i = p < count ? first[size_t(p)] : 0, j = p < count ? second[size_t(p)] : 1;
        PairLanes& lanes = pairs[size_t(p / Width)];
        const int lane = p % Width;
        lanes.a.r[lane] = m_r[i], lanes.a.g[lane] = m_g[i], lanes.a.b[lane] = m_b[i];
        lanes.b.r[lane] = m_r[j], lanes.b.g[lane] = m_g[j], lanes.b.b[lane] = m_b[j];
    }
    std::array<Lanes, MaxVectors> errors;
    Lanes smallest = Lanes{} + INT16_MAX;
    for (int v = 0; v < vectors; ++v) {
        PairLanes& lanes = pairs[size_t(v)];
        lanes.Interpolate(transparentMode);
        Lanes error{};
        for (int k = 0; k < m_count; ++k)
            error += lanes.Nearest(m_r[size_t(k)], m_g[size_t(k)], m_b[size_t(k)]) * m_weight[size_t(k)];
        errors[size_t(v)] = error;
        smallest = Min(smallest, error);
    }
    const int16_t least = int16_t(MinLane(smallest));
    int best = 0;
    while (errors[size_t(best / Width)][best % Width] != least)
        ++best;
    return {first[size_t(best)], second[size_t(best)]};
}
