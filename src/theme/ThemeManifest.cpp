/*
 * Writes theme.json by hand and reads it back. Write puts the header fields from the database
 * header bytes, the mapgfx flag and every section with its slot files, one per line. Read parses
 * with ThemeJson::Parse, then checks format and version, the header, mapgfx, each section and each
 * slot in document order. It stops at the first problem and returns nothing, with an error
 * pointing at the line of the offending key. Slot counts are capped both per section and in total
 * before any section is kept.
 */
#include "theme/ThemeManifest.h"
#include "theme/ThemeJson.h"
#include "theme/ThemeNames.h"
#include "texture/TxurHeader.h"

#include <QJsonArray>

namespace {
// Read requires exactly this text; any other is reported as a wrong version.
constexpr const char* FormatName = "VXG theme folder";

// The key is the slot's four-digit hex index. A plain slot is just its file name; a texture is an
// object with the file and its 40 header bytes as uppercase hex.
QByteArray SlotLine(int index, const ThemeManifest::Slot& slot) {
    QByteArray line = ThemeJson::Quote(ThemeNames::Slot(index)) + ": ";
    if (slot.textureHeader.isEmpty())
        return line + ThemeJson::Quote(slot.file);
    return line + "{\"file\": " + ThemeJson::Quote(slot.file) + ", \"header\": \"" +
           ThemeJson::Hex(slot.textureHeader) + "\"}";
}

// QMap iterates by ascending slot index, so slots are written sorted. A section without files gets
// "slots": {}.
QByteArray SectionText(const ThemeManifest::Section& s) {
    QByteArray out = "    {\"name\": " + ThemeJson::Quote(ThemeNames::Escape(s.name)) +
                     ", \"folder\": " + ThemeJson::Quote(s.folder) +
                     ", \"count\": " + QByteArray::number(s.count) + ", \"slots\": {";
    bool first = true;
    // first is cleared in the increment, after the first line was added.
    for (auto it = s.files.begin(); it != s.files.end(); ++it, first = false)
        out += (first ? "\n      " : ",\n      ") + SlotLine(it.key(), it.value());
    out += first ? "}}" : "\n    }}";
    return out;
}
} // namespace

