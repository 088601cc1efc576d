#include "DxtAlphaSearch.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int Schemes = 5;

// ramp(a, b, k): k values from a to b, written into p from position at.
void Ramp(std::array<int, 8>& p, int at, int a, int b, int k)
{
    for (int i = 0; i < k; ++i)
        p[size_t(at + i)] = ((k - 1 - i) * a + i * b) / (k - 1);
}

} // namespace

DxtAlphaSearch::DxtAlphaSearch(const std::array<QRgb, 16>& block)
{
    for (QRgb c : block) {
        const int a = qAlpha(c);
        const auto end = m_values.begin() + m_count;
        if (a == 255 || std::find(m_values.begin(), end, a) != end)
            continue;
        int at = m_count++;
        for (; at > 0 && m_values[size_t(at - 1)] > a; --at)
            m_values[size_t(at)] = m_values[size_t(at - 1)];
        m_values[size_t(at)] = a;
    }
}

// Scheme palettes use d, the smallest non-zero value, and g, the largest.
DxtAlphaSearch::Palette DxtAlphaSearch::SchemePalette(int scheme) const
{
    const int d = m_values[0] > 0 ? m_values[0] : m_values[1];
    const int g = m_values[size_t(m_count - 1)];
    Palette p{0, 0, 0, 0, 0, 0, 0, 255};
    switch (scheme) {
    case 0:
        Ramp(p, 1, d, g, 6);
        break;
    case 1:
        Ramp(p, 1, d, 255, 6);
        break;
    case 2:
        Ramp(p, 0, 0, g, 6);
        p[6] = 255;
        break;
    case 3:
        Ramp(p, 0, 0, 255, 8);
        break;
    default:
        Ramp(p, 0, m_values[0], g, 8);
        break;
    }
    return p;
}

std::pair<uint8_t, uint8_t> DxtAlphaSearch::SchemeEndpoints(int scheme) const
{
    const uint8_t d = uint8_t(m_values[0] > 0 ? m_values[0] : m_values[1]);
    const uint8_t g = uint8_t(m_values[size_t(m_count - 1)]);
    const std::pair<uint8_t, uint8_t> endpoints[Schemes] = {
        {d, g}, {d, 255}, {0, g}, {255, 0}, {g, uint8_t(m_values[0])}};
    return endpoints[scheme];
}

int DxtAlphaSearch::SchemeError(int scheme) const
{
    const Palette palette = SchemePalette(scheme);
    int p = 0, error = 0;
    for (int i = 0; i < m_count; ++i) {
        const int v = m_values[size_t(i)];
        while (p < 7 && v > (palette[size_t(p)] + palette[size_t(p + 1)]) / 2)
            ++p;
        error += std::abs(v - palette[size_t(p)]);
    }
    return error;
}

std::pair<uint8_t, uint8_t> DxtAlphaSearch::Endpoints() const
{
    if (m_count <= 2)
        return {uint8_t(m_count > 0 ? m_values[0] : 255), uint8_t(m_count > 1 ? m_values[1] : 255)};
    int best = 0, bestError = SchemeError(0);
    for (int s = 1; s < Schemes && bestError > 0; ++s) {
        const int error = SchemeError(s);
        if (error < bestError)
            best = s, bestError = error;
    }
    return SchemeEndpoints(best);
}
