#include "PaletteEncoder.h"

#include "DxtWorkers.h"
#include "PaletteColourList.h"
#include "PaletteNearest.h"
#include "PaletteNeighbourTree.h"
#include "StraightColour.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <numeric>

namespace {

constexpr int PaletteSize = 256;

// Tag of every listed colour: its smallest distance to the colours before it.
std::vector<uint32_t> EarlierDistances(const PaletteColourList& list, int threads) {
    const PaletteNeighbourTree tree(list.Colours());
    std::vector<uint32_t> tags(list.Colours().size());
    DxtWorkers::Run(int(tags.size()), threads, [&](int begin, int end) {
        for (int i = begin; i < end; ++i) {
            // The table lookup settles distances 1 and 2; otherwise 3 is the best the tree can find.
            const int near = list.NearEarlierDistance(i);
            tags[size_t(i)] = near > 0 ? uint32_t(near) : tree.EarlierDistance(i, 3);
        }
    });
    return tags;
}

// The reduction passes lower every tag by one per pass and drop a colour
// when its tag reaches 0, walking from the last colour to the first. So
// colours leave in order of (tag, later position first), and the list stops
// shrinking at `count`: the survivors are the `count` largest by (tag,
// earlier position first).
std::vector<int> Survivors(const std::vector<uint32_t>& tags, int count) {
    std::vector<int> order(tags.size());
    std::iota(order.begin(), order.end(), 0);
    if (order.size() <= size_t(count))
        return order;
    const auto keepsLonger = [&tags](int a, int b) {
        return tags[size_t(a)] != tags[size_t(b)] ? tags[size_t(a)] > tags[size_t(b)] : a < b;
    };
    std::nth_element(order.begin(), order.begin() + count, order.end(), keepsLonger);
    order.resize(size_t(count));
    std::sort(order.begin(), order.end());
    return order;
}

QList<QRgb> ChosenColours(const PaletteColourList& list, int count, int threads) {
    const std::vector<QRgb>& colours = list.Colours();
    QList<QRgb> chosen;
    chosen.reserve(count);
    for (int i : Survivors(EarlierDistances(list, threads), count))
        chosen.append(colours[size_t(i)]);
    return chosen;
}

QList<QRgb> PaletteFromList(const PaletteColourList& list, int threads) {
    QList<QRgb> palette = ChosenColours(list, PaletteSize, threads);
    while (palette.size() < PaletteSize)
        palette.append(qRgba(0, 0, 0, 255));
    return palette;
}

void AppendPalette(QByteArray& out, const QList<QRgb>& palette, int entrySize, bool straighten) {
    for (QRgb listed : palette) {
        const QRgb c = straighten ? StraightColour::Unpremultiply(listed) : listed;
        out.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
        if (entrySize == 4)
            out.append(char(qAlpha(c)));
    }
}

// Nearest entry for every distinct colour once, then per pixel by lookup.
std::vector<uint8_t> ColourIndices(const std::vector<QRgb>& colours, const QList<QRgb>& palette,
                                   int entrySize, int threads) {
    const PaletteNearest nearest(palette, entrySize);
    std::vector<uint8_t> indices(colours.size());
    DxtWorkers::Run(int(colours.size()), threads, [&](int begin, int end) {
        for (int i = begin; i < end; ++i)
            indices[size_t(i)] = uint8_t(nearest.Find(colours[size_t(i)]));
    });
    return indices;
}

// List positions are ints, so the pixel count must fit one.
bool ValidSize(int w, int h) {
    return w >= 0 && h >= 0 && qint64(w) * h <= INT_MAX;
}

QByteArray Encode(const QImage& picture, int w, int h, int entrySize, bool straighten, int threads) {
    const PaletteColourList list(picture, w, h);
    const QList<QRgb> palette = PaletteFromList(list, threads);
    const std::vector<uint8_t> byColour = ColourIndices(list.Colours(), palette, entrySize, threads);
    QByteArray out;
    out.reserve(PaletteSize * entrySize + qsizetype(w) * h);
    AppendPalette(out, palette, entrySize, straighten);
    for (int colour : list.PixelColours())
        out.append(char(byColour[size_t(colour)]));
    return out;
}

} // namespace

QList<QRgb> PaletteEncoder::BuildPalette(const QImage& picture, int w, int h, int threads) {
    if (!ValidSize(w, h))
        return {};
    return PaletteFromList(PaletteColourList(picture, w, h), threads);
}

QList<QRgb> PaletteEncoder::ChooseColours(const QImage& picture, int w, int h, int count, int threads) {
    if (!ValidSize(w, h) || count <= 0)
        return {};
    return ChosenColours(PaletteColourList(picture, w, h), std::min(count, PaletteSize), threads);
}

QByteArray PaletteEncoder::EncodePalette8(const QImage& picture, int w, int h, int entrySize, int threads) {
    if ((entrySize != 3 && entrySize != 4) || !ValidSize(w, h))
        return {};
    return Encode(picture, w, h, entrySize, false, threads);
}

QByteArray PaletteEncoder::EncodeShownPalette8(const QImage& premultiplied, int w, int h, int threads) {
    if (!ValidSize(w, h))
        return {};
    return Encode(premultiplied, w, h, 4, true, threads);
}
