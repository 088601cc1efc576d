/*
 * Builds the display texts for image entries and texture choices. The local TextureHeader reads
 * only the header bytes of a texture element, and returns nothing for a negative section or a
 * missing or empty element. Both the entry line and the choice list use the same texture type name
 * and size format.
 */
#include "texture/ImageDescription.h"

#include "db/GraphicDB.h"
#include "texture/ImageRecord.h"
#include "texture/TexturePicture.h"
#include "texture/TxurHeader.h"

namespace {

std::optional<TxurHeader> TextureHeader(const GraphicDB& db, int section, int texture) {
    if (section < 0 || !db.HasElement(section, texture))
        return std::nullopt;
    // Only the first TxurHeader::Size bytes are fetched, which is enough to read the type and
    // size.
    return TxurHeader::FromElement(db.GetElementHead(section, texture, TxurHeader::Size));
}

} // namespace

QString ImageDescription::TextureTypeText(const GraphicDB& db, int texture) {
    const auto header = TextureHeader(db, TexturePicture::TextureSection(db), texture);
    return header ? header->typeName() : QStringLiteral("N/A");
}

QString ImageDescription::EntryLine(const GraphicDB& db, const ImageEntry& entry) {
    // For example, texture 0x12 of type DXT5 with a 64 x 32 rectangle gives "-TXUR0012
    // DXT5(64x32)".
    return QString::asprintf("-TXUR%04X %s(%d%c%d)", unsigned(entry.texture),
                             qPrintable(TextureTypeText(db, entry.texture)), entry.width(), 'x',
                             entry.height());
}

QString ImageDescription::PictureText(const GraphicDB& db, const ImageRecord& record) {
    QStringList lines;
    for (const ImageEntry& entry : record.entries())
        lines.append(EntryLine(db, entry));
    return lines.join(QLatin1Char('\n'));
}

QList<ImageDescription::TextureChoice> ImageDescription::TextureChoices(const GraphicDB& db) {
    QList<TextureChoice> choices;
    const int section = TexturePicture::TextureSection(db);
    // A database with no texture section yields an empty list.
    const int n = section < 0 ? 0 : db.GetElementCount(section);
    for (int i = 0; i < n; ++i) {
        const auto header = TextureHeader(db, section, i);
        // Skipped textures leave gaps, so callers must use the stored index, not the choice's
        // position.
        if (!header)
            continue;
        choices.append({i, header->width, header->height,
                        QString::asprintf("%04X %s(%d%c%d)", i, qPrintable(header->typeName()),
                                          int(header->width), 'x', int(header->height))});
    }
    return choices;
}
