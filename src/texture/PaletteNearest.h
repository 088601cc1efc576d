#pragma once
#include <QList>
#include <QRgb>
#include <array>
#include <vector>

// Nearest palette entry by sum of absolute channel differences over three
// (red, green, blue) or four channels, ties to the lowest index. Entries
// are kept sorted by their channel sum: the sums of two colours differ by
// no more than their distance, so the search walks outwards from the
// query's sum and stops once the sum gap exceeds the best distance.
class PaletteNearest {
public:
    PaletteNearest(const QList<QRgb>& palette, int channels);

    int Find(QRgb colour) const;

private:
    struct Entry {
        int sum;
        int index;
        std::array<int, 4> c;
    };
    using Channels = std::array<int, 4>;

    Channels Split(QRgb colour) const;
    static int Distance(const Channels& a, const Channels& b);
    static bool Better(int distance, int index, int bestDistance, int bestIndex);

    int m_channels;
    std::vector<Entry> m_entries;
};
