#include "texture/PcxReader.h"

#include "texture/PictureLimit.h"

#include <QList>
#include <array>

namespace {

constexpr int PaletteBlock = 769;   // marker byte 12 and 256 RGB entries
constexpr int HeaderPaletteAt = 16; // 16 RGB entries for pictures of up to 16 colours

uint32_t Le16(const QByteArray& b, int at) {
    return uchar(b[at]) | uint32_t(uchar(b[at + 1])) << 8;
}

struct PcxLayout {
    int width = 0, height = 0, bitsPerPixel = 0, planes = 0, bytesPerLine = 0;
    bool rle = false;

    // 8-bit paletted, RGB or RGBA planes; 1, 2 or 4 bits packed in one plane;
    // or one bit in each of up to four planes (2 to 16 colours, EGA style).
    bool known() const {
        if (bitsPerPixel == 8)
            return planes == 1 || planes == 3 || planes == 4;
        if (bitsPerPixel == 1)
            return planes >= 1 && planes <= 4;
        return (bitsPerPixel == 2 || bitsPerPixel == 4) && planes == 1;
    }
    // Bytes a plane's line needs for the width.
    qint64 neededPerLine() const { return (qint64(width) * bitsPerPixel + 7) / 8; }
    int colourBits() const { return bitsPerPixel * planes; }
};

// A scan line holds the width, padded to an even (some writers: a 4-byte)
// boundary; anything longer only inflates what the unpacking must produce.
bool LineFitsWidth(const PcxLayout& layout) {
    const qint64 needed = layout.neededPerLine();
    return layout.bytesPerLine >= needed && layout.bytesPerLine <= (needed + 3) / 4 * 4;
}

qint64 UnpackedSize(const PcxLayout& layout) {
    return qint64(layout.planes) * layout.bytesPerLine * layout.height;
}

bool ReadLayout(const QByteArray& bytes, PcxLayout& layout) {
    if (bytes.size() < PcxReader::HeaderSize || uchar(bytes[0]) != 0x0A)
        return false;
    const int encoding = uchar(bytes[2]);
    const int xmin = int(Le16(bytes, 4)), ymin = int(Le16(bytes, 6));
    const int xmax = int(Le16(bytes, 8)), ymax = int(Le16(bytes, 10));
    layout.bitsPerPixel = uchar(bytes[3]);
    layout.planes = uchar(bytes[65]);
    layout.bytesPerLine = int(Le16(bytes, 66));
    layout.width = xmax - xmin + 1;
    layout.height = ymax - ymin + 1;
    layout.rle = encoding == 1;
    return (encoding == 0 || encoding == 1) && layout.known() &&
           PictureLimit::Fits(layout.width, layout.height) && LineFitsWidth(layout) &&
           UnpackedSize(layout) <= PcxReader::MaxUnpackedBytes;
}

// The plane bytes of every scan line, one line after another. Empty when the
// file runs out first; RLE runs may cross line ends, as many writers produce them.
QByteArray Unpack(const QByteArray& bytes, qint64 from, qint64 to, qint64 needed, bool rle) {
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

std::array<QRgb, 256> Palette(const QByteArray& bytes, bool present) {
    std::array<QRgb, 256> palette{};
    const qint64 at = bytes.size() - 768;
    for (int i = 0; i < 256; ++i)
        palette[i] = present ? qRgb(uchar(bytes[at + 3 * i]), uchar(bytes[at + 3 * i + 1]),
                                    uchar(bytes[at + 3 * i + 2]))
                             : qRgb(i, i, i);
    return palette;
}

// The colours of a picture of up to 16: the header's 16 entries, or, when a
// writer left them all zero, black and white (two colours) or the standard
// 16 EGA colours.
std::array<QRgb, 16> SmallPalette(const QByteArray& bytes, int colourBits) {
    static constexpr std::array<QRgb, 16> Ega = {
        0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
        0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF};
    std::array<QRgb, 16> palette{};
    bool blank = true;
    for (int i = 0; i < 16; ++i) {
        const int at = HeaderPaletteAt + 3 * i;
        palette[i] = qRgb(uchar(bytes[at]), uchar(bytes[at + 1]), uchar(bytes[at + 2]));
        blank = blank && palette[i] == qRgb(0, 0, 0);
    }
    if (!blank)
        return palette;
    if (colourBits == 1)
        return {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    return Ega;
}

// The colour index of pixel x: packed bits in one plane, or one bit per plane.
int SmallIndex(const uchar* line, const PcxLayout& layout, int x) {
    if (layout.planes == 1) {
        const int bit = x * layout.bitsPerPixel;
        const int shift = 8 - layout.bitsPerPixel - bit % 8;
        return (line[bit / 8] >> shift) & ((1 << layout.bitsPerPixel) - 1);
    }
    int index = 0;
    for (int p = 0; p < layout.planes; ++p)
        index |= ((line[p * layout.bytesPerLine + x / 8] >> (7 - x % 8)) & 1) << p;
    return index;
}

void DecodeLine(const uchar* line, const PcxLayout& layout, const std::array<QRgb, 256>& palette,
                const std::array<QRgb, 16>& small, QRgb* out) {
    const int bpl = layout.bytesPerLine;
    for (int x = 0; x < layout.width; ++x) {
        const uchar* p = line + x;
        if (layout.bitsPerPixel != 8)
            out[x] = small[SmallIndex(line, layout, x)];
        else if (layout.planes == 1)
            out[x] = palette[line[x]];
        else if (layout.planes == 3)
            out[x] = qRgb(p[0], p[bpl], p[2 * bpl]);
        else // the fourth plane is straight alpha
            out[x] = qPremultiply(qRgba(p[0], p[bpl], p[2 * bpl], p[3 * bpl]));
    }
}

} // namespace

bool PcxReader::CanRead(const QByteArray& bytes) {
    PcxLayout layout;
    return ReadLayout(bytes, layout);
}

QImage PcxReader::Read(const QByteArray& bytes) {
    PcxLayout layout;
    if (!ReadLayout(bytes, layout))
        return {};
    const bool paletted = layout.bitsPerPixel == 8 && layout.planes == 1;
    const bool hasPalette = paletted && bytes.size() >= HeaderSize + PaletteBlock &&
                            uchar(bytes[bytes.size() - PaletteBlock]) == 12;
    const qint64 end = hasPalette ? bytes.size() - PaletteBlock : bytes.size();
    const qint64 lineBytes = qint64(layout.planes) * layout.bytesPerLine;
    const QByteArray data = Unpack(bytes, HeaderSize, end, UnpackedSize(layout), layout.rle);
    if (data.isEmpty())
        return {};

    QImage image = PictureLimit::Allocate(layout.width, layout.height);
    if (image.isNull())
        return {};
    const auto palette = Palette(bytes, hasPalette);
    const auto small = SmallPalette(bytes, layout.colourBits());
    const auto* src = reinterpret_cast<const uchar*>(data.constData());
    for (int y = 0; y < layout.height; ++y)
        DecodeLine(src + y * lineBytes, layout, palette, small, reinterpret_cast<QRgb*>(image.scanLine(y)));
    return image;
}
