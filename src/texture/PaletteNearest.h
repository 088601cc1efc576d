#pragma once
#include "DxtLanes.h"

#include <QList>
#include <QRgb>
#include <array>

// Nearest palette entry by sum of absolute channel differences over three
// (red, green, blue) or four channels, ties to the lowest index. Compares
// eight entries at a time; 256 entries make that cheaper than any pruning.
class PaletteNearest {
  public:
    static constexpr int Entries = 256;

    PaletteNearest(const QList<QRgb>& palette, int channels);

    int Find(QRgb colour) const;

  private:
    static constexpr int Vectors = Entries / DxtLanes::Width;

    bool m_withAlpha;
    std::array<DxtLanes::Lanes, Vectors> m_r{}, m_g{}, m_b{}, m_a{};
};
