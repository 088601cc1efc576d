/*
 * Converts text and colour elements to plain strings and back, and writes and reads a JSON map
 * from slot index to string. TextOf accepts a text element only when TextElement rebuilds it byte
 * for byte. ColourOf accepts only an element of exactly the minimum size whose first four bytes
 * are zero. Write and Read use ThemeNames to turn slot indices into keys and back.
 */
#include "theme/SlotListJson.h"
#include "theme/ThemeJson.h"
#include "theme/ThemeNames.h"
#include "db/ByteBuffer.h"
#include "text/TextColourRecord.h"
#include "text/TextRecord.h"

std::optional<QString> SlotListJson::TextOf(const QByteArray& element) {
    const ByteBuffer b(element);
    QString text;
    // Reads UTF-16 units from TextOffset until a zero unit or the end of the element.
    for (qint64 at = TextRecord::TextOffset; b.has(at, 2) && b.u16(at); at += 2)
        text.append(QChar(char16_t(b.u16(at))));
    // Trailing bytes, a different size or anything else TextElement would not write makes the
    // element fail here, so it stays as bytes.
    if (TextElement(text) != element)
        return std::nullopt;
    return text;
}

QByteArray SlotListJson::TextElement(const QString& text) {
    // The buffer starts as zeros, so every byte the loop below does not set stays zero.
    ByteBuffer b(QByteArray(TextRecord::RecordSize(text.size()), '\0'));
    for (qsizetype i = 0; i < text.size(); ++i)
        b.setU16(TextRecord::TextOffset + 2 * i, text.at(i).unicode());
    return b.bytes();
}

std::optional<QString> SlotListJson::ColourOf(const QByteArray& element) {
    const ByteBuffer b(element);
    // Any other size, or a non-zero first word, means the colour string could not rebuild the
    // element.
    if (element.size() != TextColourRecord::MinimumSize || b.u32(0) != 0)
        return std::nullopt;
    return ThemeJson::Colour(b.u32(TextColourRecord::ColourOffset));
}

std::optional<QByteArray> SlotListJson::ColourElement(const QString& colour) {
    const std::optional<uint32_t> rgba = ThemeJson::ParseColour(colour);
    if (!rgba)
        return std::nullopt;
    ByteBuffer b(QByteArray(TextColourRecord::MinimumSize, '\0'));
    b.setU32(TextColourRecord::ColourOffset, *rgba);
    return b.bytes();
}

QByteArray SlotListJson::Write(const QMap<int, QString>& values) {
    QByteArray out = "{";
    bool first = true;
    for (auto it = values.begin(); it != values.end(); ++it, first = false)
        out += (first ? "\n  " : ",\n  ") + ThemeJson::Quote(ThemeNames::Slot(it.key())) + ": " +
               ThemeJson::Quote(it.value());
    // An empty map is written as "{}" on one line.
    out += first ? "}\n" : "\n}\n";
    return out;
}

std::optional<QMap<int, QString>> SlotListJson::Read(const QString& path, const QByteArray& text,
                                                     QString& error) {
    const std::optional<QJsonObject> json = ThemeJson::Parse(path, text, error);
    if (!json)
        return std::nullopt;
    QMap<int, QString> values;
    for (auto it = json->begin(); it != json->end(); ++it) {
        const std::optional<int> slot = ThemeNames::ParseSlot(it.key());
        // Each key must parse as a slot index and each value must be a string. The first entry
        // that breaks either rule fails the whole file.
        if (!slot || !it.value().isString()) {
            error = ThemeJson::ErrorAt(
                path, text, it.key(),
                QStringLiteral("each entry must be a slot index of four upper-case hexadecimal "
                               "digits with a text"));
            return std::nullopt;
        }
        // The element ends at the first NUL: what follows would be lost unseen.
        if (it.value().toString().contains(QChar(0))) {
            error = ThemeJson::ErrorAt(
                path, text, it.key(),
                QStringLiteral("entry %1 holds a NUL character, which no text can").arg(it.key()));
            return std::nullopt;
        }
        // QMap::insert replaces any earlier value for the same slot.
        values.insert(*slot, it.value().toString());
    }
    return values;
}
