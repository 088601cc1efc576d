#pragma once
#include <QRgb>
#include <array>
#include <cstdint>

// The distinct colours of one truncated block (sorted by red, green, blue,
// with pixel counts) and the endpoint-pair search over them.
//
// The reference search walks the pairs in a fixed order, keeps the first
// pair with the smallest error and stops at error 0. Its winner is simply
// the pair with the smallest (error, position in that order), so this
// search may look at a promising pair first and then drop every other pair
// as soon as its partial error can no longer beat that winner.
class DxtColorSearch {
public:
    explicit DxtColorSearch(const std::array<QRgb, 16>& truncatedBlock);

    int Count() const { return m_count; }
    QRgb Colour(int i) const;
    // Indices (i, j), i < j, of the chosen pair; needs Count() >= 3.
    std::pair<int, int> BestPair(bool transparentMode) const;

private:
    struct Candidate {
        int error;
        int rank;
        int i;
        int j;
    };

    int Rank(int i, int j) const { return i * 16 + (m_count - 1 - j); }
    int Distance(int k, int r, int g, int b) const;
    int PairError(int i, int j, bool transparentMode, int limit) const;
    void Consider(Candidate& best, int i, int j, bool transparentMode) const;
    std::pair<int, int> FarthestPair() const;

    int m_count = 0;
    std::array<int, 16> m_r{};
    std::array<int, 16> m_g{};
    std::array<int, 16> m_b{};
    std::array<int, 16> m_weight{};
    // Colours by falling pixel count: large terms first make the cut-off early.
    std::array<int, 16> m_heavyFirst{};
    std::array<std::array<int, 16>, 16> m_distance{};
};
