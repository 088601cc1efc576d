/*
 * Turns typed text into a FieldCell for one field, or into a refusal that carries its reason.
 * Parse checks editability first and then dispatches on the value kind. Integers and images go
 * through the field's printf format and FieldRange, colours through a fixed pattern, and texts
 * through a length and 8-bit check. Every accepted cell is built by FieldValue's From functions.
 */
#include "catalog/FieldInput.h"
#include "catalog/FieldRange.h"
#include "catalog/FieldValue.h"
#include "catalog/FormatScanner.h"

#include <QRegularExpression>

namespace {
FieldInput::Parsed refuse(const QString& why) {
    return {false, {}, why};
}
FieldInput::Parsed accept(FieldCell cell) {
    return {true, std::move(cell), {}};
}

FieldInput::Parsed parseInteger(const FieldDesc& field, const QString& text) {
    const QString trimmed = text.trimmed();
    const std::optional<FormatScanner::Result> scanned = FormatScanner::ScanInt(field.format, trimmed);
    // The scan must consume the whole trimmed text. "12abc" scans 12 but consumes only 2 of 5
    // characters, so it is refused instead of being cut.
    if (!scanned || scanned->consumed != trimmed.size())
        return refuse(QStringLiteral("'%1' is not a value in the format %2 of field %3")
                          .arg(text, QLatin1String(field.format), QLatin1String(field.name)));
    const FieldRange range = FieldRange::Of(field);
    // The range test takes scanned->exact, but the cell is built from scanned->value. In a 2-byte
    // "%d" field, 70000 is outside -32768 to 65535 and is refused.
    if (!range.Contains(scanned->exact))
        return refuse(range.Refusal(trimmed, QLatin1String(field.name)));
    return accept(FieldValue::FromInteger(field, scanned->value));
}

FieldInput::Parsed parseColour(const QString& text) {
    // "none" in any letter case stores an invalid QColor, which is the cell's no-colour value.
    if (text.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
        return accept(FieldValue::FromColour(QColor()));
    static const QRegularExpression pattern(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    // The text is not trimmed, so exactly # and six hex digits pass: " #FF0000" and "#FFF" are
    // refused.
    if (!pattern.match(text).hasMatch())
        return refuse(QStringLiteral("'%1' is not a colour: use #RRGGBB or none").arg(text));
    return accept(FieldValue::FromColour(QColor::fromString(text)));
}

FieldInput::Parsed parseText(const FieldDesc& field, const QString& text) {
    // Length counts QChars against field.size, so a 4-byte text field takes "ABCD" but not
    // "ABCDE".
    if (text.size() > field.size)
        return refuse(QStringLiteral("'%1' is longer than the %2 characters of field %3")
                          .arg(text)
                          .arg(field.size)
                          .arg(QLatin1String(field.name)));
    for (QChar c : text)
        if (c.unicode() > 0xFF)
            return refuse(QStringLiteral("'%1' holds characters the field cannot store").arg(text));
    return accept(FieldValue::FromText(text));
}
} // namespace

FieldInput::Parsed FieldInput::Parse(const FieldDesc& field, const QString& text) {
    // Read-only is tested before the kind, so a read-only text or colour field gets this message
    // rather than a parse error.
    if (!field.editable())
        return refuse(QStringLiteral("Field %1 is read-only").arg(QLatin1String(field.name)));
    switch (field.valueKind()) {
    case KindInteger:
    case KindImage:
        return parseInteger(field, text);
    case KindColour:
        return parseColour(text);
    case KindText:
        return parseText(field, text);
    // KindEmpty, KindConstant and any kind without a parser end here.
    default:
        return refuse(QStringLiteral("Field %1 cannot be changed").arg(QLatin1String(field.name)));
    }
}
