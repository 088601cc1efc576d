/*
 * Decodes TXUR element data into ARGB32 pictures. DecodeStraight checks the size, allocates a
 * transparent picture and dispatches on the type to the BGRA, block or palette decoder. Each
 * decoder reads through a DataView, which gives 0 for any byte outside the data present, and
 * writes through a PixelSink, which drops pixels outside the picture. Decoding therefore stops or
 * reads zeros instead of overrunning. DecodeTexture then premultiplies the straight result.
 */
#include "texture/TextureDecoder.h"

#include "texture/PictureLimit.h"

#include <QtGlobal>
#include <array>

namespace {

struct Pixel {
    int r = 0, g = 0, b = 0, a = 0;
};

// The texture data that is actually present, clipped to the declared size.
class DataView {
  public:
    // m_data points just past the header, or at the end of an element shorter than the header.
    // m_size is the smaller of the bytes actually following the header and the declared size, and
    // is never negative. For example, 8 bytes after the header with 100 declared gives m_size 8.
    DataView(const QByteArray& element, uint32_t declared)
        : m_data(reinterpret_cast<const uchar*>(element.constData()) +
                 qMin<qsizetype>(element.size(), TxurHeader::Size)),
          m_size(qMin<qint64>(qMax<qint64>(element.size() - TxurHeader::Size, 0), declared)) {}
    bool has(qint64 offset, qint64 length) const {
        return offset >= 0 && length >= 0 && offset + length <= m_size;
    }
    // A read out of range gives 0 rather than failing, so a multi-byte read at the end of the data
    // gets zero high bytes. The decoders call has() for a whole block, pixel or index before
    // reading it.
    int u8(qint64 offset) const { return has(offset, 1) ? m_data[offset] : 0; }
    uint32_t le16(qint64 offset) const { return uint32_t(u8(offset)) | uint32_t(u8(offset + 1)) << 8; }
    uint32_t le32(qint64 offset) const { return le16(offset) | le16(offset + 2) << 16; }
    // 48 bits hold the sixteen 3-bit codes of a DXT5 alpha block.
    uint64_t le48(qint64 offset) const { return uint64_t(le32(offset)) | uint64_t(le16(offset + 4)) << 32; }

  private:
    const uchar* m_data;
    qint64 m_size;
};

// Straight-colour pixel buffer the decoders fill; pixels outside are ignored.
// The picture's geometry is taken once: asking the picture per pixel costs
// more than the decoding itself.
class PixelSink {
  public:
    explicit PixelSink(QImage& image)
        : m_bits(image.bits()), m_stride(image.bytesPerLine()), m_width(image.width()),
          m_height(image.height()) {}
    void set(int x, int y, const Pixel& p) {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return;
        // Rows may be padded, so the row start comes from bytesPerLine rather than width * 4.
        auto* line = reinterpret_cast<QRgb*>(m_bits + qsizetype(y) * m_stride);
        line[x] = qRgba(p.r, p.g, p.b, p.a);
    }

