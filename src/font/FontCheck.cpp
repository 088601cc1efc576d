/*
 * Adds a report line for each base font or font element whose stored offsets cannot be followed.
 * Base fonts are tested header, then table, then texture, then characters, stopping at the first
 * broken layer. Fonts are tested for a damaged block table and for blocks naming a base font that
 * no BFNT element supplies. CheckReport hands each element's bytes to these checks with its
 * section and element index.
 */
#include "font/FontCheck.h"
#include "db/CheckReport.h"
#include "font/BfntRecord.h"
#include "font/FontRecord.h"

#include <QList>
#include <QString>

void FontCheck::Check(CheckReport& report) {
    CheckBaseFonts(report);
    CheckFonts(report);
}

namespace {

// "character 0x41 has ..." or "3 characters (the first 0x41) have ...".
QString Characters(const QList<int>& chars, const QString& singular, const QString& plural) {
    // chars must be non-empty, because first() is read before the count is tested. Codes print as
    // two lower-case hex digits, so three characters starting at 0x41 read "3 characters (the
    // first 0x41) have ...".
    const QString first = QStringLiteral("0x%1").arg(chars.first(), 2, 16, QLatin1Char('0'));
    if (chars.size() == 1)
        return QStringLiteral("character %1 %2").arg(first, singular);
    return QStringLiteral("%1 characters (the first %2) %3").arg(chars.size()).arg(first, plural);
}

// Defined characters whose entry lies outside the element, and those whose
// glyph rectangle reaches past the texture, each reported once for the font.
void CheckCharacters(CheckReport& report, int section, int element, const BfntRecord& font) {
    QList<int> entryOutside, rectangleOutside;
    for (int c : font.definedSlots()) {
        // definedSlots has already dropped the -1 entries, so a missing storedEntry here means the
        // entry lies outside the element. Rectangles are tested only against the texture size,
        // because textureInside has already placed the whole texture inside the element.
        const auto entry = font.storedEntry(c);
        if (!entry)
            entryOutside.append(c);
        else if (!font.rectangleInTexture(*entry))
            rectangleOutside.append(c);
    }
    if (!entryOutside.isEmpty())
        report.Add(section, element,
                   Characters(entryOutside, QStringLiteral("has its entry outside the element"),
                              QStringLiteral("have their entry outside the element")));
    if (!rectangleOutside.isEmpty()) {
        const QString texture =
            QStringLiteral("the %1 x %2 font texture").arg(font.textureWidth()).arg(font.textureHeight());
        report.Add(section, element,
                   Characters(rectangleOutside, QStringLiteral("has a glyph rectangle outside ") + texture,
                              QStringLiteral("have a glyph rectangle outside ") + texture));
    }
}

} // namespace

void FontCheck::CheckBaseFonts(CheckReport& report) {
    report.ForEachElement("BFNT", [&report](int section, int element, const QByteArray& bytes) {
        const BfntRecord font(bytes);
        if (!font.hasHeader()) {
            report.Add(section, element,
                       QStringLiteral("%1 bytes, shorter than the %2-byte base font header")
                           .arg(bytes.size())
                           .arg(BfntRecord::HeaderSize));
            return;
        }
        // The table is one run of 256 four-byte entries, so reading the first and the last entry
        // bounds all 1024 bytes.
        if (!font.tableEntry(0) || !font.tableEntry(BfntRecord::SlotCount - 1)) {
            report.Add(section, element,
                       QStringLiteral("the character table (offset %1) lies outside the element")
                           .arg(font.tablePtr()));
            return;
        }
        // Every glyph is cut from the texture: one problem says it all.
        if (!font.textureInside()) {
            report.Add(section, element,
                       QStringLiteral("the font texture (offset %1, %2 x %3) lies outside the element")
                           .arg(font.texturePtr())
                           .arg(font.textureWidth())
                           .arg(font.textureHeight()));
            return;
        }
        // This is reached only when header, table and texture are all inside, so each character
        // line is about that character's own entry or rectangle.
        CheckCharacters(report, section, element, font);
    });
}

void FontCheck::CheckFonts(CheckReport& report) {
    report.ForEachElement("FONT", [&report](int section, int element, const QByteArray& bytes) {
        const FontRecord font(bytes);
        // The damage line is added once, and the blocks are still walked, so a missing base font
        // is reported beside it.
        if (font.isDamaged())
            report.Add(section, element,
                       QStringLiteral("a block or the block table lies outside the element"));
        // Each block whose index has no BFNT element gets its own line, with the page in two
        // lower-case hex digits and the index in four upper-case ones.
        for (const FontBlock& block : font.blocks())
            if (!report.HasElementOf("BFNT", block.baseFont))
                report.Add(section, element,
                           QStringLiteral("page 0x%1 names base font %2, which does not exist")
                               .arg(block.page, 2, 16, QLatin1Char('0'))
                               .arg(QString::asprintf("%04X", block.baseFont)));
    });
}
