/*
 * Converts an IMAG record to JSON text and back. ToJson writes the six header values, then each
 * rectangle's five numbers and its two extra bytes in hex. It then parses that text and rebuilds
 * it with FromJson, and returns the JSON only when the rebuilt bytes equal the element. A layout
 * the record class would not reproduce therefore has no JSON form. FromJson checks each value's
 * range, creates a record sized for the entry count, and sets the header and each entry.
 */
#include "theme/ImageJson.h"
#include "theme/ThemeJson.h"
#include "texture/ImageRecord.h"

#include <QJsonArray>

namespace {
// The order must match HeaderValues and the header[0..5] setters in FromJson. Reordering only one
// of them would swap values.
const char* const HeaderKeys[] = {"flags", "time", "width", "height", "hStretch", "vStretch"};
// The order must match EntryValues and the v[0..4] assignments in FromJson.
const char* const EntryKeys[] = {"texture", "left", "top", "right", "bottom"};

QList<int> HeaderValues(const ImageRecord& r) {
    return {r.flags(), r.time(), r.width(), r.height(), r.hStretch(), r.vStretch()};
}
QList<int> EntryValues(const ImageEntry& e) {
    return {e.texture, e.left, e.top, e.right, e.bottom};
}
} // namespace

std::optional<QByteArray> ImageJson::ToJson(const QByteArray& element) {
    const ImageRecord record(element);
    // A record with no rectangles is refused because FromJson requires at least one.
    if (!record.hasHeader() || record.count() < 1)
        return std::nullopt;
    QByteArray out = "{";
    const QList<int> header = HeaderValues(record);
    // The first key opens on a new line, and each later one is preceded by a comma.
    for (int i = 0; i < header.size(); ++i)
        out += QByteArray(i ? ",\n  \"" : "\n  \"") + HeaderKeys[i] + "\": " + QByteArray::number(header[i]);
    out += ",\n  \"entries\": [";
    const QList<ImageEntry> entries = record.entries();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QList<int> values = EntryValues(entries[i]);
        out += i ? ",\n    {" : "\n    {";
        for (int k = 0; k < values.size(); ++k)
            out += QByteArray(k ? ", \"" : "\"") + EntryKeys[k] + "\": " + QByteArray::number(values[k]);
        out += ", \"extra\": \"" +
               ThemeJson::Hex(QByteArray(reinterpret_cast<const char*>(entries[i].extra.data()), 2)) + "\"}";
    }
    out += "\n  ]\n}\n";
    QString error;
    // The text is generated here, so there is no file path for error messages.
    const std::optional<QJsonObject> parsed = ThemeJson::Parse(QString(), out, error);
    const std::optional<QByteArray> back = parsed ? FromJson(*parsed, QString(), out, error) : std::nullopt;
    // Only a byte-for-byte round trip lets the record be kept as JSON.
    if (!back || *back != element)
        return std::nullopt;
    return out;
}

std::optional<QByteArray> ImageJson::FromJson(const QJsonObject& json, const QString& path,
                                              const QByteArray& text, QString& error) {
    const auto fail = [&](const QString& key, const QString& why) {
        error = ThemeJson::ErrorAt(path, text, key, why);
        return std::nullopt;
    };
    const QJsonArray entries = json.value(QLatin1String("entries")).toArray();
    // A missing "entries", or one that is not an array, reads as empty and fails here, as does a
    // count above MaxEntries.
    if (entries.isEmpty() || entries.size() > ImageRecord::MaxEntries)
        return fail(QStringLiteral("entries"), QStringLiteral("\"entries\" must list 1 to 255 rectangles"));
    ImageRecord record = ImageRecord::Create(int(entries.size()));
    QList<qint64> header;
    for (const char* key : HeaderKeys) {
        // Flags and the two stretch modes are single bytes (0 to 255). Time, width and height
        // allow 0 to 65535. For example, "hStretch" contains "Stretch", so its maximum is 255.
        const int max = QByteArray(key).contains("Stretch") || QByteArray(key) == "flags" ? 255 : 65535;
        const std::optional<qint64> v = ThemeJson::Integer(json.value(QLatin1String(key)), 0, max);
        if (!v)
            return fail(QLatin1String(key),
                        QStringLiteral("\"%1\" must be a whole number from 0 to %2").arg(key).arg(max));
        header.append(*v);
    }
    // Each value was range-checked above, so these narrowing casts keep it.
    record.setFlags(uint8_t(header[0]));
    record.setTime(uint16_t(header[1]));
    record.setWidth(uint16_t(header[2]));
    record.setHeight(uint16_t(header[3]));
    record.setHStretch(uint8_t(header[4]));
    record.setVStretch(uint8_t(header[5]));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // An entry that is not an object reads as empty, so it fails at its first key, "texture".
        const QJsonObject o = entries[i].toObject();
        QList<uint16_t> v;
        for (const char* key : EntryKeys) {
            const std::optional<qint64> n = ThemeJson::Integer(o.value(QLatin1String(key)), 0, 65535);
            if (!n)
                return fail(QLatin1String(key),
                            QStringLiteral("rectangle %1: \"%2\" must be a whole number from 0 to 65535")
                                .arg(i)
                                .arg(key));
            v.append(uint16_t(*n));
        }
        const std::optional<QByteArray> extra =
            ThemeJson::FromHex(o.value(QLatin1String("extra")).toString());
        // "extra" must decode to exactly two bytes. Any other length, or bad hex, fails.
        if (!extra || extra->size() != 2)
            return fail(QStringLiteral("extra"),
                        QStringLiteral("rectangle %1: \"extra\" must be two bytes in hexadecimal").arg(i));
        ImageEntry e;
        e.texture = v[0];
        e.left = v[1];
        e.top = v[2];
        e.right = v[3];
        e.bottom = v[4];
        e.extra = {uint8_t(extra->at(0)), uint8_t(extra->at(1))};
        // Entry i of the record created with entries.size() slots.
        record.setEntry(int(i), e);
    }
    return record.bytes();
}
