/*
 * Turns the first w x h pixels, read row by row through DxtPictureReader, into a list of distinct
 * colours in first-seen order and one list position per pixel. PaletteColourTable maps each colour
 * to its position, so a repeated colour costs one lookup. NearEarlierDistance reuses that table:
 * it probes fixed channel offsets around colour i instead of searching the list.
 */
#include "PaletteColourList.h"

#include "DxtPictureReader.h"

#include <array>

namespace {

// Channel offsets (red, green, blue, alpha) at distance 1, then at distance 2.
struct Offsets {
    // one holds the 8 steps of ±1 on a single channel. two holds the 8 steps of ±2 on a single
    // channel plus the 24 steps of ±1 on two channels. Together they are every offset at summed
    // distance 1 or 2.
    std::vector<std::array<int, 4>> one, two;
    Offsets() {
        for (int c = 0; c < 4; ++c)
            for (int s : {-1, 1}) {
                std::array<int, 4> d{};
                d[size_t(c)] = s;
                one.push_back(d);
                d[size_t(c)] = 2 * s;
                two.push_back(d);
            }
        for (int c1 = 0; c1 < 4; ++c1)
            for (int c2 = c1 + 1; c2 < 4; ++c2)
                for (int s1 : {-1, 1})
                    for (int s2 : {-1, 1}) {
                        std::array<int, 4> d{};
                        d[size_t(c1)] = s1;
                        d[size_t(c2)] = s2;
                        two.push_back(d);
                    }
    }
};

const Offsets& NeighbourOffsets() {
    static const Offsets offsets;
    return offsets;
}

} // namespace

PaletteColourList::PaletteColourList(const QImage& picture, int w, int h) {
    if (w <= 0 || h <= 0)
        return;
    const DxtPictureReader reader(picture);
    m_pixelColours.reserve(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb colour = reader.Pixel(x, y);
            // The table returns the current list size only for a colour it has not seen, and that
            // colour is then appended, so a position always equals the colour's list index.
            const int index = m_table.FindOrInsert(colour, int(m_colours.size()));
            if (index == int(m_colours.size()))
                m_colours.push_back(colour);
            m_pixelColours.push_back(index);
        }
}

bool PaletteColourList::ListedBefore(QRgb colour, int i, const int (&delta)[4]) const {
    const int r = qRed(colour) + delta[0], g = qGreen(colour) + delta[1];
    const int b = qBlue(colour) + delta[2], a = qAlpha(colour) + delta[3];
    // A negative channel sets high bits and one above 255 sets bit 8, so both fail here; e.g. red
    // 0 with delta -1 gives -1.
    if ((r | g | b | a) & ~0xFF)
        return false; // outside 0..255
    const int at = m_table.Find(qRgba(r, g, b, a));
    return at >= 0 && at < i;
}

int PaletteColourList::NearEarlierDistance(int i) const {
    if (i <= 0 || i >= int(m_colours.size()))
        return 0;
    const QRgb colour = m_colours[size_t(i)];
    const Offsets& offsets = NeighbourOffsets();
    // Every distance-1 offset is tried before any distance-2 one, so the smaller distance is
    // returned when both exist.
    for (int distance = 1; distance <= 2; ++distance)
        for (const auto& d : distance == 1 ? offsets.one : offsets.two) {
            const int delta[4] = {d[0], d[1], d[2], d[3]};
            if (ListedBefore(colour, i, delta))
                return distance;
        }
    return 0;
}
