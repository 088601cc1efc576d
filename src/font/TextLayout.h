#pragma once
#include "font/BfntRecord.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

class GraphicDB;

// A text as the head unit's glyphs draw it in one FONT element: every code
// unit looked up by its page (high byte) in the element's blocks, the page's
// base font and the slot (low byte). Code unit 13 breaks the line.
//
// The widths are an estimate: glyphs are put side by side as in a font strip,
// since the unit's own spacing rules (advance, kerning, the FONT element's
// scale) are not in the records.
class TextLayout {
  public:
    static constexpr char16_t LineBreak = 13;

    enum class Reason {
        NoBlock,       // no block of the FONT element names the page
        NoBaseFont,    // the block names a base font that is missing or unreadable
        SlotUndefined, // the base font leaves the slot undefined
        SlotDamaged,   // defined, but its entry or glyph lies outside the element
    };

    struct Missing {
        char16_t code = 0;
        Reason reason = Reason::NoBlock;
        int baseFont = -1; // the BFNT element of the page, -1 without a block
        bool operator==(const Missing&) const = default;
    };

    // One character of the result: a glyph, or a missing one (width 0 on the unit).
    struct Placed {
        char16_t code = 0;
        int line = 0;
        int x = 0;     // texels from the left of its line, glyphs only counted
        int width = 0; // texels; 0 for a missing character
        int baseFont = -1;
        bool drawn = false;
    };

    struct Result {
        QList<int> lineWidths; // texels, one per line
        int height = 0;        // lines x HeightCharacter
        QList<Placed> characters;
        QList<Missing> missing; // each character once, in the order of first use
        int width() const;      // the widest line
        bool drawable() const { return missing.isEmpty(); }
    };

    // FONT element `fontElement` of the first FONT section; an element that
    // does not exist maps no page.
    TextLayout(const GraphicDB& db, int fontElement);

    bool exists() const { return m_exists; }
    // The tallest HeightCharacter of the base fonts the element maps.
    int lineHeight() const { return m_lineHeight; }
    // The base font element of a page, -1 when no block names the page.
    int baseFontOf(int page) const { return m_pages.value(page, -1); }

    Result lay(const QString& stored) const;
    // The text drawn with `ink` on a transparent picture, lines of lineHeight()
    // rows, and a hollow box in `placeholder` where a character has no glyph.
    QImage picture(const QString& stored, const QColor& ink, const QColor& placeholder) const;

    // "no block for page 01", "slot 41 undefined in BFNT 0003", ...
    static QString Why(const Missing& missing);
    // "U+0141 Ł"
    static QString Name(char16_t code);
    // The width of the placeholder box of a line of `height` rows.
    static int PlaceholderWidth(int height) { return qMax(3, height / 2); }

  private:
    const BfntRecord* baseFont(int index) const;
    std::optional<Missing> lookUp(char16_t code, int* width) const;

    bool m_exists = false;
    int m_lineHeight = 0;
    QHash<int, int> m_pages;            // page -> base font element
    QHash<int, BfntRecord> m_baseFonts; // readable base fonts the blocks name
};
