#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// The JSON files of a theme folder: written by hand so that keys keep the
// order a reader expects and every entry sits on its own line (a diff of two
// versions then shows one changed line per changed value), read back with
// Qt's parser. Errors name the file and the line.
class ThemeJson {
  public:
    // A JSON string literal, UTF-8, quotes included; a surrogate without its
    // other half as its \u escape, which the parser reads back to that unit.
    static QByteArray Quote(const QString& text);
    static QByteArray Hex(const QByteArray& bytes) { return bytes.toHex().toUpper(); }
    // The runs of `element` no named field took, as the items of an "unnamed"
    // list (offset and hex); runs of zero bytes are left out. Ends with "]".
    static QByteArray UnnamedRuns(const QByteArray& element, const QList<bool>& taken);
    // Bytes from hexadecimal digits (either case); nothing for anything else.
    static std::optional<QByteArray> FromHex(const QString& text);
    // "#RRGGBBAA" of four stored bytes, and back.
    static QString Colour(uint32_t rgba);
    static std::optional<uint32_t> ParseColour(const QString& text);

    // Parses `bytes` (read from `path`) as one JSON object; on failure
    // `error` says "path:line: why" and nothing is returned.
    static std::optional<QJsonObject> Parse(const QString& path, const QByteArray& bytes, QString& error);
    // "path:line: why", the line being the first that holds "key" (line 1
    // when none does): how a value the parser accepted but we cannot use is
    // reported.
    static QString ErrorAt(const QString& path, const QByteArray& bytes, const QString& key,
                           const QString& why);

    // A whole number within [min, max]; nothing for text, fractions or
    // anything outside.
    static std::optional<qint64> Integer(const QJsonValue& value, qint64 min, qint64 max);
};
