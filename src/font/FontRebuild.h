#pragma once
#include <QImage>
#include <QList>
#include <QString>

class BfntRecord;
class FontSourceTable;
class SystemGlyphs;

// The glyphs of a rebuilt base font and the strip they make: each slot as its
// source table says (dropped: none; kept: the base font's glyph in white; a
// face: that face's rendering with the current trims).
class FontRebuild {
  public:
    static QImage ResultGlyph(const BfntRecord& record, const FontSourceTable& sources, SystemGlyphs& glyphs,
                              int slot, int top, int bottom);
    // ResultGlyph of every slot.
    static QList<QImage> ResultGlyphs(const BfntRecord& record, const FontSourceTable& sources,
                                      SystemGlyphs& glyphs, int top, int bottom);
    // The strip for the builder; `refitted` counts glyphs of another height.
    // Kept slots carry the base font's texels exactly (opaque grey), so a
    // rebuild changes only the glyphs newly taken from a desktop face.
    static QImage AssembleStrip(const BfntRecord& record, const QList<QImage>& resultGlyphs,
                                const FontSourceTable& sources, int* refitted = nullptr);
    // Why the strip of these glyphs could not become a base font (a glyph
    // wider than a character entry holds names its character, `page` + slot);
    // empty when it can. Checked while the choices can still be changed.
    static QString Refusal(const BfntRecord& record, const QList<QImage>& resultGlyphs,
                           const FontSourceTable& sources, int page);
};