// Header bytes 0–7 are written as "type" and 8–15 as "name", escaped with trailing NULs dropped.
// Bytes 16–19 are single numbers, and the year byte is an offset from 2000, so byte 24 is written
// as 2024.
QByteArray ThemeManifest::Write() const {
    const auto& h = header.bytes;
    QByteArray out =
        "{\n  \"format\": " + ThemeJson::Quote(QLatin1String(FormatName)) +
        ",\n  \"version\": " + QByteArray::number(Version) + ",\n  \"header\": {\"type\": " +
        ThemeJson::Quote(ThemeNames::Escape(QByteArray(reinterpret_cast<const char*>(h.data()), 8))) +
        ", \"name\": " +
        ThemeJson::Quote(ThemeNames::Escape(QByteArray(reinterpret_cast<const char*>(h.data()) + 8, 8))) +
        ", \"reserved\": " + QByteArray::number(h[16]) + ", \"day\": " + QByteArray::number(h[17]) +
        ", \"month\": " + QByteArray::number(h[18]) + ", \"year\": " + QByteArray::number(2000 + h[19]) +
        "},\n  \"mapgfx\": " + (mapgfx ? "true" : "false") + ",\n  \"sections\": [";
    for (qsizetype i = 0; i < sections.size(); ++i)
        out += (i ? ",\n" : "\n") + SectionText(sections[i]);
    // No sections give "sections": [].
    out += sections.isEmpty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

std::optional<ThemeManifest> ThemeManifest::Read(const QString& path, const QByteArray& text,
                                                 QString& error) {
    // The bare return std::nullopt converts to the optional<ThemeManifest> Read returns.
    const auto fail = [&](const QString& key, const QString& why) {
        error = ThemeJson::ErrorAt(path, text, key, why);
        return std::nullopt;
    };
    const std::optional<QJsonObject> json = ThemeJson::Parse(path, text, error);
    if (!json)
        return std::nullopt;
    // A missing format or version reads as "" or 0 and so fails too.
    if (json->value(QLatin1String("format")).toString() != QLatin1String(FormatName) ||
        json->value(QLatin1String("version")).toInt() != Version)
        return fail(QStringLiteral("version"),
                    QStringLiteral("not a theme folder of version %1").arg(Version));

    // The type is only checked, not copied: bytes 0–7 stay as DbHeader::Default() set them.
    ThemeManifest m;
    const QJsonObject h = json->value(QLatin1String("header")).toObject();
    const std::optional<QByteArray> type = ThemeNames::Unescape(h.value(QLatin1String("type")).toString(), 8);
    const std::optional<QByteArray> name = ThemeNames::Unescape(h.value(QLatin1String("name")).toString(), 8);
    // Shorter names are padded with NULs before the comparison, the same way Write dropped them.
    if (!type || type->leftJustified(8, '\0') != DbHeader::Magic)
        return fail(QStringLiteral("type"),
                    QStringLiteral("the header's \"type\" must be \"%1\"").arg(DbHeader::Magic));
    if (!name)
        return fail(QStringLiteral("name"), QStringLiteral("the header's \"name\" must be at most 8 bytes"));
    // The year range keeps year minus 2000 within one byte. If several are bad, the first in this
    // order is reported.
    const QList<std::pair<const char*, std::optional<qint64>>> bytes{
        {"reserved", ThemeJson::Integer(h.value(QLatin1String("reserved")), 0, 255)},
        {"day", ThemeJson::Integer(h.value(QLatin1String("day")), 0, 255)},
        {"month", ThemeJson::Integer(h.value(QLatin1String("month")), 0, 255)},
        {"year", ThemeJson::Integer(h.value(QLatin1String("year")), 2000, 2255)}};
    for (const auto& [key, value] : bytes)
        if (!value)
            return fail(QLatin1String(key), QStringLiteral("the header's \"%1\" is out of range").arg(key));
    const QByteArray name8 = name->leftJustified(8, '\0');
    std::copy(name8.begin(), name8.end(), m.header.bytes.begin() + 8);
    m.header.bytes[16] = uint8_t(*bytes[0].second);
    m.header.bytes[17] = uint8_t(*bytes[1].second);
    m.header.bytes[18] = uint8_t(*bytes[2].second);
    m.header.bytes[19] = uint8_t(*bytes[3].second - 2000);
    // An absent mapgfx means false; any other type is refused.
    const QJsonValue mapgfx = json->value(QLatin1String("mapgfx"));
    if (!mapgfx.isBool() && !mapgfx.isUndefined())
        return fail(QStringLiteral("mapgfx"), QStringLiteral("\"mapgfx\" must be true or false"));
    m.mapgfx = mapgfx.toBool();

    // The running total is checked after each section, so a file whose counts add up beyond
    // MaxSlots is refused even when each count alone is allowed.
    qint64 allSlots = 0;
    for (const QJsonValue& value : json->value(QLatin1String("sections")).toArray()) {
        const QJsonObject o = value.toObject();
        Section s;
        const QString shown = o.value(QLatin1String("name")).toString();
        const std::optional<QByteArray> sectionName = ThemeNames::Unescape(shown, 8);
        if (!sectionName)
            return fail(shown, QStringLiteral("a section name must be at most 8 bytes"));
        // Names are kept at their full 8 bytes, NUL-padded.
        s.name = sectionName->leftJustified(8, '\0');
        s.folder = o.value(QLatin1String("folder")).toString();
        const std::optional<qint64> count = ThemeJson::Integer(o.value(QLatin1String("count")), 0, MaxSlots);
        if (s.folder.isEmpty() || !count)
            return fail(shown,
                        QStringLiteral("section \"%1\" needs a \"folder\" and a \"count\" from 0 to %2")
                            .arg(shown)
                            .arg(MaxSlots));
        s.count = int(*count);
        allSlots += s.count;
        if (allSlots > MaxSlots)
            return fail(shown, QStringLiteral("more than %1 slots in all").arg(MaxSlots));
        // "slots" must be present as an object, even when empty.
        if (!o.value(QLatin1String("slots")).isObject())
            return fail(shown,
                        QStringLiteral("section \"%1\" needs \"slots\": an object of slot indices and files")
                            .arg(shown));
        const QJsonObject listed = o.value(QLatin1String("slots")).toObject();
        for (auto it = listed.begin(); it != listed.end(); ++it) {
            // Only four uppercase hex digits below the count are accepted: with count 16, "000F"
            // passes and "0010" is refused.
            const std::optional<int> index = ThemeNames::ParseSlot(it.key());
            if (!index || *index >= s.count)
                return fail(it.key(),
                            QStringLiteral("section \"%1\": \"%2\" is not a slot index below its count")
                                .arg(shown, it.key()));
            Slot slot;
            // The object form marks a texture. A missing "header" reads as "", whose empty result
            // fails the 40-byte check.
            if (it.value().isObject()) {
                slot.file = it.value().toObject().value(QLatin1String("file")).toString();
                const std::optional<QByteArray> header =
                    ThemeJson::FromHex(it.value().toObject().value(QLatin1String("header")).toString());
                if (!header || header->size() != TxurHeader::Size)
                    return fail(
                        it.key(),
                        QStringLiteral("slot %1: \"header\" must be 40 bytes in hexadecimal").arg(it.key()));
                slot.textureHeader = *header;
            } else {
                // A value that is neither object nor string reads as "" and is refused as naming
                // no file.
                slot.file = it.value().toString();
            }
            if (slot.file.isEmpty())
                return fail(it.key(), QStringLiteral("slot %1 names no file").arg(it.key()));
            // ParseSlot accepts one spelling per index, so distinct keys never land on the same
            // slot.
            s.files.insert(*index, slot);
        }
        m.sections.append(s);
    }
    return m;
}
