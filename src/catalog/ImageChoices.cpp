#include "catalog/ImageChoices.h"
#include "db/ByteBuffer.h"
#include "db/GraphicDB.h"

namespace {
constexpr int WidthOffset = 8;
constexpr int HeightOffset = 10;
constexpr int CountOffset = 5;
constexpr int FirstEntryOffset = 20;
constexpr int EntryTextureOffset = 8;

QString describe(int index, const ByteBuffer& image) {
    QString text = QString::asprintf("IMAG%04X (%d%c%d) ", index, image.u16(WidthOffset), 'x', image.u16(HeightOffset));
    // An image without entries, or whose first entry lies outside the record,
    // has no texture to name.
    const qint64 entry = image.u32(FirstEntryOffset);
    if (image.u8(CountOffset) == 0 || !image.has(FirstEntryOffset, 4) || !image.has(entry + EntryTextureOffset, 2))
        return text + QStringLiteral("no texture");
    return text + QString::asprintf("TXUR%04X", image.u16(entry + EntryTextureOffset));
}
}  // namespace

QList<ImageChoices::Choice> ImageChoices::List(const GraphicDB& db) {
    QList<Choice> choices;
    const int section = db.FindSection("IMAG");
    if (section < 0)
        return choices;
    const int count = db.GetElementCount(section);
    for (int i = 0; i < count; ++i) {
        const QByteArray bytes = db.GetElement(section, i);
        if (!bytes.isEmpty())
            choices.append({i, describe(i, ByteBuffer(bytes))});
    }
    return choices;
}
