#include "texture/PcxReader.h"

#include "texture/PictureLimit.h"

#include <QList>
#include <array>

namespace {

constexpr int PaletteBlock = 769;  // marker byte 12 and 256 RGB entries

uint32_t Le16(const QByteArray& b, int at) { return uchar(b[at]) | uint32_t(uchar(b[at + 1])) << 8; }

struct PcxLayout {
    int width = 0, height = 0, planes = 0, bytesPerLine = 0;
    bool rle = false;
};

// A scan line holds the width, padded to an even (some writers: a 4-byte)
// boundary; anything longer only inflates what the unpacking must produce.
bool LineFitsWidth(const PcxLayout& layout)
{
    return layout.bytesPerLine >= layout.width && layout.bytesPerLine <= (layout.width + 3) / 4 * 4;
}

qint64 UnpackedSize(const PcxLayout& layout) { return qint64(layout.planes) * layout.bytesPerLine * layout.height; }

bool ReadLayout(const QByteArray& bytes, PcxLayout& layout)
{
    if (bytes.size() < PcxReader::HeaderSize || uchar(bytes[0]) != 0x0A || uchar(bytes[3]) != 8)
        return false;
    const int encoding = uchar(bytes[2]);
    const int xmin = int(Le16(bytes, 4)), ymin = int(Le16(bytes, 6));
    const int xmax = int(Le16(bytes, 8)), ymax = int(Le16(bytes, 10));
    layout.planes = uchar(bytes[65]);
    layout.bytesPerLine = int(Le16(bytes, 66));
    layout.width = xmax - xmin + 1;
    layout.height = ymax - ymin + 1;
    layout.rle = encoding == 1;
    return (encoding == 0 || encoding == 1) && (layout.planes == 1 || layout.planes == 3)
        && PictureLimit::Fits(layout.width, layout.height) && LineFitsWidth(layout)
        && UnpackedSize(layout) <= PcxReader::MaxUnpackedBytes;
}

// The plane bytes of every scan line, one line after another. Empty when the
// file runs out first; RLE runs may cross line ends, as many writers produce them.
QByteArray Unpack(const QByteArray& bytes, qint64 from, qint64 to, qint64 needed, bool rle)
{
    if (!rle)
        return to - from >= needed ? bytes.mid(from, needed) : QByteArray();
    // Each input byte yields at most 63 output bytes: refuse before allocating.
    if ((to - from) * 63 < needed)
        return {};
    QByteArray out(needed, '\0');
    qint64 n = 0;
    for (qint64 at = from; n < needed;) {
        if (at >= to)
            return {};
        const uchar c = uchar(bytes[at++]);
        if ((c & 0xC0) != 0xC0) {
            out[n++] = char(c);
            continue;
        }
        if (at >= to)
            return {};
        const char value = bytes[at++];
        for (int run = c & 0x3F; run > 0 && n < needed; --run)
            out[n++] = value;
    }
    return out;
}

std::array<QRgb, 256> Palette(const QByteArray& bytes, bool present)
{
    std::array<QRgb, 256> palette{};
    const qint64 at = bytes.size() - 768;
    for (int i = 0; i < 256; ++i)
        palette[i] = present ? qRgb(uchar(bytes[at + 3 * i]), uchar(bytes[at + 3 * i + 1]), uchar(bytes[at + 3 * i + 2]))
                             : qRgb(i, i, i);
    return palette;
}

}  // namespace

bool PcxReader::CanRead(const QByteArray& bytes)
{
    PcxLayout layout;
    return ReadLayout(bytes, layout);
}

QImage PcxReader::Read(const QByteArray& bytes)
{
    PcxLayout layout;
    if (!ReadLayout(bytes, layout))
        return {};
    const bool paletted = layout.planes == 1;
    const bool hasPalette = paletted && bytes.size() >= HeaderSize + PaletteBlock
        && uchar(bytes[bytes.size() - PaletteBlock]) == 12;
    const qint64 end = hasPalette ? bytes.size() - PaletteBlock : bytes.size();
    const qint64 lineBytes = qint64(layout.planes) * layout.bytesPerLine;
    const QByteArray data = Unpack(bytes, HeaderSize, end, UnpackedSize(layout), layout.rle);
    if (data.isEmpty())
        return {};

    QImage image = PictureLimit::Allocate(layout.width, layout.height);
    if (image.isNull())
        return {};
    const auto palette = Palette(bytes, hasPalette);
    const auto* src = reinterpret_cast<const uchar*>(data.constData());
    for (int y = 0; y < layout.height; ++y) {
        const uchar* line = src + y * lineBytes;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < layout.width; ++x) {
            if (paletted) {
                out[x] = palette[line[x]];
                continue;
            }
            const uchar* p = line + x;
            const int bpl = layout.bytesPerLine;
            out[x] = qRgb(p[0], p[bpl], p[2 * bpl]);
        }
    }
    return image;
}
