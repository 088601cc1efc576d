#pragma once
#include "PaletteColourTable.h"

#include <QImage>
#include <vector>

// The distinct colours (all four channels) of the first w x h pixels of a
// picture in first-seen order, row by row, and the colour of every pixel
// as an index into that list. Pixels beyond the picture repeat its edge.
class PaletteColourList {
  public:
    PaletteColourList(const QImage& picture, int w, int h);

    const std::vector<QRgb>& Colours() const { return m_colours; }
    const std::vector<int>& PixelColours() const { return m_pixelColours; }

    // 1 or 2 when a colour listed before colour i lies at that four-channel
    // distance (the smaller if both), else 0. Answers most colours of
    // smooth pictures by looking up the 40 neighbours instead of searching.
    int NearEarlierDistance(int i) const;

  private:
    bool ListedBefore(QRgb colour, int i, const int (&delta)[4]) const;

    PaletteColourTable m_table;
    std::vector<QRgb> m_colours;
    std::vector<int> m_pixelColours;
};
