/*
 * ToFiles splits an archive element into one file per named table entry, plus JSON. The JSON
 * records the element's length, each entry's file and absolute offset, and every byte run no entry
 * claims. FromFiles rebuilds the element from that JSON and a reader that supplies each file,
 * checked against its entry's size. ToFiles tests its own output by feeding it to FromFiles with
 * an in-memory reader, and returns nothing unless the bytes come back identical.
 */
#include "theme/ArchiveFiles.h"
#include "theme/ThemeJson.h"
#include "db/ByteBuffer.h"
#include "db/SizedAllocation.h"
#include "text/RawDataPath.h"
#include "text/RawDataRecord.h"

#include <QDir>
#include <QJsonArray>
#include <QSet>

namespace {
// Largest "length" accepted, 2^30 bytes (1 GiB).
constexpr qint64 MaxArchive = qint64(1) << 30;
}

std::optional<ArchiveFiles::Unpacked> ArchiveFiles::ToFiles(const QByteArray& element,
                                                            const QString& folder) {
    const RawDataRecord record(element);
    // One flag per byte of the element, set for bytes an entry claims. The unclaimed bytes become
    // the "unnamed" runs.
    QList<bool> taken = SizedAllocation::Flags(element.size());
    QSet<QString> names;
    Unpacked out;
    QByteArray entries;
    for (const RawDataEntry& e : record.Entries()) {
        QString error;
        const QString path = RawDataPath::Resolve(folder, e.name, error);
        // Refused: a name that does not resolve, an entry out of range, or two entries on one path
        // ignoring case, such as "A.bin" and "a.bin".
        if (path.isEmpty() || !e.inRange || names.contains(path.toLower()))
            return std::nullopt;
        names.insert(path.toLower());
        // The table's offsets count from DataBase; the JSON stores the absolute position.
        const qint64 at = RawDataRecord::DataBase + qint64(e.offset);
        for (qint64 i = at; i < at + e.size; ++i) {
            // A byte claimed by two entries means the entries overlap, and such an archive is
            // refused.
            if (taken[i])
                return std::nullopt;
            taken[i] = true;
        }
        const QString relative = QDir::fromNativeSeparators(path);
        out.files.append({relative, record.Data(e.index)});
        entries += (entries.isEmpty() ? "\n    " : ",\n    ") + QByteArray("{\"name\": ") +
                   ThemeJson::Quote(e.name) + ", \"file\": " + ThemeJson::Quote(relative) +
                   ", \"offset\": " + QByteArray::number(at) + "}";
    }
    // With no entries, the array closes on the same line as "[".
    QByteArray json = "{\n  \"length\": " + QByteArray::number(element.size()) + ",\n  \"entries\": [" +
                      entries + (entries.isEmpty() ? "],\n  \"unnamed\": [" : "\n  ],\n  \"unnamed\": [");
    json += ThemeJson::UnnamedRuns(element, taken) + "\n}\n";
    out.json = json;
    // Only an archive that comes back exactly may be unpacked this way.
    QString error;
    const std::optional<QJsonObject> parsed = ThemeJson::Parse(QString(), json, error);
    // Serves the files just made from memory, matching by relative path and ignoring the size
    // limit.
    const SlotFileReader fromMemory = [&out](const QString& relative, qint64,
                                             QString&) -> std::optional<QByteArray> {
        for (const auto& [name, bytes] : out.files)
            if (name == relative)
                return bytes;
        return std::nullopt;
    };
    const std::optional<QByteArray> back =
        parsed ? FromFiles(*parsed, QString(), json, fromMemory, error) : std::nullopt;
    if (!back || *back != element)
        return std::nullopt;
    return out;
}

std::optional<QByteArray> ArchiveFiles::FromFiles(const QJsonObject& json, const QString& path,
                                                  const QByteArray& text, const SlotFileReader& read,
                                                  QString& error) {
    const auto fail = [&](const QString& key, const QString& why) {
        error = ThemeJson::ErrorAt(path, text, key, why);
        return std::nullopt;
    };
    // The length must be a whole number from 0 to MaxArchive.
    const std::optional<qint64> length =
        ThemeJson::Integer(json.value(QLatin1String("length")), 0, MaxArchive);
    if (!length)
        return fail(QStringLiteral("length"), QStringLiteral("\"length\" must be a whole number of bytes"));
    // The buffer starts zeroed; bytes covered by neither a run nor an entry stay zero.
    ByteBuffer b{SizedAllocation::Zeros(*length)};
    // Runs are written before the table is read, because the table that gives entry sizes lies in
    // these bytes.
    for (const QJsonValue& run : json.value(QLatin1String("unnamed")).toArray()) {
        const std::optional<qint64> offset =
            ThemeJson::Integer(run.toObject().value(QLatin1String("offset")), 0, *length);
        const std::optional<QByteArray> bytes =
            ThemeJson::FromHex(run.toObject().value(QLatin1String("hex")).toString());
        if (!offset || !bytes || !b.write(*offset, *bytes))
            return fail(
                QStringLiteral("unnamed"),
                QStringLiteral(
                    "every \"unnamed\" run needs an \"offset\" and \"hex\" bytes inside the element"));
    }
    // The sizes stand in the table; each entry's file must still have its size.
    const RawDataRecord table(b.bytes());
    const QJsonArray entries = json.value(QLatin1String("entries")).toArray();
    // The JSON must list exactly as many entries as the rebuilt table holds.
    if (entries.size() != table.EntryCount())
        return fail(QStringLiteral("entries"),
                    QStringLiteral("\"entries\" must list the %1 entries of the archive's table")
                        .arg(table.EntryCount()));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QJsonObject e = entries[i].toObject();
        const RawDataEntry* entry = table.Entry(int(i));
        const std::optional<qint64> offset = ThemeJson::Integer(e.value(QLatin1String("offset")), 0, *length);
        // The stated offset must equal where the table puts the entry, so an edited offset cannot
        // move data.
        if (!entry->inRange || !offset || *offset != RawDataRecord::DataBase + qint64(entry->offset))
            return fail(QStringLiteral("entries"),
                        QStringLiteral("entry %1 does not lie where the table says").arg(i));
        const QString file = e.value(QLatin1String("file")).toString();
        // A file larger than its entry is refused before it is read: a few
        // bytes of JSON must not make packing read gigabytes.
        const std::optional<QByteArray> data = read(file, qint64(entry->size), error);
        if (!data)
            return std::nullopt;
        // A file of any other size is refused; a differing size would no longer match the table.
        if (data->size() != qsizetype(entry->size)) {
            error = QStringLiteral("%1: is %2 bytes, the entry %3 holds %4; entries keep their size")
                        .arg(file)
                        .arg(data->size())
                        .arg(entry->name)
                        .arg(entry->size);
            return std::nullopt;
        }
        b.write(*offset, *data);
    }
    return b.bytes();
}
