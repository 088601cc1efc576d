#include "DxtColorSearch.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <numeric>

namespace {

uint16_t Key565(QRgb c)
{
    return uint16_t((qRed(c) & 0xF8) << 8 | (qGreen(c) & 0xFC) << 3 | qBlue(c) >> 3);
}

} // namespace

DxtColorSearch::DxtColorSearch(const std::array<QRgb, 16>& truncatedBlock)
{
    // Truncated colours map one-to-one onto 5:6:5 keys, and key order is
    // red, green, blue order.
    std::array<uint16_t, 16> keys{};
    for (size_t k = 0; k < 16; ++k)
        keys[k] = Key565(truncatedBlock[k]);
    std::sort(keys.begin(), keys.end());
    for (size_t k = 0; k < 16; ++k) {
        if (k == 0 || keys[k] != keys[k - 1]) {
            m_r[size_t(m_count)] = (keys[k] >> 8) & 0xF8;
            m_g[size_t(m_count)] = (keys[k] >> 3) & 0xFC;
            m_b[size_t(m_count)] = (keys[k] << 3) & 0xF8;
            ++m_count;
        }
        ++m_weight[size_t(m_count - 1)];
    }
    std::iota(m_heavyFirst.begin(), m_heavyFirst.begin() + m_count, 0);
    std::stable_sort(m_heavyFirst.begin(), m_heavyFirst.begin() + m_count,
                     [this](int a, int b) { return m_weight[size_t(a)] > m_weight[size_t(b)]; });
    for (int a = 0; a < m_count; ++a)
        for (int b = 0; b < m_count; ++b)
            m_distance[size_t(a)][size_t(b)] = Distance(a, m_r[size_t(b)], m_g[size_t(b)], m_b[size_t(b)]);
}

QRgb DxtColorSearch::Colour(int i) const
{
    return qRgb(m_r[size_t(i)], m_g[size_t(i)], m_b[size_t(i)]);
}

int DxtColorSearch::Distance(int k, int r, int g, int b) const
{
    return std::abs(m_r[size_t(k)] - r) + std::abs(m_g[size_t(k)] - g) + std::abs(m_b[size_t(k)] - b);
}

// Error of the trial palette built on colours i and j, or any value above
// limit once the running sum passes it.
int DxtColorSearch::PairError(int i, int j, bool transparentMode, int limit) const
{
    const int ar = m_r[size_t(i)], ag = m_g[size_t(i)], ab = m_b[size_t(i)];
    const int br = m_r[size_t(j)], bg = m_g[size_t(j)], bb = m_b[size_t(j)];
    int r1, g1, b1, r2, g2, b2;
    if (transparentMode) {
        r1 = r2 = (ar + br) / 2;
        g1 = g2 = (ag + bg) / 2;
        b1 = b2 = (ab + bb) / 2;
    } else {
        r1 = (2 * ar + br) / 3, g1 = (2 * ag + bg) / 3, b1 = (2 * ab + bb) / 3;
        r2 = (ar + 2 * br) / 3, g2 = (ag + 2 * bg) / 3, b2 = (ab + 2 * bb) / 3;
    }
    int sum = 0;
    for (int n = 0; n < m_count; ++n) {
        const int k = m_heavyFirst[size_t(n)];
        if (k == i || k == j)
            continue;
        const auto& row = m_distance[size_t(k)];
        const int d = std::min({row[size_t(i)], row[size_t(j)], Distance(k, r1, g1, b1), Distance(k, r2, g2, b2)});
        sum += m_weight[size_t(k)] * d;
        if (sum > limit)
            return sum;
    }
    return sum;
}

void DxtColorSearch::Consider(Candidate& best, int i, int j, bool transparentMode) const
{
    const int rank = Rank(i, j);
    // An earlier pair wins a tie, a later one needs a strictly smaller error.
    const int limit = rank < best.rank ? best.error : best.error - 1;
    if (limit < 0)
        return;
    const int error = PairError(i, j, transparentMode, limit);
    if (error <= limit)
        best = {error, rank, i, j};
}

std::pair<int, int> DxtColorSearch::FarthestPair() const
{
    std::pair<int, int> far{0, m_count - 1};
    int farthest = -1;
    for (int i = 0; i < m_count; ++i)
        for (int j = m_count - 1; j > i; --j)
            if (m_distance[size_t(i)][size_t(j)] > farthest) {
                farthest = m_distance[size_t(i)][size_t(j)];
                far = {i, j};
            }
    return far;
}

std::pair<int, int> DxtColorSearch::BestPair(bool transparentMode) const
{
    const int last = m_count - 1;
    Candidate best{PairError(0, last, transparentMode, INT_MAX), Rank(0, last), 0, last};
    const auto [fi, fj] = FarthestPair();
    Consider(best, fi, fj, transparentMode);
    for (int i = 0; i < last; ++i) {
        for (int j = last; j > i; --j) {
            if (best.error == 0 && Rank(i, j) > best.rank)
                return {best.i, best.j};
            Consider(best, i, j, transparentMode);
        }
    }
    return {best.i, best.j};
}
