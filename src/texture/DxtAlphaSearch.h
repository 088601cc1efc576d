#pragma once
#include <QRgb>
#include <array>
#include <climits>
#include <cstdint>
#include <utility>

// DXT5 alpha endpoints of one block: the block's distinct alphas below 255
// (255 is always representable and never counts) are fitted by five fixed
// endpoint schemes, each scored by a forward-only walk over the values.
class DxtAlphaSearch {
  public:
    explicit DxtAlphaSearch(const std::array<QRgb, 16>& block);

    // (alpha0, alpha1) of the first scheme with the smallest error.
    std::pair<uint8_t, uint8_t> Endpoints() const;
    // Trial error of scheme 0..4; needs at least three distinct values.
    // The walk may stop early with any value above limit.
    int SchemeError(int scheme, int limit = INT_MAX) const;

  private:
    using Palette = std::array<int, 8>;
    Palette SchemePalette(int scheme) const;
    std::pair<uint8_t, uint8_t> SchemeEndpoints(int scheme) const;

    std::array<int, 16> m_values{};
    int m_count = 0;
};
