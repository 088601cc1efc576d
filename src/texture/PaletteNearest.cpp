#include "PaletteNearest.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <tuple>

PaletteNearest::PaletteNearest(const QList<QRgb>& palette, int channels)
    : m_channels(channels == 4 ? 4 : 3)
{
    for (int i = 0; i < palette.size(); ++i) {
        const Channels c = Split(palette[i]);
        m_entries.push_back({c[0] + c[1] + c[2] + c[3], i, c});
    }
    // Equal entries: only the lowest index can ever be chosen.
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.sum, a.c, a.index) < std::tie(b.sum, b.c, b.index);
    });
    m_entries.erase(std::unique(m_entries.begin(), m_entries.end(),
                                [](const Entry& a, const Entry& b) { return a.c == b.c; }),
                    m_entries.end());
}

PaletteNearest::Channels PaletteNearest::Split(QRgb colour) const
{
    return {qRed(colour), qGreen(colour), qBlue(colour), m_channels == 4 ? qAlpha(colour) : 0};
}

int PaletteNearest::Distance(const Channels& a, const Channels& b)
{
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) + std::abs(a[3] - b[3]);
}

bool PaletteNearest::Better(int distance, int index, int bestDistance, int bestIndex)
{
    return distance < bestDistance || (distance == bestDistance && index < bestIndex);
}

int PaletteNearest::Find(QRgb colour) const
{
    const Channels q = Split(colour);
    const int sum = q[0] + q[1] + q[2] + q[3];
    const auto start = std::lower_bound(m_entries.begin(), m_entries.end(), sum,
                                        [](const Entry& e, int s) { return e.sum < s; });
    int bestDistance = INT_MAX, bestIndex = 0;
    auto up = start;
    auto down = start;
    bool goUp = up != m_entries.end(), goDown = down != m_entries.begin();
    while (goUp || goDown) {
        if (goUp) {
            if (up->sum - sum > bestDistance) {
                goUp = false;
            } else {
                const int d = Distance(up->c, q);
                if (Better(d, up->index, bestDistance, bestIndex))
                    bestDistance = d, bestIndex = up->index;
                goUp = ++up != m_entries.end();
            }
        }
        if (goDown) {
            const Entry& e = *(down - 1);
            if (sum - e.sum > bestDistance) {
                goDown = false;
            } else {
                const int d = Distance(e.c, q);
                if (Better(d, e.index, bestDistance, bestIndex))
                    bestDistance = d, bestIndex = e.index;
                goDown = --down != m_entries.begin();
            }
        }
    }
    return bestIndex;
}
