/*
 * Builds font strips. Compose lays glyph images side by side after a baseline column, marks each
 * slot's first column in row 0, and marks the baseline row in column 0. GreyGlyph turns a decoded
 * base font glyph into the opaque grey texels of the export format, and FromBfnt composes all of a
 * font's slots in that form.
 */
#include "font/FontStrip.h"
#include "font/BfntRecord.h"

#include <cstring>

namespace {

// The glyph at the strip's height: as it is, or rescaled when it has another.
QImage FittedGlyph(const QImage& glyph, int heightCharacter, int* refitted) {
    // Premultiplied ARGB at four bytes a pixel lets Compose copy whole rows with memcpy.
    QImage fitted = glyph.format() == QImage::Format_ARGB32_Premultiplied
                        ? glyph
                        : glyph.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (fitted.height() == heightCharacter)
        return fitted;
    if (refitted)
        ++*refitted;
    // Only the height is stretched; the width stays as it was, which keeps the column count
    // Compose reserved.
    return fitted.scaled(fitted.width(), heightCharacter, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool IsSlotGlyph(const QImage& glyph, int heightCharacter) {
    return !glyph.isNull() && glyph.width() > 0 && heightCharacter > 0;
}

} // namespace

QImage FontStrip::Compose(int heightCharacter, int baseline, const QList<QImage>& glyphs, int* refitted) {
    if (refitted)
        *refitted = 0;
    // Row 0 holds the slot markers, and rows 1 to heightCharacter hold the glyphs.
    const int height = heightCharacter + 1;
    // Column 0 is the baseline column; each glyph adds its width and each empty slot adds one
    // column. Glyphs 5 and 7 wide around a null one give 1 + 5 + 1 + 7 = 14 columns.
    qint64 width = 1;
    for (const QImage& glyph : glyphs)
        width += IsSlotGlyph(glyph, heightCharacter) ? glyph.width() : 1;
    // Rejects strips whose byte count at four bytes a pixel would pass the int range.
    if (width > 0x7FFFFFFF / 4 / height)
        return {};
    QImage strip(int(width), height, QImage::Format_ARGB32_Premultiplied);
    if (strip.isNull())
        return {};
    strip.fill(OpaqueBlack);
    // The baseline counts up from the bottom glyph row: height 16 with baseline 3 puts the marker
    // in row 13.
    const int baselineRow = heightCharacter - baseline;
    if (baselineRow >= 0 && baselineRow < height)
        strip.setPixel(0, baselineRow, Marker);
    int x = 1;
    for (const QImage& glyph : glyphs) {
        // Every slot's first column is marked, glyph or not; below an empty slot's marker the rows
        // stay opaque black.
        strip.setPixel(x, 0, Marker);
        if (!IsSlotGlyph(glyph, heightCharacter)) {
            ++x;
            continue;
        }
        const QImage fitted = FittedGlyph(glyph, heightCharacter, refitted);
        // Fitted glyphs have exactly heightCharacter rows, so every copy lands on strip rows 1 to
        // heightCharacter.
        for (int i = 0; i < heightCharacter; ++i)
            std::memcpy(strip.scanLine(i + 1) + qsizetype(x) * 4, fitted.constScanLine(i),
                        qsizetype(fitted.width()) * 4);
        x += fitted.width();
    }
    return strip;
}

QImage FontStrip::GreyGlyph(const BfntRecord& record, int c) {
    // Decoded in white, a texel v is alpha v over colour v; opaque grey keeps
    // the texel itself in every colour channel.
    QImage glyph = record.decodeGlyph(c, Qt::white);
    for (int i = 0; i < glyph.height(); ++i) {
        auto* row = reinterpret_cast<QRgb*>(glyph.scanLine(i));
        for (int j = 0; j < glyph.width(); ++j) {
            const int v = qAlpha(row[j]);
            row[j] = qRgba(v, v, v, 255);
        }
    }
    return glyph;
}

QImage FontStrip::FromBfnt(const BfntRecord& record) {
    QList<QImage> glyphs;
    glyphs.reserve(BfntRecord::SlotCount);
    for (int c = 0; c < BfntRecord::SlotCount; ++c)
        glyphs.append(GreyGlyph(record, c));
    return Compose(record.characterHeight(), record.baseline(), glyphs);
}
