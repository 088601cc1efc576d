#pragma once
#include <QColor>
#include <QFont>
#include <QImage>

// Glyphs of desktop fonts at a base font's character height. Needs a
// QGuiApplication (fonts are a GUI service) but never a display.
class GlyphRenderer {
  public:
    // The desktop font `family` at a pixel size of `height`, no style.
    static QFont FontFor(const QString& family, int height);

    // Character `code` drawn with `ink` on a transparent picture of the
    // character's advance x the font's line height; `top` and `bottom` rows
    // cut off; the rest rescaled to `height` rows, keeping its proportions.
    // Empty for a character of no width and for trims that leave no rows.
    static QImage RenderSystemGlyph(const QFont& font, char16_t code, const QColor& ink, int top, int bottom,
                                    int height);

    // A premultiplied white glyph in another ink: the same coverage, the ink's colour.
    static QImage Tint(const QImage& white, const QColor& ink);
};
