/*
 * Converts between a field's bytes inside an element and the cell the editor shows. Decode and
 * Store choose their handling by the field's value kind, and both check with Fits that the field
 * lies inside the element before they read or write. Integers are printed with the field's format
 * only when FormatScanner accepts it as an integer conversion. Store reads them back through
 * ScanCell with the same format, so a cell's text round-trips. Colours pass through DecodeColour
 * and texts are Latin-1 cut at the first zero byte.
 */
#include "catalog/FieldValue.h"
#include "catalog/FormatScanner.h"
#include "db/ByteBuffer.h"

#include <QRegularExpression>

namespace {
bool isIntegerKind(FieldKind kind) {
    return kind == KindInteger || kind == KindImage;
}

bool validIntegerSize(int size) {
    return size == 1 || size == 2 || size == 4;
}

// Applies a "%s" or "%.Ns" format to a text; the only text format in use.
QString formatText(const char* format, const QString& text) {
    // Only "%s" and "%.Ns" match; any other format returns the text unchanged. With a precision
    // the text is cut to N characters, so "%.3s" turns "ABCDE" into "ABC".
    static const QRegularExpression pattern(QStringLiteral("^%(?:\\.(\\d+))?s$"));
    const QRegularExpressionMatch m = pattern.match(QLatin1String(format));
    if (!m.hasMatch())
        return text;
    return m.capturedLength(1) > 0 ? text.left(m.captured(1).toInt()) : text;
}

std::optional<int> readInteger(const FieldDesc& field, const ByteBuffer& element) {
    // A field running past the element yields nothing, which Decode shows as an empty cell.
    if (!element.has(field.offset, field.size))
        return std::nullopt;
    switch (field.size) {
    case 1:
        return element.u8(field.offset);
    case 2:
        return element.u16(field.offset);
    case 4:
        // Only the 4-byte read is signed: bytes FF FF FF FF give -1, while a 2-byte field of FF FF
        // gives 65535.
        return element.s32(field.offset);
    default:
        return std::nullopt;
    }
}

QString readText(const FieldDesc& field, const ByteBuffer& element) {
    QByteArray bytes = element.mid(field.offset, field.size);
    // Bytes after the first zero are dropped, so a stored "AB\0C" shows as "AB".
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromLatin1(bytes);
}
} // namespace

bool FieldValue::Fits(const FieldDesc& field, qsizetype elementSize) {
    switch (field.valueKind()) {
    case KindInteger:
    case KindImage:
    case KindText:
        // The sum is widened to qint64 so a large size cannot overflow int. For example, offset 8
        // and size 4 fit an element of exactly 12 bytes.
        return field.offset >= 0 && field.size > 0 && field.offset + qint64(field.size) <= elementSize;
    case KindColour:
        // A colour always reads four bytes, whatever the field's size says.
        return field.offset >= 0 && field.offset + 4 <= elementSize;
    default:
        return true; // reads no bytes
    }
}

QColor FieldValue::DecodeColour(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // An alpha of 0 gives an invalid colour, which ColourText shows as empty text and Store writes
    // back as zero.
    if (a == 0)
        return {};
    if (a == 255)
        return QColor(r, g, b);
    // Undo the premultiplication the head unit applies, the way it does:
    // the reciprocal of alpha first, in integers, then the product.
    const auto channel = [a](uint8_t c) { return int((c * (65536 / a)) >> 8) & 0xFF; };
    // Worked example with alpha 128: 65536/128 is 512, and a stored channel of 64 gives 64*512 =
    // 32768, shifted right by 8 to 128.
    return QColor(channel(r), channel(g), channel(b));
}

QString FieldValue::ColourText(const QColor& colour) {
    if (!colour.isValid())
        return {};
    return QString::asprintf("#%02X%02X%02X", colour.red(), colour.green(), colour.blue());
}

FieldCell FieldValue::Decode(const FieldDesc& field, const ByteBuffer& element) {
    switch (field.valueKind()) {
    case KindInteger:
    case KindImage: {
        const std::optional<int> value = readInteger(field, element);
        return value ? FromInteger(field, *value) : FieldCell{};
    }
    case KindColour: {
        if (!Fits(field, element.size()))
            return {};
        const int o = field.offset;
        return FromColour(
            DecodeColour(element.u8(o), element.u8(o + 1), element.u8(o + 2), element.u8(o + 3)));
    }
    case KindText:
        return FromText(formatText(field.format, readText(field, element)));
    case KindConstant:
        // A constant field reads no bytes; its size member is itself the value shown, printed
        // through the format.
        return FromInteger(field, field.size);
    default:
        return {};
    }
}

FieldCell FieldValue::FromInteger(const FieldDesc& field, int value) {
    // Only an integer conversion may receive an int; anything else shows it plainly.
    const char* format = FormatScanner::IsIntegerFormat(field.format) ? field.format : "%d";
    return FieldCell{QString::asprintf(format, value), {}};
}

FieldCell FieldValue::FromColour(const QColor& colour) {
    return FieldCell{ColourText(colour), colour};
}

FieldCell FieldValue::FromText(const QString& text) {
    return FieldCell{text, {}};
}

std::optional<int> FieldValue::ScanCell(const FieldDesc& field, const QString& text) {
    const std::optional<FormatScanner::Result> scanned = FormatScanner::ScanInt(field.format, text);
    if (!scanned)
        return std::nullopt;
    return scanned->value;
}

bool FieldValue::Store(const FieldDesc& field, const FieldCell& cell, ByteBuffer& element) {
    if (!Fits(field, element.size()))
        return false;
    const FieldKind kind = field.valueKind();
    if (isIntegerKind(kind)) {
        if (!validIntegerSize(field.size))
            return false;
        // Text that does not scan stores 0. The value is cut to the field's size, so -1 in a
        // 2-byte field is written as 0xFFFF.
        const uint32_t value = uint32_t(ScanCell(field, cell.text).value_or(0));
        if (field.size == 1)
            return element.setU8(field.offset, uint8_t(value));
        if (field.size == 2)
            return element.setU16(field.offset, uint16_t(value));
        return element.setU32(field.offset, value);
    }
    if (kind == KindColour) {
        const QColor& c = cell.colour;
        // A valid colour is always written with alpha 255, so a colour read with partial alpha is
        // stored back opaque. An invalid colour writes four zero bytes, which decode to invalid
        // again.
        const uint32_t rgba =
            c.isValid() ? uint32_t(c.red()) << 24 | uint32_t(c.green()) << 16 | uint32_t(c.blue()) << 8 | 0xFF
                        : 0;
        return element.setU32(field.offset, rgba);
    }
    if (kind == KindText) {
        // Shorter texts are padded with zero bytes so they read back unchanged.
        QByteArray bytes = cell.text.toLatin1().left(field.size);
        bytes.append(QByteArray(field.size - bytes.size(), '\0'));
        return element.write(field.offset, bytes);
    }
    // Constants and any other kinds hold no stored value, so nothing is written.
    return false;
}

qint64 FieldValue::ReadUnsigned(const FieldDesc& field, const ByteBuffer& element) {
    switch (field.size) {
    case 1:
        return element.u8(field.offset);
    case 2:
        return element.u16(field.offset);
    case 4:
        // Unlike readInteger, four bytes read unsigned here: FF FF FF FF gives 4294967295. That is
        // why the result is qint64 and -1 can mark an unusable size.
        return element.u32(field.offset);
    default:
        return -1;
    }
}
