/*
 * Maps a record's bytes to JSON through a field table, and back. NamedFields picks the storable
 * fields that fit the length, gives each byte at most one name and makes the names unique. ToJson
 * writes each named field's value, writes the bytes no field covers through
 * ThemeJson::UnnamedRuns, then rebuilds the text with FromJson and keeps it only if the bytes
 * match. FromJson starts from zeros of the given length, writes the unnamed runs first and then
 * every named field, and refuses missing or unknown field names.
 */
#include "theme/RecordJson.h"
#include "theme/ThemeJson.h"
#include "db/SizedAllocation.h"
#include "catalog/FieldTables.h"
#include "catalog/FieldValue.h"
#include "catalog/SectionTypes.h"
#include "db/ByteBuffer.h"

#include <QJsonArray>
#include <QSet>

namespace {

// A 64 MiB cap on "length" bounds the zero-filled buffer a file's number can ask for.
constexpr qint64 MaxRecord = qint64(64) << 20;

// Integers and image indices are named only at 1, 2 or 4 bytes, colours always, and texts only
// with a positive size. Any other field is left to the unnamed runs.
bool Storable(const FieldDesc& f) {
    switch (f.valueKind()) {
    case KindInteger:
    case KindImage:
        return f.size == 1 || f.size == 2 || f.size == 4;
    case KindColour:
        return true;
    case KindText:
        return f.size > 0;
    default:
        return false;
    }
}

// A colour takes 4 bytes whatever size its field gives.
int Bytes(const FieldDesc& f) {
    return f.valueKind() == KindColour ? 4 : f.size;
}

// The text stops at the first NUL. If non-zero bytes follow it, FromJson pads with zeros instead,
// the round trip in ToJson fails, and that record gets no JSON form.
QString TextOf(const FieldDesc& f, const ByteBuffer& b) {
    QByteArray bytes = b.mid(f.offset, f.size);
    const qsizetype zero = bytes.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? bytes : bytes.left(zero));
}

// Values from Value are whole numbers, so truncating the double loses nothing for them.
QByteArray ValueText(const QJsonValue& v) {
    if (v.isString())
        return ThemeJson::Quote(v.toString());
    return QByteArray::number(qint64(v.toDouble()));
}

bool StoreValue(const FieldDesc& f, const QJsonValue& v, ByteBuffer& b) {
    switch (f.valueKind()) {
    case KindInteger:
    case KindImage: {
        // A 4-byte field accepts -2^31 to 2^32-1, so both -1 and 4294967295 store FFFFFFFF. Value
        // reads it back as -1. Fields of 1 or 2 bytes are unsigned, 0 to 255 or 0 to 65535.
        const qint64 min = f.size == 4 ? -(qint64(1) << 31) : 0;
        const qint64 max = (qint64(1) << (8 * f.size)) - 1;
        const std::optional<qint64> n = ThemeJson::Integer(v, min, max);
        if (!n)
            return false;
        return f.size == 1   ? b.setU8(f.offset, uint8_t(*n))
               : f.size == 2 ? b.setU16(f.offset, uint16_t(*n))
                             : b.setU32(f.offset, uint32_t(*n));
    }
    case KindColour: {
        const std::optional<uint32_t> c = ThemeJson::ParseColour(v.toString());
        return c && b.setU32(f.offset, *c);
    }
    case KindText: {
        const QString text = v.toString();
        // The value must be a string of at most f.size characters, all Latin-1 (they survive
        // toLatin1 unchanged), and must contain no NUL, since TextOf would stop there. It is then
        // padded with zeros to the full field.
        if (!v.isString() || text.size() > f.size || QString::fromLatin1(text.toLatin1()) != text ||
            text.contains(QChar(0)))
            return false;
        QByteArray bytes = text.toLatin1();
        bytes.append(QByteArray(f.size - bytes.size(), '\0'));
        return b.write(f.offset, bytes);
    }
    default:
        return false;
    }
}

QString Expected(const FieldDesc& f) {
    switch (f.valueKind()) {
    case KindColour:
        return QStringLiteral("a colour \"#RRGGBBAA\"");
    case KindText:
        return QStringLiteral("a text of at most %1 Latin-1 characters").arg(f.size);
    default:
        return f.size == 4
                   ? QStringLiteral("a whole number from -2147483648 to 4294967295")
                   : QStringLiteral("a whole number from 0 to %1").arg((qint64(1) << (8 * f.size)) - 1);
    }
}

} // namespace

FieldTable RecordJson::TableFor(const QByteArray& sectionName) {
    // The first four bytes of the section name select its type.
    const ViewParameter* type = SectionTypes::Find(sectionName.left(4));
    return type ? type->Layout(sectionName) : FieldTable{};
}

