/*
 * Finds the characters of the given texts that base fonts lack and renders them from one desktop
 * family into those fonts. Run maps Unicode pages to base fonts through the FONT elements' blocks,
 * collects the distinct code units of the texts, and groups the missing ones by base font. Fill
 * then builds a one-face source table, renders through FontRebuild, checks the result and stores
 * the rebuilt element. Every element stored by one Run sits inside one history macro, so they undo
 * together.
 */
#include "font/FontFill.h"
#include "db/GraphicDB.h"
#include "font/BfntBuilder.h"
#include "font/BfntRecord.h"
#include "font/FontFaces.h"
#include "font/FontRebuild.h"
#include "font/FontRecord.h"
#include "font/FontSourceTable.h"
#include "font/SystemGlyphs.h"

#include <QSet>
#include <algorithm>

namespace {
constexpr char16_t LineBreak = 13;
// Fill gives SystemGlyphs a FontFaces holding only the chosen family, so that family is face 1
// there.
constexpr int Face = 1; // the one face of the fill's font list
} // namespace

bool FontFill::Run(GraphicDB& db, const QList<QString>& texts, const Options& options, Result& result,
                   QString& error) {
    result = Result();
    // Going through faceOf and then family turns the requested name into the desktop's own
    // spelling, matched without regard to case; an unknown name gives face 0 and so an empty
    // family.
    const QString family = FontFaces().family(FontFaces().faceOf(options.family));
    if (family.isEmpty()) {
        error = QStringLiteral("No font family %1 on this computer").arg(options.family);
        return false;
    }
    const int fontSection = db.FindSection("FONT");
    if (options.font >= 0 && (fontSection < 0 || !db.HasElement(fontSection, options.font))) {
        error = QString::asprintf("There is no FONT element %04X", options.font);
        return false;
    }
    // page -> the base fonts the chosen FONT elements map it to, in table order
    QMap<int, QList<int>> pages;
    // A chosen options.font narrows the loop to that one element; absent elements are skipped.
    for (int i = 0; fontSection >= 0 && i < db.GetElementCount(fontSection); ++i) {
        if ((options.font >= 0 && i != options.font) || !db.HasElement(fontSection, i))
            continue;
        // A page may be served by several base fonts; each is listed once, in the order first met.
        for (const FontBlock& block : FontRecord(db.GetElement(fontSection, i)).blocks())
            if (!pages[block.page].contains(block.baseFont))
                pages[block.page].append(block.baseFont);
    }
    QSet<char16_t> needed;
    for (const QString& text : texts)
        for (QChar unit : text)
            if (unit.unicode() != LineBreak)
                needed.insert(unit.unicode());
    QList<char16_t> sorted(needed.begin(), needed.end());
    std::sort(sorted.begin(), sorted.end());

    const int bfntSection = db.FindSection("BFNT");
    QMap<int, QList<char16_t>> wanted; // base font -> characters it lacks
    QMap<int, int> pageOf;
    // Characters are visited in ascending order, so each font's wanted list comes out sorted. A
    // character is wanted by every base font of its page that does not define its low byte: U+00E9
    // on page 0 mapped to fonts 2 and 5 is wanted by whichever of them lacks slot 0xE9.
    for (char16_t code : sorted) {
        const auto mapped = pages.constFind(code >> 8);
        if (mapped == pages.constEnd()) {
            result.unmapped.append(code);
            continue;
        }
        for (int baseFont : *mapped) {
            // Without a BFNT section every mapped character counts as missing, and Fill then
            // refuses each of those fonts.
            if (bfntSection >= 0 && BfntRecord(db.GetElement(bfntSection, baseFont)).isDefined(code & 0xFF))
                continue;
            wanted[baseFont].append(code);
            pageOf.insert(baseFont, code >> 8);
        }
    }
    // With nothing missing, no macro is opened and the database is not touched.
    if (wanted.isEmpty())
        return true;
    db.history()->beginMacro(QStringLiteral("Add missing characters from %1").arg(family));
    Options chosen = options;
    // Fill builds its one-family FontFaces from this resolved name.
    chosen.family = family;
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
        Fill(db, bfntSection, it.key(), pageOf.value(it.key()), it.value(), chosen, result);
    db.history()->endMacro();
    return true;
}

bool FontFill::Fill(GraphicDB& db, int section, int baseFont, int page, const QList<char16_t>& wanted,
                    const Options& options, Result& result) {
    const QString name = QString::asprintf("BFNT %04X: ", baseFont);
    if (section < 0 || !db.HasElement(section, baseFont)) {
        result.refused.append(name + QStringLiteral("missing; a FONT block names it"));
        return false;
    }
    const BfntRecord record(db.GetElement(section, baseFont));
    if (record.isDamaged()) {
        result.refused.append(name + QStringLiteral("damaged; run the database check"));
        return false;
    }
    const int height = record.characterHeight();
    // Both trims must be non-negative and must leave at least one row of the character height; for
    // example, height 16 with top 10 and bottom 6 is refused.
    if (options.top < 0 || options.bottom < 0 || options.top + options.bottom >= height) {
        result.refused.append(name + QStringLiteral("the trims leave none of its %1 rows").arg(height));
        return false;
    }
    // SystemGlyphs takes the page in its high byte and renders U+pp00 through U+ppFF.
    SystemGlyphs glyphs(FontFaces(QStringList{options.family}), page << 8, height);
    FontSourceTable sources;
    // Only the wanted slots take the face; every other slot stays Kept, so existing glyphs go into
    // the strip texel for texel.
    for (char16_t code : wanted)
        sources.set(code & 0xFF, Face);
    QList<QImage> rendered = FontRebuild::ResultGlyphs(record, sources, glyphs, options.top, options.bottom);
    QList<char16_t> added;
    for (char16_t code : wanted) {
        // rendered holds all 256 slots, so indexing it by the low byte stays in range.
        if (rendered[code & 0xFF].isNull()) {
            // Nothing to draw: the slot stays undefined.
            sources.set(code & 0xFF, FontSourceTable::Kept);
            result.undrawn.append(code);
        } else {
            added.append(code);
        }
    }
    // When the family drew none of the wanted characters, the element is left as it is and the
    // call still counts as done.
    if (added.isEmpty())
        return true;
    // Widths and buildability are checked before anything is built or stored.
    const QString refusal = FontRebuild::Refusal(record, rendered, sources, page << 8);
    if (!refusal.isEmpty()) {
        result.refused.append(name + refusal);
        return false;
    }
    QString why;
    const auto bytes = BfntBuilder::BuildBfnt(FontRebuild::AssembleStrip(record, rendered, sources), &why);
    if (!bytes) {
        result.refused.append(name + why);
        return false;
    }
    // Only a stored element is reported in added; every earlier return leaves the element
    // unchanged and records the reason in refused.
    if (db.SetElement(section, baseFont, *bytes) != DbOk) {
        result.refused.append(name + QStringLiteral("the database refused the rebuilt font"));
        return false;
    }
    result.added.insert(baseFont, added);
    return true;
}
