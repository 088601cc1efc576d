#pragma once
#include <QRgb>
#include <array>
#include <cstdint>

// The distinct colours of one truncated block (sorted by red, green, blue,
// with pixel counts) and the exhaustive endpoint-pair search over them.
//
// The candidate pairs are laid out in search order (i up, j down from the
// last), eight to a vector of 16-bit lanes, and every pair's error is
// accumulated colour by colour. The winner is the first pair with the
// smallest error, which is exactly what a pair-by-pair walk with strict
// improvement and a stop at error 0 keeps. Lane values stay small: a
// block's error is at most 16 pixels x 765.
class DxtColorSearch {
  public:
    explicit DxtColorSearch(const std::array<QRgb, 16>& truncatedBlock);

    int Count() const { return m_count; }
    QRgb Colour(int i) const;
    // Indices (i, j), i < j, of the chosen pair; needs Count() >= 3.
    std::pair<int, int> BestPair(bool transparentMode) const;

  private:
    int m_count = 0;
    std::array<int16_t, 16> m_r{}, m_g{}, m_b{}, m_weight{};
};