QList<RecordJson::Named> RecordJson::NamedFields(FieldTable table, qsizetype length) {
    QList<Named> named;
    // Only the bytes the table can name are tracked: `length` may be a
    // number from a file, far larger than any field table.
    qsizetype span = 0;
    // The first pass only finds how far the named fields reach, so `taken` covers the table's span
    // and not a length read from a file.
    for (const FieldDesc& f : table)
        if (Storable(f) && FieldValue::Fits(f, length))
            span = qMax<qsizetype>(span, f.offset + Bytes(f));
    QList<bool> taken = SizedAllocation::Flags(span);
    QSet<QString> names;
    for (const FieldDesc& f : table) {
        if (!Storable(f) || !FieldValue::Fits(f, length))
            continue;
        const int n = Bytes(f);
        // A field that touches any byte already taken is skipped entirely. For example, with A at
        // offset 0 of 4 bytes and B at offset 2 of 2 bytes, B is skipped.
        if (std::any_of(taken.begin() + f.offset, taken.begin() + f.offset + n, [](bool t) { return t; }))
            continue; // a second name for bytes already named: one name writes them
        std::fill(taken.begin() + f.offset, taken.begin() + f.offset + n, true);
        QString name = QString::fromLatin1(f.name);
        // Repeated names become "Colour", "Colour (2)", "Colour (3)", and so on, in table order.
        for (int i = 2; names.contains(name); ++i)
            name = QStringLiteral("%1 (%2)").arg(QString::fromLatin1(f.name)).arg(i);
        names.insert(name);
        named.append({f, name});
    }
    return named;
}

QJsonValue RecordJson::Value(const FieldDesc& f, const QByteArray& element) {
    const ByteBuffer b(element);
    switch (f.valueKind()) {
    case KindInteger:
    case KindImage:
        // A 4-byte field is read as signed, matching the negative range StoreValue accepts.
        return f.size == 1   ? qint64(b.u8(f.offset))
               : f.size == 2 ? qint64(b.u16(f.offset))
                             : qint64(b.s32(f.offset));
    case KindColour:
        return ThemeJson::Colour(b.u32(f.offset));
    case KindText:
        return TextOf(f, b);
    default:
        return {};
    }
}

std::optional<QByteArray> RecordJson::ToJson(FieldTable table, const QByteArray& element) {
    const QList<Named> named = NamedFields(table, element.size());
    // Named fields mark their bytes here. Every byte left unmarked is passed to UnnamedRuns.
    QList<bool> taken = SizedAllocation::Flags(element.size());
    QByteArray out = "{\n  \"length\": " + QByteArray::number(element.size()) + ",\n  \"fields\": {";
    for (qsizetype i = 0; i < named.size(); ++i) {
        const FieldDesc& f = named[i].field;
        std::fill(taken.begin() + f.offset, taken.begin() + f.offset + Bytes(f), true);
        out += (i ? ",\n    " : "\n    ") + ThemeJson::Quote(named[i].name) + ": " +
               ValueText(Value(f, element));
    }
    // An empty "fields" object closes on the same line.
    out += named.isEmpty() ? "},\n  \"unnamed\": [" : "\n  },\n  \"unnamed\": [";
    out += ThemeJson::UnnamedRuns(element, taken) + "\n}\n";
    // Only a record that comes back exactly may be unpacked this way.
    QString error;
    const std::optional<QJsonObject> parsed = ThemeJson::Parse(QString(), out, error);
    const std::optional<QByteArray> back =
        parsed ? FromJson(table, *parsed, QString(), out, error) : std::nullopt;
    if (!back || *back != element)
        return std::nullopt;
    return out;
}

std::optional<QByteArray> RecordJson::FromJson(FieldTable table, const QJsonObject& json, const QString& path,
                                               const QByteArray& text, QString& error) {
    const auto fail = [&](const QString& key, const QString& why) {
        error = ThemeJson::ErrorAt(path, text, key, why);
        return std::nullopt;
    };
    const std::optional<qint64> length =
        ThemeJson::Integer(json.value(QLatin1String("length")), 0, MaxRecord);
    if (!length)
        return fail(QStringLiteral("length"), QStringLiteral("\"length\" must be a whole number of bytes"));
    // Named fields are stored after the runs, so where a run overlaps a field, the field's value
    // wins.
    ByteBuffer b{SizedAllocation::Zeros(*length)};
    const QJsonArray unnamed = json.value(QLatin1String("unnamed")).toArray();
    for (const QJsonValue& run : unnamed) {
        const std::optional<qint64> offset =
            ThemeJson::Integer(run.toObject().value(QLatin1String("offset")), 0, *length);
        const std::optional<QByteArray> bytes =
            ThemeJson::FromHex(run.toObject().value(QLatin1String("hex")).toString());
        if (!offset || !bytes || !b.write(*offset, *bytes))
            return fail(QStringLiteral("unnamed"),
                        QStringLiteral(
                            "every \"unnamed\" run needs an \"offset\" and \"hex\" bytes inside the record"));
    }
    const QJsonObject fields = json.value(QLatin1String("fields")).toObject();
    // The expected names depend on the JSON's own length, so changing "length" can add or drop
    // fields.
    const QList<Named> named = NamedFields(table, *length);
    QSet<QString> known;
    for (const Named& n : named) {
        known.insert(n.name);
        if (!fields.contains(n.name))
            return fail(QStringLiteral("fields"), QStringLiteral("the field \"%1\" is missing").arg(n.name));
        if (!StoreValue(n.field, fields.value(n.name), b))
            return fail(n.name, QStringLiteral("\"%1\" must be %2").arg(n.name, Expected(n.field)));
    }
    // Keys that name no field are refused, so a misspelt field is reported rather than ignored.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        if (!known.contains(it.key()))
            return fail(it.key(), QStringLiteral("this record has no field \"%1\"").arg(it.key()));
    return b.bytes();
}
