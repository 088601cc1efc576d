#include "PaletteColourList.h"

#include "DxtPictureReader.h"

#include <bit>

namespace {

// Open-addressing map from colour to list index; sized for the worst case
// of every pixel distinct, so it never fills up.
class ColourTable {
public:
    explicit ColourTable(size_t pixels)
        : m_mask(std::bit_ceil(std::max<size_t>(16, pixels * 2)) - 1)
        , m_keys(m_mask + 1)
        , m_values(m_mask + 1, -1)
    {
    }

    // The colour's index, inserting it as next when it is new.
    int FindOrInsert(QRgb colour, int next)
    {
        size_t slot = (uint32_t(colour) * 0x9E3779B1u) & m_mask;
        while (m_values[slot] >= 0) {
            if (m_keys[slot] == colour)
                return m_values[slot];
            slot = (slot + 1) & m_mask;
        }
        m_keys[slot] = colour;
        m_values[slot] = next;
        return next;
    }

private:
    size_t m_mask;
    std::vector<QRgb> m_keys;
    std::vector<int> m_values;
};

} // namespace

PaletteColourList::PaletteColourList(const QImage& picture, int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    const DxtPictureReader reader(picture);
    const size_t pixels = size_t(w) * size_t(h);
    ColourTable table(pixels);
    m_pixelColours.reserve(pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb colour = reader.Pixel(x, y);
            const int index = table.FindOrInsert(colour, int(m_colours.size()));
            if (index == int(m_colours.size()))
                m_colours.push_back(colour);
            m_pixelColours.push_back(index);
        }
}
