/*
 * Reads and writes the four colour bytes at offset 4 of a TXCO record and gives the text and sort
 * key the colour list shows; an invalid QColor means no colour throughout.
 */
#include "text/TextColourRecord.h"
#include "catalog/FieldValue.h"
#include "db/ByteBuffer.h"

QColor TextColourRecord::ReadColour(const QByteArray& record) {
    const ByteBuffer buffer(record);
    if (!buffer.has(ColourOffset, 4))
        return {};
    // Stored like every colour field of the widget records.
    const uint32_t rgba = buffer.u32(ColourOffset);
    // The word's bytes go in from high to low: red, green, blue, alpha.
    return FieldValue::DecodeColour(uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8),
                                    uint8_t(rgba));
}

bool TextColourRecord::WriteColour(QByteArray& record, const QColor& colour) {
    ByteBuffer buffer(record);
    if (!buffer.has(ColourOffset, 4))
        return false;
    const uint32_t rgba = colour.isValid() ? uint32_t(colour.red()) << 24 | uint32_t(colour.green()) << 16 |
                                                 uint32_t(colour.blue()) << 8 | 0xFF
                                           : 0;
    buffer.setU32(ColourOffset, rgba);
    record = buffer.bytes();
    return true;
}

QString TextColourRecord::ColourText(const QColor& colour) {
    if (!colour.isValid())
        return QString();
    return QString::asprintf("#%02X%02X%02X", colour.red(), colour.green(), colour.blue());
}

quint32 TextColourRecord::ColourValue(const QColor& colour) {
    // QColor::rgb sets alpha 0xFF in the top byte, so every valid colour sorts above no colour
    // (0).
    return colour.isValid() ? colour.rgb() : 0;
}
