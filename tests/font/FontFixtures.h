#pragma once
#include "db/ByteBuffer.h"
#include "db/ContainerFormat.h"
#include "db/GraphicDB.h"
#include "font/FontStrip.h"

#include <QImage>
#include <QList>
#include <functional>

namespace FontFixtures {

// A glyph texel's value in fixtures: varied, never the same in two places.
inline int Texel(int slot, int column, int row) {
    return (slot * 37 + column * 11 + row * 5) % 256;
}

// A strip of HeightCharacter `height` whose slot k is `widths[k]` columns
// wide (1 = undefined), glyph pixels grey Texel(k, column, row).
inline QImage Strip(int height, int baseline, const QList<int>& widths, bool flag = false) {
    QList<QImage> glyphs;
    for (int k = 0; k < widths.size(); ++k) {
        if (widths[k] <= 1) {
            glyphs.append(QImage());
            continue;
        }
        QImage g(widths[k], height, QImage::Format_ARGB32_Premultiplied);
        for (int i = 0; i < height; ++i)
            for (int j = 0; j < widths[k]; ++j) {
                const int v = Texel(k, j, i);
                g.setPixel(j, i, qRgba(v, v, v, 255));
            }
        glyphs.append(g);
    }
    QImage strip = FontStrip::Compose(height, baseline, glyphs);
    if (flag)
        strip.setPixel(0, 0, FontStrip::Marker);
    return strip;
}

// The widths of the worked example: 95 glyphs of 6 columns at 0x20 to 0x7E.
inline QList<int> LatinWidths(int width = 6) {
    QList<int> widths(256, 1);
    for (int c = 0x20; c <= 0x7E; ++c)
        widths[c] = width;
    return widths;
}

struct HandGlyph {
    int slot;
    int width;
    int x;
    int y;
};

// A base font element laid out by hand: the table at `tablePtr`, the
// texture (texels Texel(0, u, v)) at `texturePtr`, the entries at
// `entriesAt` in the order given; every offset as the caller chooses.
inline QByteArray HandBfnt(int height, int baseline, int texW, int texH, int texturePtr, int tablePtr,
                           int entriesAt, const QList<HandGlyph>& glyphs, int size = 0) {
    const int needed =
        qMax(qMax(texturePtr + texW * texH, tablePtr + 1024), entriesAt + 8 * int(glyphs.size()));
    ByteBuffer out(QByteArray(qMax(size, needed), '\0'));
    out.setU16(0, 20);
    out.setU16(2, 258);
    out.setU16(4, texH);
    out.setU16(6, texW);
    out.setU8(8, height);
    out.setU8(9, baseline);
    out.setU32(12, texW * texH);
    out.setU32(16, 5121);
    out.setU32(20, texturePtr);
    out.setU32(24, tablePtr);
    for (int c = 0; c < 256; ++c)
        out.setU32(tablePtr + c * 4, 0xFFFFFFFFu);
    for (int v = 0; v < texH; ++v)
        for (int u = 0; u < texW; ++u)
            out.setU8(texturePtr + v * texW + u, Texel(0, u, v));
    for (int k = 0; k < glyphs.size(); ++k) {
        const int at = entriesAt + 8 * k;
        out.setU32(tablePtr + glyphs[k].slot * 4, at);
        out.setU8(at + 3, glyphs[k].width);
        out.setU16(at + 4, glyphs[k].x);
        out.setU16(at + 6, glyphs[k].y);
    }
    return out.bytes();
}

// A FONT element whose blocks map (page, base font) pairs, in table slots 0, 1, ...
inline QByteArray FontElement(const QList<QPair<int, int>>& blocks) {
    const int table = 12, first = table + 1024;
    ByteBuffer out(QByteArray(first + 4 * int(blocks.size()), '\0'));
    out.setU16(0, 8);
    out.setU16(2, 1 + 256);
    out.setU8(6, blocks.size());
    out.setU32(8, table);
    for (int k = 0; k < 256; ++k)
        out.setU32(table + 4 * k, k < blocks.size() ? uint32_t(first + 4 * k) : 0xFFFFFFFFu);
    for (int k = 0; k < blocks.size(); ++k) {
        out.setU16(first + 4 * k, blocks[k].first);
        out.setU16(first + 4 * k + 2, blocks[k].second);
    }
    return out.bytes();
}

inline bool MakeDatabase(GraphicDB& db, const QList<QPair<QByteArray, QList<QByteArray>>>& sections) {
    QList<DbSection> list;
    for (const auto& s : sections) {
        DbSection section;
        section.name = s.first;
        section.elements = s.second;
        list.append(section);
    }
    return db.LoadBytes(ContainerFormat::Write(DbHeader::Default(), list, false), false) == 0;
}

} // namespace FontFixtures
