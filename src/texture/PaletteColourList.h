#pragma once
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

private:
    std::vector<QRgb> m_colours;
    std::vector<int> m_pixelColours;
};
