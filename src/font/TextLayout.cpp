/*
 * Lays a stored text out against one FONT element and draws it. The constructor reads the
 * element's blocks once into a page-to-base-font map and a cache of readable base font records,
 * keeping the tallest character height as the line height. lay walks the code units, breaks lines
 * at LineBreak, asks lookUp for each width and gathers each distinct reason a character cannot be
 * drawn. picture lays the text out again and paints glyphs or placeholder boxes. Name and Why turn
 * a code or a Missing into text for the user.
 */
#include "font/TextLayout.h"
#include "db/GraphicDB.h"
#include "font/FontRecord.h"

#include <QPainter>

// Returns 0 for an empty list, but lay always starts with one line, so its results give the widest
// line.
int TextLayout::Result::width() const {
    int widest = 0;
    for (int w : lineWidths)
        widest = qMax(widest, w);
    return widest;
}

TextLayout::TextLayout(const GraphicDB& db, int fontElement) {
    // A missing FONT section or element leaves m_exists false and both maps empty, so every page
    // later reports NoBlock.
    const int fontSection = db.FindSection("FONT");
    if (fontSection < 0 || !db.HasElement(fontSection, fontElement))
        return;
    m_exists = true;
    // This may be -1; it is checked for each block below rather than ending the loop, so pages are
    // still mapped.
    const int bfntSection = db.FindSection("BFNT");
    for (const FontBlock& block : FontRecord(db.GetElement(fontSection, fontElement)).blocks()) {
        if (m_pages.contains(block.page))
            continue; // the first block of a page is the one read
        // The page is mapped even when its base font turns out unreadable, which lets lookUp
        // report NoBaseFont instead of NoBlock.
        m_pages.insert(block.page, block.baseFont);
        // A base font named by several pages is read and checked only once.
        if (m_baseFonts.contains(block.baseFont) || bfntSection < 0 ||
            !db.HasElement(bfntSection, block.baseFont))
            continue;
        BfntRecord record(db.GetElement(bfntSection, block.baseFont));
        // A record whose first or last table entry cannot be read is not cached, so its pages
        // report NoBaseFont.
        if (!record.tableEntry(0) || !record.tableEntry(BfntRecord::SlotCount - 1))
            continue;
        // Only accepted fonts count; with none the height stays 0, and picture then returns a null
        // image.
        m_lineHeight = qMax(m_lineHeight, record.characterHeight());
        m_baseFonts.insert(block.baseFont, std::move(record));
    }
}

const BfntRecord* TextLayout::baseFont(int index) const {
    const auto found = m_baseFonts.constFind(index);
    return found == m_baseFonts.constEnd() ? nullptr : &*found;
}

std::optional<TextLayout::Missing> TextLayout::lookUp(char16_t code, int* width) const {
    *width = 0;
    // Example: code 0x0141 gives page 0x01 and slot 0x41.
    const int page = code >> 8, slot = code & 0xFF;
    const int index = baseFontOf(page);
    if (index < 0)
        return Missing{code, Reason::NoBlock, -1};
    // A mapped page without a cached record means its font was absent, unreadable or rejected by
    // the constructor.
    const BfntRecord* font = baseFont(index);
    if (!font)
        return Missing{code, Reason::NoBaseFont, index};
    if (!font->isDefined(slot))
        return Missing{code, Reason::SlotUndefined, index};
    // A slot can be defined yet have no readable entry or glyph; that is reported as SlotDamaged.
    const auto info = font->charInfo(slot);
    if (!info)
        return Missing{code, Reason::SlotDamaged, index};
    *width = info->width;
    return std::nullopt;
}

