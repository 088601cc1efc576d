#pragma once
#include <QImage>
#include <QList>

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
    static QList<QImage> ResultGlyphs(const BfntRecord& record, const FontSourceTable& sources, SystemGlyphs& glyphs,
                                      int top, int bottom);
    // The strip for the builder; `refitted` counts glyphs of another height.
    static QImage AssembleStrip(const BfntRecord& record, const QList<QImage>& resultGlyphs,
                                const FontSourceTable& sources, int* refitted = nullptr);
};
