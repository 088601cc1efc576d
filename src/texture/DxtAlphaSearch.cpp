#include "DxtAlphaSearch.h"

#include <bit>
#include <cstdlib>

namespace {

constexpr int Schemes = 5;

// ramp(a, b, K): K values from a to b, written into p from position at.
// K is a constant so the divisions compile to multiplications.
template <int K> void Ramp(std::array<int, 8>& p, int at, int a, int b) {
    for (int i = 0; i < K; ++i)
        p[size_t(at + i)] = ((K - 1 - i) * a + i * b) / (K - 1);
}

} // namespace

DxtAlphaSearch::DxtAlphaSearch(const std::array<QRgb, 16>& block) {
    // A set of 256 bits: reading the set bits upwards yields the distinct
    // values already sorted.
    std::array<uint64_t, 4> seen{};
    for (QRgb c : block) {
        const unsigned a = unsigned(qAlpha(c));
        seen[a >> 6] |= uint64_t(1) << (a & 63);
    }
    seen[3] &= ~(uint64_t(1) << 63); // 255 never counts
    for (size_t word = 0; word < 4; ++word)
        for (uint64_t bits = seen[word]; bits != 0; bits &= bits - 1)
            m_values[size_t(m_count++)] = int(word * 64) + std::countr_zero(bits);
}

// Scheme palettes use d, the smallest non-zero value, and g, the largest.
DxtAlphaSearch::Palette DxtAlphaSearch::SchemePalette(int scheme) const {
    const int d = m_values[0] > 0 ? m_values[0] : m_values[1];
    const int g = m_values[size_t(m_count - 1)];
    Palette p{0, 0, 0, 0, 0, 0, 0, 255};
    switch (scheme) {
    case 0:
        Ramp<6>(p, 1, d, g);
        break;
    case 1:
        Ramp<6>(p, 1, d, 255);
        break;
    case 2:
        Ramp<6>(p, 0, 0, g);
        p[6] = 255;
        break;
    case 3:
        Ramp<8>(p, 0, 0, 255);
        break;
    default:
        Ramp<8>(p, 0, m_values[0], g);
        break;
    }
    return p;
}

std::pair<uint8_t, uint8_t> DxtAlphaSearch::SchemeEndpoints(int scheme) const {
    const uint8_t d = uint8_t(m_values[0] > 0 ? m_values[0] : m_values[1]);
    const uint8_t g = uint8_t(m_values[size_t(m_count - 1)]);
    const std::pair<uint8_t, uint8_t> endpoints[Schemes] = {
        {d, g}, {d, 255}, {0, g}, {255, 0}, {g, uint8_t(m_values[0])}};
    return endpoints[scheme];
}

int DxtAlphaSearch::SchemeError(int scheme, int limit) const {
    const Palette palette = SchemePalette(scheme);
    int p = 0, error = 0;
    for (int i = 0; i < m_count && error <= limit; ++i) {
        const int v = m_values[size_t(i)];
        while (p < 7 && v > (palette[size_t(p)] + palette[size_t(p + 1)]) / 2)
            ++p;
        error += std::abs(v - palette[size_t(p)]);
    }
    return error;
}

std::pair<uint8_t, uint8_t> DxtAlphaSearch::Endpoints() const {
    if (m_count <= 2)
        return {uint8_t(m_count > 0 ? m_values[0] : 255), uint8_t(m_count > 1 ? m_values[1] : 255)};
    int best = 0, bestError = SchemeError(0);
    for (int s = 1; s < Schemes && bestError > 0; ++s) {
        // A scheme only wins when strictly better; its walk may stop once it cannot.
        const int error = SchemeError(s, bestError - 1);
        if (error < bestError)
            best = s, bestError = error;
    }
    return SchemeEndpoints(best);
}
