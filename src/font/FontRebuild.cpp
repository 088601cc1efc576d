/*
 * Turns a base font and a per-slot source table into the 256 glyphs of a rebuilt font and the
 * strip the builder packs. ResultGlyphs gives the preview glyphs. AssembleStrip leaves dropped
 * slots empty, swaps kept ones for the grey texels the strip format carries, and passes the face
 * renderings on to FontStrip::Compose. Refusal runs the width and build checks on that same strip,
 * so a choice can be rejected before anything is stored.
 */
#include "font/FontRebuild.h"
#include "font/BfntBuilder.h"
#include "font/BfntRecord.h"
#include "font/FontSourceTable.h"
#include "font/FontStrip.h"
#include "font/SystemGlyphs.h"

QImage FontRebuild::ResultGlyph(const BfntRecord& record, const FontSourceTable& sources,
                                SystemGlyphs& glyphs, int slot, int top, int bottom) {
    const int source = sources.at(slot);
    // Both dropped and kept slots show the font's own glyph decoded in white here.
    if (source == FontSourceTable::Dropped || source == FontSourceTable::Kept)
        return record.decodeGlyph(slot, Qt::white);
    // glyphs caches by face and trims, so asking slot by slot still renders each page only once.
    return glyphs.glyph(source, slot, top, bottom);
}

QList<QImage> FontRebuild::ResultGlyphs(const BfntRecord& record, const FontSourceTable& sources,
                                        SystemGlyphs& glyphs, int top, int bottom) {
    QList<QImage> result;
    result.reserve(FontSourceTable::Slots);
    for (int slot = 0; slot < FontSourceTable::Slots; ++slot)
        result.append(ResultGlyph(record, sources, glyphs, slot, top, bottom));
    return result;
}

QImage FontRebuild::AssembleStrip(const BfntRecord& record, const QList<QImage>& resultGlyphs,
                                  const FontSourceTable& sources, int* refitted) {
    QList<QImage> slotList(FontSourceTable::Slots);
    // Dropped slots, and slots beyond a shorter resultGlyphs list, stay null; Compose turns null
    // into one-column undefined slots.
    for (int j = 0; j < FontSourceTable::Slots && j < resultGlyphs.size(); ++j) {
        const int source = sources.at(j);
        if (source == FontSourceTable::Kept)
            slotList[j] = FontStrip::GreyGlyph(record, j);
        else if (source != FontSourceTable::Dropped)
            slotList[j] = resultGlyphs[j];
    }
    return FontStrip::Compose(record.characterHeight(), record.baseline(), slotList, refitted);
}

QString FontRebuild::Refusal(const BfntRecord& record, const QList<QImage>& resultGlyphs,
                             const FontSourceTable& sources, int page) {
    for (int j = 0; j < FontSourceTable::Slots && j < resultGlyphs.size(); ++j) {
        const int width = resultGlyphs[j].width();
        // Only slots taken from a face (source above Kept) are measured. The character is named
        // from the page's high byte plus the slot: page 0x0300 and slot 0x41 give 0341.
        if (sources.at(j) > FontSourceTable::Kept && width > BfntBuilder::MaxGlyphWidth)
            return QStringLiteral("Character %1 would be %2 texels wide; at most %3 fit. Lower the trims.")
                .arg(QString::asprintf("%04X", (page & 0xFF00) + j))
                .arg(width)
                .arg(BfntBuilder::MaxGlyphWidth);
    }
    QString why;
    // The full strip is assembled and offered to CanBuild, so any other limit of the builder is
    // reported in the same message form.
    if (!BfntBuilder::CanBuild(AssembleStrip(record, resultGlyphs, sources), &why))
        return QStringLiteral("The font cannot be built: ") + why + u'.';
    return {};
}
