#pragma once
#include <QImage>
#include <QList>

class BfntRecord;

// The font strip: the 256 character slots of a base font side by side in one
// picture of HeightCharacter + 1 rows. Row 0 marks where each slot begins
// (any pixel other than opaque black), column 0 marks the baseline, and a
// slot one column wide is an undefined character. Glyph pixels carry their
// coverage in the colour channels: grey for exported fonts, premultiplied
// white for rendered ones.
class FontStrip {
  public:
    static constexpr QRgb OpaqueBlack = 0xFF000000u;
    static constexpr QRgb Marker = 0xFF00FF00u; // green, as every writer marks

    static bool IsBlack(QRgb pixel) { return pixel == OpaqueBlack; }

    // Lays the glyphs out as slots 0, 1, ... after the baseline column. An
    // empty glyph becomes a one-column undefined slot whose rows are opaque
    // black. A glyph of another height is rescaled to `heightCharacter` rows
    // (counted in `refitted`), so nothing is ever written past the strip.
    static QImage Compose(int heightCharacter, int baseline, const QList<QImage>& glyphs,
                          int* refitted = nullptr);

    // The strip of a base font as the export writes it: defined glyphs in grey
    // (v, v, v), undefined, damaged and zero-width characters as one-column slots.
    static QImage FromBfnt(const BfntRecord& record);

    // A glyph as the strip carries it: every texel an opaque grey.
    static QImage GreyGlyph(const BfntRecord& record, int c);
};
