#include "catalog/ImageChoices.h"
#include "db/GraphicDB.h"
#include "texture/ImageRecord.h"

namespace {
QString describe(int index, const ImageRecord& image) {
    QString text = QString::asprintf("IMAG%04X (%d%c%d) ", index, image.width(), 'x', image.height());
    // An image without entries, or whose first entry lies outside the record,
    // has no texture to name.
    const auto first = image.entry(0);
    return first ? text + QString::asprintf("TXUR%04X", first->texture) : text + QStringLiteral("no texture");
}
} // namespace

QList<ImageChoices::Choice> ImageChoices::List(const GraphicDB& db) {
    QList<Choice> choices;
    const int section = db.FindSection("IMAG");
    if (section < 0)
        return choices;
    const int count = db.GetElementCount(section);
    for (int i = 0; i < count; ++i) {
        const QByteArray bytes = db.GetElement(section, i);
        if (!bytes.isEmpty())
            choices.append({i, describe(i, ImageRecord(bytes))});
    }
    return choices;
}
