#pragma once
#include "catalog/FieldDesc.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

// A widget record (or any record with a field table) as JSON: its length,
// every field the table names by that name (numbers as numbers, colours as
// "#RRGGBBAA" of the stored bytes, texts as text), and every other non-zero
// byte as hexadecimal runs at their offsets, so the record comes back
// exactly.
class RecordJson {
  public:
    // The layout for a section: the table of its version, else the type's
    // default; empty for codes that have none (and for "_UNKNOWN").
    static FieldTable TableFor(const QByteArray& sectionName);

    // Nothing when the record would not come back byte for byte.
    static std::optional<QByteArray> ToJson(FieldTable table, const QByteArray& element);
    // `path` and `text` (the file's bytes) are for messages that name the line.
    static std::optional<QByteArray> FromJson(FieldTable table, const QJsonObject& json, const QString& path,
                                              const QByteArray& text, QString& error);

    // The fields the JSON names for a record of `length` bytes, in table
    // order, with the names the JSON uses (a repeated name gets " (2)"...).
    struct Named {
        FieldDesc field;
        QString name;
    };
    static QList<Named> NamedFields(FieldTable table, qsizetype length);
    // The JSON value of one named field of `element`.
    static QJsonValue Value(const FieldDesc& field, const QByteArray& element);
};