TextLayout::Result TextLayout::lay(const QString& stored) const {
    Result result;
    // The first line exists before any character, so an empty text gives one line of width 0 and
    // height m_lineHeight.
    result.lineWidths.append(0);
    int line = 0;
    for (QChar unit : stored) {
        const char16_t code = unit.unicode();
        // A line break is not placed and adds no width; "a", 13, "b" gives two lines.
        if (code == LineBreak) {
            result.lineWidths.append(0);
            ++line;
            continue;
        }
        Placed placed;
        placed.code = code;
        placed.line = line;
        // The running width of the line, where missing characters add 0, so x counts drawn glyphs
        // only.
        placed.x = result.lineWidths[line];
        placed.baseFont = baseFontOf(code >> 8);
        const auto missing = lookUp(code, &placed.width);
        placed.drawn = !missing;
        // Missing compares code, reason and font, so repeats collapse and the order is that of
        // first use.
        if (missing && !result.missing.contains(*missing))
            result.missing.append(*missing);
        result.lineWidths[line] += placed.width;
        result.characters.append(placed);
    }
    // Example: three lines at a line height of 12 give 36.
    result.height = int(result.lineWidths.size()) * m_lineHeight;
    return result;
}

QImage TextLayout::picture(const QString& stored, const QColor& ink, const QColor& placeholder) const {
    const Result result = lay(stored);
    const int h = m_lineHeight;
    // Example: h = 12 gives a 6-texel box; any h below 6 gives 3.
    const int box = PlaceholderWidth(h);
    // Missing characters take the room of their box in the picture only.
    QList<int> pictureWidths(result.lineWidths.size(), 0);
    // The widths are recomputed because a missing character takes 0 in lineWidths but the box
    // width here.
    for (const Placed& placed : result.characters)
        pictureWidths[placed.line] += placed.drawn ? placed.width : box;
    const int width = *std::max_element(pictureWidths.begin(), pictureWidths.end());
    // Empty pictures are refused, as are those whose 4-byte ARGB32 pixels would overrun the int
    // range.
    if (width <= 0 || h <= 0 || qint64(width) * result.height > 0x7FFFFFFF / 4)
        return {};
    QImage out(width, result.height, QImage::Format_ARGB32_Premultiplied);
    // Allocation can still fail for a large size that passed the check.
    if (out.isNull())
        return {};
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setPen(placeholder);
    QList<int> x(result.lineWidths.size(), 0);
    for (const Placed& placed : result.characters) {
        // Lines are stacked at multiples of the line height, with the first line at the top.
        const int top = placed.line * h;
        int& left = x[placed.line];
        if (placed.drawn) {
            // drawn is only set when lookUp found a cached record, so baseFont() is not null here.
            const QImage glyph = baseFont(placed.baseFont)->decodeGlyph(placed.code & 0xFF, ink);
            // Each glyph is aligned to the bottom row of its line, so shorter glyphs sit on the
            // same base.
            painter.drawImage(left, top + h - glyph.height(), glyph);
            left += placed.width;
        } else {
            // The hollow box is inset from the line's edges, but the cursor still moves by the
            // whole box width.
            painter.drawRect(left, top + 1, box - 2, h - 3);
            left += box;
        }
    }
    return out;
}

QString TextLayout::Name(char16_t code) {
    const QChar c(code);
    // Surrogate halves and unprintable units get only the code, e.g. 0x000D gives "U+000D".
    const bool printable = c.isPrint() && !c.isSurrogate();
    return QString::asprintf("U+%04X", unsigned(code)) + (printable ? QStringLiteral(" ") + c : QString());
}

QString TextLayout::Why(const Missing& missing) {
    // Example: code 0x0141 with base font 3 gives page "01", slot "41" and "BFNT 0003".
    const QString page = QString::asprintf("%02X", missing.code >> 8);
    const QString slot = QString::asprintf("%02X", missing.code & 0xFF);
    const QString font = QString::asprintf("BFNT %04X", missing.baseFont);
    switch (missing.reason) {
    case Reason::NoBlock:
        return QStringLiteral("no block for page ") + page;
    case Reason::NoBaseFont:
        return QStringLiteral("page %1 names %2, which is missing or unreadable").arg(page, font);
    case Reason::SlotUndefined:
        return QStringLiteral("slot %1 undefined in %2").arg(slot, font);
    case Reason::SlotDamaged:
        return QStringLiteral("slot %1 damaged in %2").arg(slot, font);
    }
    // Reached only for a reason value outside the enumeration.
    return {};
}
