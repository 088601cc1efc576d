#pragma once
#include <QRgb>
#include <array>
#include <cstdint>

// The distinct colours of one truncated block (sorted by red, green, blue,
// with pixel counts) and the exhaustive endpoint-pair search over them.
//
// The search walks the pairs in their fixed order (i up, j down from the
// last) and keeps the first pair of smallest error, as a walk with strict
// improvement and a stop at error 0 does. It is made cheap in three ways
// that never change the winner: a pair whose lower bound (below) already
// reaches the best error so far is skipped, since a later pair must be
// strictly better; the distances between the block's own colours, which
// are every pair's endpoint distances, are measured once per block, and
// the trial entries between them once per row i for every j; and one
// pair's error is taken over all colours at once, one colour per 16-bit
// lane. Lane values stay small: a block's error is at most
// 16 pixels x 765.
class DxtColorSearch {
  public:
    explicit DxtColorSearch(const std::array<QRgb, 16>& truncatedBlock);

    int Count() const { return m_count; }
    QRgb Colour(int i) const;
    // Indices (i, j), i < j, of the chosen pair; needs Count() >= 3.
    std::pair<int, int> BestPair(bool transparentMode) const;

  private:
    int m_count = 0;
    // Colours beyond m_count are black with weight 0, so whole-vector sums
    // over all sixteen lanes count only the block's own colours.
    alignas(32) std::array<int16_t, 16> m_r{}, m_g{}, m_b{}, m_weight{};
};
