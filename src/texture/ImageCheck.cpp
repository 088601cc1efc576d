/*
 * Reports problems in IMAG elements. Each element is parsed as an ImageRecord. Data too short for
 * the header gives one message, and otherwise each entry is checked by EntryProblem, whose empty
 * result means nothing is reported for it.
 */
#include "texture/ImageCheck.h"

#include "db/CheckReport.h"
#include "db/GraphicDB.h"
#include "texture/ImageRecord.h"
#include "texture/TexturePicture.h"
#include "texture/TxurHeader.h"

namespace {

// What is wrong with entry `i` of an image; empty when it is sound.
QString EntryProblem(const GraphicDB& db, const ImageRecord& image, int i) {
    const auto entry = image.entry(i);
    if (!entry)
        return QStringLiteral("entry %1 lies outside the element").arg(i);
    // The texture number is shown as four hexadecimal digits. For example, texture 18 is shown as
    // 0012.
    const QString texture = QString::asprintf("%04X", entry->texture);
    const int section = TexturePicture::TextureSection(db);
    if (!db.HasElement(section, entry->texture))
        return QStringLiteral("entry %1 names texture %2, which does not exist or is empty")
            .arg(i)
            .arg(texture);
    const auto header = TexturePicture::TextureHeader(db, entry->texture);
    // A texture that exists but has no readable header is left to the texture check, so it is not
    // reported twice.
    if (!header)
        return {}; // the texture's own check reports it
    // right and bottom are inclusive pixel coordinates, so each must be below the texture's width
    // or height. A non-positive width or height is refused as well.
    if (entry->width() <= 0 || entry->height() <= 0 || entry->right >= header->width ||
        entry->bottom >= header->height)
        return QStringLiteral("entry %1: rectangle %2,%3 to %4,%5 lies outside texture %6 of %7 x %8")
            .arg(i)
            .arg(entry->left)
            .arg(entry->top)
            .arg(entry->right)
            .arg(entry->bottom)
            .arg(texture)
            .arg(header->width)
            .arg(header->height);
    return {};
}

} // namespace

void ImageCheck::Check(CheckReport& report) {
    const GraphicDB& db = report.database();
    report.ForEachElement("IMAG", [&](int section, int element, const QByteArray& bytes) {
        const ImageRecord image(bytes);
        if (!image.hasHeader()) {
            report.Add(section, element,
                       QStringLiteral("%1 bytes, shorter than the %2-byte image header")
                           .arg(bytes.size())
                           .arg(ImageRecord::HeaderSize));
            return;
        }
        for (int i = 0; i < image.count(); ++i)
            if (const QString problem = EntryProblem(db, image, i); !problem.isEmpty())
                report.Add(section, element, problem);
    });
}
