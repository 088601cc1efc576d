/*
 * Rewrites a TextureBmp8_3 or TextureBmp8_4 element after painting. It pins every palette entry
 * used by a pixel outside the painted rectangles. The remaining entries are refilled by
 * PaletteEncoder::ChooseColours from painted colours no pinned entry shows. Store must run
 * ReadPalette, PinUntouchedEntries, ChooseFreeEntries and Write in that order, each using state
 * the earlier ones fill. Only painted pixels get new indices, the nearest entry by shown colour.
 */
#include "texture/PalettePaste.h"

#include "texture/PaletteEncoder.h"
#include "texture/PaletteNearest.h"
#include "texture/StraightColour.h"
#include "texture/TextureTypes.h"
#include "texture/TxurHeader.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr int Entries = 256;

// Where the palette and the indices of a complete palette texture lie.
struct Layout {
    int entrySize = 0;
    int width = 0, height = 0;
    // Byte offsets in the element: the palette follows the TxurHeader and the indices follow its
    // 256 entries.
    qsizetype palette = 0, indices = 0;
};

std::optional<Layout> PaletteLayout(const QByteArray& old, const QImage& picture) {
    const auto header = TxurHeader::FromElement(old);
    if (!header || (header->type != TextureBmp8_3 && header->type != TextureBmp8_4))
        return std::nullopt;
    Layout layout{header->type == TextureBmp8_4 ? 4 : 3, header->width, header->height, TxurHeader::Size, 0};
    layout.indices = layout.palette + Entries * layout.entrySize;
    // E.g. 3-byte entries at 64 x 64 need 768 + 4096 = 4864 bytes, checked against both the
    // header's dataSize and the bytes after the header.
    const qint64 needed = qint64(Entries) * layout.entrySize + qint64(layout.width) * layout.height;
    if (picture.size() != QSize(layout.width, layout.height) || picture.format() != QImage::Format_ARGB32 ||
        header->dataSize < needed || old.size() - TxurHeader::Size < needed)
        return std::nullopt;
    return layout;
}

// Colours are matched by what the unit shows: premultiplied with a stored
// alpha, opaque without one.
QRgb Shown(QRgb straight, int entrySize) {
    // Without a stored alpha the shown colour is forced opaque.
    return entrySize == 4 ? qPremultiply(straight) : (straight | 0xFF000000u);
}

QRgb StoredOf(QRgb shown, int entrySize) {
    return entrySize == 4 ? StraightColour::Unpremultiply(shown) : shown;
}

class Painting {
  public:
    // Only references to old and picture are kept, so a Painting must not outlive them, as in
    // Store's temporary.
    Painting(const QByteArray& old, const Layout& layout, const QImage& picture, const QList<QRect>& painted)
        : m_old(old), m_layout(layout), m_picture(picture) {
        // One flag per pixel, row-major; rectangles are clipped to the texture, so parts outside
        // are ignored and overlaps set flags twice.
        m_inside.assign(size_t(layout.width) * size_t(layout.height), false);
        for (const QRect& r : painted) {
            const QRect clipped = r.intersected(QRect(0, 0, layout.width, layout.height));
            for (int y = clipped.top(); y <= clipped.bottom(); ++y)
                std::fill_n(m_inside.begin() + qsizetype(y) * layout.width + clipped.left(), clipped.width(),
                            true);
        }
    }

    QByteArray Store() {
        ReadPalette();
        PinUntouchedEntries();
        ChooseFreeEntries();
        return Write();
    }

  private:
    uchar OldIndex(qsizetype pixel) const { return uchar(m_old[m_layout.indices + pixel]); }
    // Reads a 32-bit pixel directly, relying on the ARGB32 format PaletteLayout requires.
    QRgb Pixel(qsizetype pixel) const {
        return reinterpret_cast<const QRgb*>(
            m_picture.constScanLine(int(pixel / m_layout.width)))[pixel % m_layout.width];
    }

    void ReadPalette() {
        const int n = m_layout.entrySize;
        for (int i = 0; i < Entries; ++i) {
            const auto at = m_layout.palette + qsizetype(i) * n;
            // 3-byte entries read as alpha 255.
            const QRgb stored = qRgba(uchar(m_old[at]), uchar(m_old[at + 1]), uchar(m_old[at + 2]),
                                      n == 4 ? uchar(m_old[at + 3]) : 255);
            m_stored[size_t(i)] = stored;
            m_shown.append(Shown(stored, n));
        }
    }