  private:
    uchar* m_bits;
    qsizetype m_stride;
    int m_width;
    int m_height;
};

// The standard S3TC expansion: the top bits are repeated into the low ones,
// so 31 and 63 reach 255 as every other reader and the head unit's GPU show
// them. Truncating the result gives the stored bits back, which keeps an
// exported picture storing again to the same bytes.
int Expand5(uint32_t c) {
    // For example, 31 (11111b) gives 248 | 7 = 255, and 16 gives 128 | 4 = 132; 132 shifted right
    // by 3 is 16 again.
    return int(c << 3 | c >> 2);
}
int Expand6(uint32_t c) {
    return int(c << 2 | c >> 4);
}

Pixel Expand565(uint32_t c) {
    // Red is in the top 5 bits, green in the middle 6 and blue in the low 5; the decoded colour is
    // opaque.
    return {Expand5(c >> 11), Expand6((c >> 5) & 63), Expand5(c & 31), 255};
}

// A weighted average with integer truncation. Alpha is set opaque here, and DXT2 and DXT5
// overwrite it afterwards.
Pixel Mix(const Pixel& a, int wa, const Pixel& b, int wb) {
    const int n = wa + wb;
    return {(wa * a.r + wb * b.r) / n, (wa * a.g + wb * b.g) / n, (wa * a.b + wb * b.b) / n, 255};
}

std::array<Pixel, 4> ColourPalette(uint32_t c0, uint32_t c1, bool alwaysFourColours) {
    const Pixel p0 = Expand565(c0), p1 = Expand565(c1);
    // In DXT1 with c0 <= c1 the block has three colours, and index 3 is Pixel{}: black with alpha
    // 0. The alpha block types always use four colours.
    if (alwaysFourColours || c0 > c1)
        return {p0, p1, Mix(p0, 2, p1, 1), Mix(p0, 1, p1, 2)};
    return {p0, p1, Mix(p0, 1, p1, 1), Pixel{}};
}

std::array<int, 8> AlphaPalette(int a0, int a1) {
    if (a0 > a1)
        return {a0,
                a1,
                (6 * a0 + a1) / 7,
                (5 * a0 + 2 * a1) / 7,
                (4 * a0 + 3 * a1) / 7,
                (3 * a0 + 4 * a1) / 7,
                (2 * a0 + 5 * a1) / 7,
                (a0 + 6 * a1) / 7};
    // When a0 <= a1 the block uses six interpolated steps, with codes 6 and 7 fixed at 0 and 255.
    return {a0, a1, (4 * a0 + a1) / 5, (3 * a0 + 2 * a1) / 5, (2 * a0 + 3 * a1) / 5, (a0 + 4 * a1) / 5,
            0,  255};
}

// 16 alpha values of one block; all 255 for DXT1.
using BlockAlpha = std::array<int, 16>;

BlockAlpha Dxt2Alpha(const DataView& data, qint64 at) {
    BlockAlpha alpha{};
    for (int k = 0; k < 16; ++k) {
        // Each byte holds two 4-bit alphas, low nibble first.
        const int byte = data.u8(at + k / 2);
        // Times 17 spreads 0..15 evenly over 0..255, so 15 is opaque.
        alpha[k] = ((k % 2 == 0) ? (byte & 15) : (byte >> 4)) * 17;
    }
    return alpha;
}

BlockAlpha Dxt5Alpha(const DataView& data, qint64 at) {
    const auto palette = AlphaPalette(data.u8(at), data.u8(at + 1));
    const uint64_t bits = data.le48(at + 2);
    BlockAlpha alpha{};
    for (int k = 0; k < 16; ++k)
        alpha[k] = palette[(bits >> (3 * k)) & 7];
    return alpha;
}

void DecodeBlocks(uint32_t type, const DataView& data, int width, int height, PixelSink& out) {
    const bool dxt1 = type == TextureDxt1A || type == TextureDxt1B;
    // A DXT1 block is 8 colour bytes; DXT2 and DXT5 put 8 alpha bytes before the same 8 colour
    // bytes.
    const int blockBytes = dxt1 ? 8 : 16;
    const int colourAt = dxt1 ? 0 : 8;
    // Partial blocks count: a width of 10 needs 3 blocks, and PixelSink drops the two columns past
    // the edge.
    const int blocksX = (width + 3) / 4, blocksY = (height + 3) / 4;
    qint64 at = 0;
    for (int by = 0; by < blocksY; ++by) {
        for (int bx = 0; bx < blocksX; ++bx, at += blockBytes) {
            if (!data.has(at, blockBytes))
                return; // the rest of the picture stays transparent
            BlockAlpha alpha;
            alpha.fill(255);
            if (type == TextureDxt2)
                alpha = Dxt2Alpha(data, at);
            else if (type == TextureDxt5)
                alpha = Dxt5Alpha(data, at);
            // Passing !dxt1 forces four-colour mode for the block types that carry alpha.
            const auto colours = ColourPalette(data.le16(at + colourAt), data.le16(at + colourAt + 2), !dxt1);
            const uint32_t indices = data.le32(at + colourAt + 4);
            for (int k = 0; k < 16; ++k) {
                // Each pixel has a 2-bit index, pixel k at bits 2k, with k running row by row
                // across the 4x4 block.
                Pixel p = colours[(indices >> (2 * k)) & 3];
                // Only DXT1 keeps the palette's alpha, which is 0 for the transparent entry.
                if (!dxt1)
                    p.a = alpha[k];
                out.set(bx * 4 + k % 4, by * 4 + k / 4, p);
            }
        }
    }
}

void DecodeBgra(const DataView& data, int width, int height, PixelSink& out) {
    qint64 at = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, at += 4) {
            if (!data.has(at, 4))
                return;
            // Pixels are stored in B, G, R, A byte order.
            out.set(x, y, {data.u8(at + 2), data.u8(at + 1), data.u8(at), data.u8(at + 3)});
        }
}

void DecodePalette(int entrySize, const DataView& data, int width, int height, PixelSink& out) {
    // A 256-entry palette of R, G, B (and A) comes before the indices; with 4-byte entries the
    // first index is at byte 1024.
    const qint64 indicesAt = 256 * entrySize;
    qint64 at = indicesAt;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, ++at) {
            if (!data.has(at, 1))
                return;
            // The index bytes follow the whole palette, so whenever an index can be read, every
            // entry it can name is present.
            const qint64 entry = qint64(data.u8(at)) * entrySize;
            const int alpha = entrySize == 4 ? data.u8(entry + 3) : 255;
            out.set(x, y, {data.u8(entry), data.u8(entry + 1), data.u8(entry + 2), alpha});
        }
}

} // namespace

QImage TextureDecoder::DecodeTexture(const QByteArray& element) {
    const auto header = TxurHeader::FromElement(element);
    return header ? DecodeTexture(*header, element) : QImage();
}

QImage TextureDecoder::DecodeTexture(const TxurHeader& header, const QByteArray& element) {
    QImage picture = DecodeStraight(header, element);
    // Premultiplied in place: a texture may be 8192 a side, and a second
    // picture of that size is not needed.
    picture.convertTo(QImage::Format_ARGB32_Premultiplied);
    return picture;
}

QImage TextureDecoder::DecodeStraight(const QByteArray& element) {
    const auto header = TxurHeader::FromElement(element);
    return header ? DecodeStraight(*header, element) : QImage();
}

QImage TextureDecoder::DecodeStraight(const TxurHeader& header, const QByteArray& element) {
    const int width = header.width, height = header.height;
    if (!PictureLimit::Fits(width, height))
        return {};
    QImage straight(width, height, QImage::Format_ARGB32);
    // QImage gives a null picture when the allocation fails; that is returned as empty rather than
    // written into.
    if (straight.isNull())
        return {};
    // The picture starts fully transparent, so any pixel the data does not reach stays
    // transparent.
    straight.fill(0);
    const DataView data(element, header.dataSize);
    PixelSink out(straight);
    if (header.type == TextureBmp32)
        DecodeBgra(data, width, height, out);
    else if (TextureTypes::IsBlockType(header.type))
        DecodeBlocks(header.type, data, width, height, out);
    else if (header.type == TextureBmp8_3)
        DecodePalette(3, data, width, height, out);
    else if (header.type == TextureBmp8_4)
        DecodePalette(4, data, width, height, out);
    // Unknown types stay transparent.
    return straight;
}
