/*
 * Derives an integer field's allowed range and display base from its size and printf format. Of
 * picks the bounds and base, Format and Text render them, and Refusal wraps Text in a user
 * sentence.
 */
#include "catalog/FieldRange.h"

#include <QByteArray>
#include <limits>

namespace {
bool isHexFormat(const char* format) {
    const QByteArray f(format ? format : "");
    // Only the first and last characters count: "%08X" and "%x" are hex, "%d" and "%.4s" are not.
    // A null format is read as empty, so it is not hex.
    return f.startsWith('%') && (f.endsWith('X') || f.endsWith('x'));
}
} // namespace

FieldRange FieldRange::Of(const FieldDesc& field) {
    // Any size other than 1 or 2 counts as 4, so unsignedMax is 0xFF, 0xFFFF or 0xFFFFFFFF.
    const int size = field.size == 1 || field.size == 2 ? field.size : 4;
    const qint64 unsignedMax = (qint64(1) << (8 * size)) - 1;
    if (isHexFormat(field.format))
        return FieldRange{0, unsignedMax, 16};
    // Decimal bounds are -128 to 255 for 1 byte and -32768 to 65535 for 2 bytes. 4 bytes stay
    // within int32, so 4294967295 is refused there.
    const qint64 signedMin = size == 4 ? std::numeric_limits<int32_t>::min() : -(qint64(1) << (8 * size - 1));
    const qint64 max = size == 4 ? std::numeric_limits<int32_t>::max() : unsignedMax;
    return FieldRange{signedMin, max, 10};
}

QString FieldRange::Format(qint64 value) const {
    if (base != 16)
        return QString::number(value);
    // Padding comes from max: a 2-byte hex field shows 31 as 0x001F.
    const int digits = int(QString::number(max, 16).size());
    return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(digits, u'0');
}

QString FieldRange::Text() const {
    const QString text = Format(min) + QStringLiteral(" to ") + Format(max);
    return base == 16 ? text + QStringLiteral(" (hexadecimal)") : text;
}

QString FieldRange::Refusal(const QString& typed, const QString& name) const {
    return QStringLiteral("%1 does not fit field %2, which holds %3.").arg(typed, name, Text());
}
