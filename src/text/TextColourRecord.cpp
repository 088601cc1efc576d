#include "text/TextColourRecord.h"
#include "db/ByteBuffer.h"

namespace {
int unpremultiply(int component, int alpha) { return (component * (65536 / alpha)) / 256 & 0xFF; }
}  // namespace

QColor TextColourRecord::ReadColour(const QByteArray& record) {
    const ByteBuffer buffer(record);
    if (!buffer.has(ColourOffset, 4))
        return {};
    const uint32_t rgba = buffer.u32(ColourOffset);
    const int red = int(rgba >> 24);
    const int green = int(rgba >> 16 & 0xFF);
    const int blue = int(rgba >> 8 & 0xFF);
    const int alpha = int(rgba & 0xFF);
    if (alpha == 0)
        return {};
    if (alpha == 255)
        return QColor(red, green, blue);
    return QColor(unpremultiply(red, alpha), unpremultiply(green, alpha), unpremultiply(blue, alpha));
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

quint32 TextColourRecord::ColourValue(const QColor& colour) { return colour.isValid() ? colour.rgb() : 0; }