    void PinUntouchedEntries() {
        // Entries used only by painted pixels, or by no pixel, stay unpinned and may be replaced.
        for (qsizetype p = 0; p < qsizetype(m_inside.size()); ++p)
            if (!m_inside[size_t(p)])
                m_pinned[OldIndex(p)] = true;
    }

    // The painted colours no kept entry shows exactly, one row per colour.
    QImage NewColours() const {
        QSet<QRgb> kept;
        for (int i = 0; i < Entries; ++i)
            if (m_pinned[size_t(i)])
                kept.insert(m_shown[i]);
        std::vector<QRgb> fresh;
        QSet<QRgb> seen;
        for (qsizetype p = 0; p < qsizetype(m_inside.size()); ++p) {
            if (!m_inside[size_t(p)])
                continue;
            const QRgb c = Shown(Pixel(p), m_layout.entrySize);
            if (!kept.contains(c) && !seen.contains(c)) {
                seen.insert(c);
                fresh.push_back(c);
            }
        }
        // Width is at least 1 so the row can be made with no fresh colours; a null result then
        // means nothing to choose, as it does when allocation fails.
        QImage row(qMax<int>(int(fresh.size()), 1), 1, QImage::Format_ARGB32_Premultiplied);
        if (row.isNull())
            return {};
        std::copy(fresh.begin(), fresh.end(), reinterpret_cast<QRgb*>(row.scanLine(0)));
        return fresh.empty() ? QImage() : row;
    }

    void ChooseFreeEntries() {
        const QImage fresh = NewColours();
        const int free = int(std::count(m_pinned.begin(), m_pinned.end(), false));
        if (fresh.isNull() || free == 0)
            return;
        const QList<QRgb> chosen = PaletteEncoder::ChooseColours(fresh, fresh.width(), 1, free);
        int next = 0;
        // Chosen colours go to unpinned entries in ascending index order; leftover free entries
        // keep their old colours and can still be picked as nearest in Write.
        for (int i = 0; i < Entries && next < chosen.size(); ++i)
            if (!m_pinned[size_t(i)]) {
                m_shown[i] = chosen[next++];
                m_stored[size_t(i)] = StoredOf(m_shown[i], m_layout.entrySize);
            }
    }

    QByteArray Write() const {
        // Starting from a copy keeps the header and every index outside the rectangles; pinned
        // entries are written back with the bytes they were read from.
        QByteArray out = m_old;
        const int n = m_layout.entrySize;
        for (int i = 0; i < Entries; ++i) {
            const QRgb c = m_stored[size_t(i)];
            char* at = out.data() + m_layout.palette + qsizetype(i) * n;
            at[0] = char(qRed(c));
            at[1] = char(qGreen(c));
            at[2] = char(qBlue(c));
            if (n == 4)
                at[3] = char(qAlpha(c));
        }
        // Nearest among all 256 shown entries, pinned or not; each distinct painted colour is
        // looked up once and cached in found.
        const PaletteNearest nearest(m_shown, n);
        QHash<QRgb, uchar> found;
        for (qsizetype p = 0; p < qsizetype(m_inside.size()); ++p) {
            if (!m_inside[size_t(p)])
                continue;
            const QRgb c = Shown(Pixel(p), n);
            auto hit = found.constFind(c);
            if (hit == found.constEnd())
                hit = found.insert(c, uchar(nearest.Find(c)));
            out[m_layout.indices + p] = char(*hit);
        }
        return out;
    }

    const QByteArray& m_old;
    Layout m_layout;
    const QImage& m_picture;
    std::vector<bool> m_inside;
    std::array<bool, Entries> m_pinned{};
    std::array<QRgb, Entries> m_stored{};
    QList<QRgb> m_shown;
};

} // namespace

std::optional<QByteArray> PalettePaste::Store(const QByteArray& old, const QImage& picture,
                                              const QList<QRect>& painted) {
    const auto layout = PaletteLayout(old, picture);
    // Not a complete palette texture of the picture's size and format.
    if (!layout)
        return std::nullopt;
    return Painting(old, *layout, picture, painted).Store();
}
