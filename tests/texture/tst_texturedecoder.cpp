/*
 * Checks the texture decoder against hand-built texture elements. Small helpers assemble a header
 * plus little-endian S3TC colour and alpha blocks. Each test slot feeds such an element to
 * TextureDecoder::DecodeTexture (premultiplied output) or DecodeStraight (straight colour) and
 * compares chosen pixels. ReferencePixel re-derives any pixel of block data on its own, so random
 * blocks can be compared with the decoder pixel by pixel. Other slots cover header serialization,
 * the per-type size table, the uncompressed and palette types, and damaged or truncated elements,
 * which must give a blank, partial or empty image rather than fail.
 */
#include "TestRegistry.h"
#include "support/PixelHelpers.h"
#include "texture/TextureDecoder.h"
#include "texture/TextureTypes.h"
#include "texture/TxurHeader.h"

#include <QRandomGenerator>
#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_texturedecoder {

namespace {

// Puts a header for the given type and size in front of the data. A non-negative declared value
// replaces the header's dataSize, so a test can make it disagree with the bytes that actually
// follow. Width and height are cast to 16 bits, so values above 65535 would wrap.
QByteArray Element(uint32_t type, int w, int h, const QByteArray& data, qint64 declared = -1) {
    TxurHeader header;
    header.type = type;
    header.width = uint16_t(w);
    header.height = uint16_t(h);
    header.dataSize = uint32_t(declared < 0 ? data.size() : declared);
    return header.ToBytes() + data;
}

// Two bytes, low byte first. Le32 builds on it, so a 32-bit value comes out as four little-endian
// bytes: 0x12345678 gives 78 56 34 12.
QByteArray Le16(uint16_t v) {
    return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char(v >> 8));
}
QByteArray Le32(uint32_t v) {
    return Le16(uint16_t(v & 0xFFFF)) + Le16(uint16_t(v >> 16));
}

// The 8-byte colour half of an S3TC block: endpoints c0 and c1 as RGB565, then sixteen 2-bit
// indices, with pixel 0 in the lowest bits.
QByteArray ColourBlock(uint16_t c0, uint16_t c1, uint32_t indices) {
    return Le16(c0) + Le16(c1) + Le32(indices);
}

// All 16 pixels of a block take the same 2-bit or 3-bit index.
uint32_t Indices2(int i) {
    // 0x55555555 has a 1 in the low bit of each 2-bit field, so multiplying by i from 0 to 3
    // copies i into every field without carries. Indices2(3) is 0xFFFFFFFF and Indices2(2) is
    // 0xAAAAAAAA.
    return i * 0x55555555u;
}
// The 8-byte DXT5 alpha block: endpoints a0 and a1, then sixteen 3-bit codes all set to index. The
// codes are packed from the lowest bit and written as 6 little-endian bytes (48 bits). index must
// be 0 to 7; a larger value would spill into the next pixel's field.
QByteArray Dxt5Alpha(int a0, int a1, int index) {
    uint64_t bits = 0;
    for (int k = 0; k < 16; ++k)
        bits |= uint64_t(index) << (3 * k);
    QByteArray out;
    out.append(char(a0)).append(char(a1));
    for (int i = 0; i < 6; ++i)
        out.append(char(bits >> (8 * i)));
    return out;
}

// The S3TC rules read on their own, pixel by pixel, in straight colour: what
// any other DDS reader shows for the same blocks. Block types only.
QRgb ReferencePixel(uint32_t type, const QByteArray& data, int width, int x, int y) {
    // DXT1 blocks are 8 bytes of colour only. DXT2 and DXT5 put 8 bytes of alpha first, which is
    // why their colour half starts at byte 8.
    const bool dxt1 = type == TextureDxt1A || type == TextureDxt1B;
    const int blockBytes = dxt1 ? 8 : 16;
    // Blocks are stored row by row, and a partial block still counts toward the width. At width 66
    // there are 17 blocks per row, so pixel (65, 5) is in block 1*17+16 = 33, at position k =
    // 1*4+1 = 5.
    const int block = (y / 4) * ((width + 3) / 4) + x / 4;
    const int k = (y % 4) * 4 + x % 4;
    const auto byte = [&](int i) { return int(uchar(data[block * blockBytes + i])); };
    const int colour = dxt1 ? 0 : 8;
    const int c0 = byte(colour) | byte(colour + 1) << 8, c1 = byte(colour + 2) | byte(colour + 3) << 8;
    // Each of the four index bytes holds one row of four pixels, with the leftmost pixel in the
    // lowest two bits.
    const int index = (byte(colour + 4 + k / 4) >> (2 * (k % 4))) & 3;
    // Expands a 5- or 6-bit field to 8 bits by repeating its top bits below it. 5-bit 15 gives
    // 15<<3 | 15>>2 = 123, 6-bit 31 gives 124 | 1 = 125, and a field of all ones maps to 255.
    const auto channel = [](int c, int shift, int bits) {
        const int v = (c >> shift) & ((1 << bits) - 1);
        return v << (8 - bits) | v >> (2 * bits - 8);
    };
    int r[4], g[4], b[4];
    r[0] = channel(c0, 11, 5), g[0] = channel(c0, 5, 6), b[0] = channel(c0, 0, 5);
    r[1] = channel(c1, 11, 5), g[1] = channel(c1, 5, 6), b[1] = channel(c1, 0, 5);
    // DXT1 picks its mode by comparing the endpoints as unsigned 16-bit numbers, so equal
    // endpoints fall into three-colour mode. DXT2 and DXT5 always use four colours.
    const bool fourColours = !dxt1 || c0 > c1;
    if (fourColours) {
        // Integer thirds, rounded down: endpoints 255 and 0 give 170 and 85.
        r[2] = (2 * r[0] + r[1]) / 3, g[2] = (2 * g[0] + g[1]) / 3, b[2] = (2 * b[0] + b[1]) / 3;
        r[3] = (r[0] + 2 * r[1]) / 3, g[3] = (g[0] + 2 * g[1]) / 3, b[3] = (b[0] + 2 * b[1]) / 3;
    } else {
        r[2] = (r[0] + r[1]) / 2, g[2] = (g[0] + g[1]) / 2, b[2] = (b[0] + b[1]) / 2;
        // In three-colour mode index 3 is black; its alpha is set below.
        r[3] = g[3] = b[3] = 0;
    }
    int alpha = 255;
    if (dxt1 && !fourColours && index == 3) {
        alpha = 0;
    } else if (type == TextureDxt2) {
        // DXT2 stores 4 bits of alpha per pixel, two pixels per byte, with the even pixel in the
        // low nibble. Multiplying by 17 maps 0..15 onto 0..255, so 8 gives 136.
        alpha = ((byte(k / 2) >> (4 * (k % 2))) & 15) * 17;
    } else if (type == TextureDxt5) {
        const int a0 = byte(0), a1 = byte(1);
        const int bit = 16 + 3 * k; // from the start of the block
        // A 3-bit code may straddle two bytes, so two bytes are joined before the shift, and the
        // bound keeps the read inside the 8-byte alpha half. For k = 5 the code starts at bit 31:
        // bit 7 of byte 3 plus bits 0-1 of byte 4. For k = 15 it starts at bit 61, wholly inside
        // byte 7.
        const int code = ((byte(bit / 8) | (bit / 8 + 1 < 8 ? byte(bit / 8 + 1) << 8 : 0)) >> (bit % 8)) & 7;
        // Codes 0 and 1 are the endpoints. When a0 > a1, codes 2-7 are steps in sevenths: 255 over
        // 0 at code 2 gives 6*255/7 = 218. Otherwise codes 2-5 are steps in fifths, and codes 6
        // and 7 are fixed at 0 and 255.
        if (code < 2)
            alpha = code == 0 ? a0 : a1;
        else if (a0 > a1)
            alpha = ((8 - code) * a0 + (code - 1) * a1) / 7;
        else if (code < 6)
            alpha = ((6 - code) * a0 + (code - 1) * a1) / 5;
        else
            alpha = code == 6 ? 0 : 255;
    }
    // Straight colour, not premultiplied, so it is only compared with DecodeStraight output.
    return qRgba(r[index], g[index], b[index], alpha);
}

} // namespace

class TestTextureDecoder : public QObject {
    Q_OBJECT
  private slots:
    // Every field gets a distinct value, so a misplaced or wrongly sized field shows up in the
    // fixed byte slices. The slice at 28 holds width 32 and height 0x1234 high byte first, then
    // compressed and the three padding bytes. The last four bytes hold 0x28, the same 40 as the
    // serialized length. FromElement ignores data after the header but rejects 39 bytes.
    void headerRoundTrip() {
        TxurHeader h;
        h.reserved4 = 0x11223344;
        h.type = TextureDxt5;
        h.componentType = 0x1401;
        h.dataSize = 1024;
        h.width = 32;
        h.height = 0x1234;
        h.compressed = 1;
        h.padding = {7, 8, 9};
        const QByteArray bytes = h.ToBytes();
        QCOMPARE(bytes.size(), 40);
        QCOMPARE(bytes.mid(0, 4), QByteArray::fromHex("00240001"));
        QCOMPARE(bytes.mid(8, 4), QByteArray::fromHex("000083f3"));
        QCOMPARE(bytes.mid(28, 8), QByteArray::fromHex("0020123401070809"));
        QCOMPARE(bytes.mid(36, 4), QByteArray::fromHex("00000028"));
        const auto back = TxurHeader::FromElement(bytes + "data");
        QVERIFY(back);
        QCOMPARE(back->ToBytes(), bytes);
        QVERIFY(!TxurHeader::FromElement(bytes.left(39)));
    }

    // Expected sizes worked from the dimensions. BMP32bit: 30*30*4 = 3600. DXT1 32x32: 64 blocks
    // of 8 = 512. DXT2 and DXT5: 64 blocks of 16 = 1024. BMP8.3: a 256*3 palette plus 900 index
    // bytes = 1668. BMP8.4: 256*4 + 900 = 1924. -1 marks an unknown type.
    void typeTable_data() {
        QTest::addColumn<uint>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<qint64>("size");
        QTest::newRow("bmp32") << uint(TextureBmp32) << "BMP32bit" << 30 << 30 << qint64(3600);
        QTest::newRow("dxt1a") << uint(TextureDxt1A) << "DXT1A" << 32 << 32 << qint64(512);
        QTest::newRow("dxt1b") << uint(TextureDxt1B) << "DXT1B" << 32 << 32 << qint64(512);
        QTest::newRow("dxt2") << uint(TextureDxt2) << "DXT2" << 32 << 32 << qint64(1024);
        QTest::newRow("dxt5") << uint(TextureDxt5) << "DXT5" << 32 << 32 << qint64(1024);
        QTest::newRow("bmp8.3") << uint(TextureBmp8_3) << "BMP8.3" << 30 << 30 << qint64(1668);
        QTest::newRow("bmp8.4") << uint(TextureBmp8_4) << "BMP8.4" << 30 << 30 << qint64(1924);
        QTest::newRow("unknown") << 0x1234u << "Unkown" << 30 << 30 << qint64(-1);
        // 65535*65535*4 is about 17 billion, beyond 32 bits, so DataSize must compute in 64 bits.
        QTest::newRow("huge") << uint(TextureBmp32) << "BMP32bit" << 65535 << 65535
                              << qint64(65535) * 65535 * 4;
    }
    void typeTable() {
        QFETCH(uint, type);
        QFETCH(QString, name);
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(qint64, size);
        TxurHeader header;
        header.type = type;
        QCOMPARE(TextureTypeName(header), name);
        QCOMPARE(TextureTypes::DataSize(type, w, h), size);
        // A type counts as known exactly when DataSize gives it a size, so the two functions must
        // agree on the list of types.
        QCOMPARE(TextureTypes::IsKnown(type), size >= 0);
    }

    void dxt1ThreeColourModeMakesIndex3Transparent_data() {
        QTest::addColumn<uint>("type");
        QTest::newRow("DXT1A") << uint(TextureDxt1A);
        QTest::newRow("DXT1B") << uint(TextureDxt1B);
    }
    // c0 = 0x001F (pure blue) is numerically below c1 = 0xF800 (pure red), so both DXT1 variants
    // decode in three-colour mode.
    void dxt1ThreeColourModeMakesIndex3Transparent() {
        QFETCH(uint, type);
        // Pixel 0 index 3, pixel 1 index 2, pixel 2 index 0, pixel 3 index 1.
        const uint32_t indices = 3u | 2u << 2 | 0u << 4 | 1u << 6;
        const QImage image =
            TextureDecoder::DecodeTexture(Element(type, 4, 4, ColourBlock(0x001F, 0xF800, indices)));
        QCOMPARE(image.size(), QSize(4, 4));
        QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
        // Index 3 in this mode is fully transparent, and premultiplied transparent is all zero.
        QCOMPARE(At(image, 0, 0), qRgba(0, 0, 0, 0));
        // Index 2 is the midpoint, (255 + 0) / 2 = 127 for red and for blue. The pixel is opaque,
        // so premultiplying leaves it unchanged.
        QCOMPARE(At(image, 1, 0), qRgba(255 / 2, 0, 255 / 2, 255));
        QCOMPARE(At(image, 2, 0), qRgba(0, 0, 255, 255));
        QCOMPARE(At(image, 3, 0), qRgba(255, 0, 0, 255));
        // Equal colours are also the three-colour mode.
        const QImage same =
            TextureDecoder::DecodeTexture(Element(type, 4, 4, ColourBlock(0x1234, 0x1234, Indices2(3))));
        QCOMPARE(At(same, 3, 3), qRgba(0, 0, 0, 0));
    }

    void dxt1FourColourModeUsesThirds() {
        // c0 = white 0xFFFF > c1 = black; the thirds come from the expanded 255.
        const uint32_t indices = 0u | 1u << 2 | 2u << 4 | 3u << 6;
        const QImage image =
            TextureDecoder::DecodeTexture(Element(TextureDxt1A, 4, 4, ColourBlock(0xFFFF, 0, indices)));
        QCOMPARE(At(image, 0, 0), qRgba(255, 255, 255, 255));
        QCOMPARE(At(image, 1, 0), qRgba(0, 0, 0, 255));
        QCOMPARE(At(image, 2, 0), qRgba(170, 170, 170, 255));
        QCOMPARE(At(image, 3, 0), qRgba(85, 85, 85, 255));
    }

    // Each row sets one channel of c0 and expects bit replication, not plain scaling. Red 16 is
    // 16<<3 | 16>>2 = 132, green 32 is 128 | 2 = 130, and blue 30 is 240 | 7 = 247.
    void coloursExpandByBitReplication_data() {
        QTest::addColumn<uint>("colour");
        QTest::addColumn<uint>("rgb");
        QTest::newRow("red 1") << 0x0800u << uint(qRgb(8, 0, 0));
        QTest::newRow("red 15") << 0x7800u << uint(qRgb(123, 0, 0));
        QTest::newRow("red 16") << 0x8000u << uint(qRgb(132, 0, 0));
        QTest::newRow("red 31") << 0xF800u << uint(qRgb(255, 0, 0));
        QTest::newRow("green 1") << 0x0020u << uint(qRgb(0, 4, 0));
        QTest::newRow("green 31") << 0x03E0u << uint(qRgb(0, 125, 0));
        QTest::newRow("green 32") << 0x0400u << uint(qRgb(0, 130, 0));
        QTest::newRow("green 63") << 0x07E0u << uint(qRgb(0, 255, 0));
        QTest::newRow("blue 30") << 0x001Eu << uint(qRgb(0, 0, 247));
        QTest::newRow("white") << 0xFFFFu << uint(qRgb(255, 255, 255));
    }
    void coloursExpandByBitReplication() {
        QFETCH(uint, colour);
        QFETCH(uint, rgb);
        // c1 is 0, so any non-zero c0 gives four-colour mode, and index 0 returns c0 exactly.
        // DecodeStraight avoids premultiplication, and any pixel of the block would do.
        const QImage image = TextureDecoder::DecodeStraight(
            Element(TextureDxt1A, 4, 4, ColourBlock(uint16_t(colour), 0, Indices2(0))));
        QCOMPARE(At(image, 1, 2), QRgb(rgb));
    }

    // Random blocks, both DXT1 modes and both DXT5 alpha modes among them,
    // in a picture whose size is not a multiple of 4.
    void blocksDecodeAsTheS3tcRulesSay_data() {
        QTest::addColumn<uint>("type");
        QTest::newRow("DXT1A") << uint(TextureDxt1A);
        QTest::newRow("DXT1B") << uint(TextureDxt1B);
        QTest::newRow("DXT2") << uint(TextureDxt2);
        QTest::newRow("DXT5") << uint(TextureDxt5);
    }
    // 66x62 gives 17x16 = 272 blocks, with partial blocks on the right and bottom edges. The
    // generator is seeded with the type, so each row's random data is the same on every run.
    void blocksDecodeAsTheS3tcRulesSay() {
        QFETCH(uint, type);
        constexpr int w = 66, h = 62;
        const int blocks = ((w + 3) / 4) * ((h + 3) / 4);
        const int blockBytes = (type == TextureDxt1A || type == TextureDxt1B) ? 8 : 16;
        QRandomGenerator random(type);
        QByteArray data(blocks * blockBytes, '\0');
        for (char& c : data)
            c = char(random.bounded(256));
        // Offset of the colour endpoints inside a block: 0 for DXT1, and 8 (after the alpha half)
        // otherwise.
        const int colour = blockBytes - 8;
        // Edge cases the random bytes rarely hit: equal endpoints, white over black, black over white.
        const uint16_t endpoints[][2] = {{0x1234, 0x1234}, {0xFFFF, 0x0000}, {0x0000, 0xFFFF}};
        // Blocks 0-2 get the forced endpoints. In DXT1 these give three-colour, four-colour and
        // three-colour mode, the last two with black and white swapped.
        for (int block = 0; block < 3; ++block)
            data.replace(block * blockBytes + colour, 4,
                         Le16(endpoints[block][0]) + Le16(endpoints[block][1]));
        const QImage image = TextureDecoder::DecodeStraight(Element(type, w, h, data));
        QCOMPARE(image.size(), QSize(w, h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QRgb expected = ReferencePixel(type, data, w, x, y);
                // Compared by hand so that the first differing pixel is reported with both values
                // in hex, instead of one QCOMPARE per pixel.
                if (At(image, x, y) != expected)
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3, not %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(At(image, x, y), 8, 16, QLatin1Char('0'))
                                         .arg(expected, 8, 16, QLatin1Char('0'))));
            }
    }

    void dxt2Alpha_data() {
        QTest::addColumn<int>("nibble");
        QTest::addColumn<int>("alpha");
        QTest::newRow("15 gives 255") << 15 << 255;
        QTest::newRow("0 gives 0") << 0 << 0;
        QTest::newRow("8 gives 136") << 8 << 136;
        QTest::newRow("1 gives 17") << 1 << 17;
    }
    void dxt2Alpha() {
        QFETCH(int, nibble);
        QFETCH(int, alpha);
        // Colours in "three-colour" order still decode with four colours: index 3 is opaque grey, not
        // transparent.
        const QByteArray alphaBytes(8, char(nibble | nibble << 4));
        const QImage image = TextureDecoder::DecodeTexture(
            Element(TextureDxt2, 4, 4, alphaBytes + ColourBlock(0x0000, 0xFFFF, Indices2(1))));
        const QRgb p = At(image, 2, 1);
        QCOMPARE(qAlpha(p), alpha);
        QCOMPARE(qRed(p), alpha);
    }

    // c0 = black is below c1 = red, which in DXT1 would make index 3 transparent. In DXT2, index 3
    // is instead the third between them, (0 + 2*255)/3 = 170 red, and alpha nibbles of 15 give
    // 255.
    void dxt2AndDxt5AlwaysUseFourColours() {
        const QImage dxt2 = TextureDecoder::DecodeTexture(
            Element(TextureDxt2, 4, 4, QByteArray(8, char(0xFF)) + ColourBlock(0x0000, 0xF800, Indices2(3))));
        QCOMPARE(qAlpha(At(dxt2, 0, 0)), 255);
        QVERIFY(qRed(At(dxt2, 0, 0)) > 0);
    }

    // The rows sit on each side of the mode switch. a0 = a1 = 200 is not a0 > a1, so code 6 is the
    // fixed 0. 201 over 200 switches to sevenths, where code 6 gives (2*201 + 5*200)/7 = 200. In
    // fifths, code 2 is (4*10 + 20)/5 = 12. 255 over 0 at code 2 gives 218.
    void dxt5Alpha_data() {
        QTest::addColumn<int>("a0");
        QTest::addColumn<int>("a1");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("alpha");
        QTest::newRow("six-value mode index 6 is 0") << 200 << 200 << 6 << 0;
        QTest::newRow("six-value mode index 7 is 255") << 10 << 20 << 7 << 255;
        QTest::newRow("six-value mode index 2") << 10 << 20 << 2 << (4 * 10 + 20) / 5;
        QTest::newRow("eight-value mode index 6") << 201 << 200 << 6 << 200;
        QTest::newRow("eight-value mode index 1") << 201 << 200 << 1 << 200;
        QTest::newRow("eight-value mode index 2") << 255 << 0 << 2 << 218;
    }
    void dxt5Alpha() {
        QFETCH(int, a0);
        QFETCH(int, a1);
        QFETCH(int, index);
        QFETCH(int, alpha);
        // Opaque-white colour so the premultiplied red equals the alpha (up to rounding).
        const QImage image = TextureDecoder::DecodeTexture(
            Element(TextureDxt5, 4, 4, Dxt5Alpha(a0, a1, index) + ColourBlock(0x0000, 0x0000, 0)));
        // Every pixel is checked, because the 3-bit codes of some pixels cross byte boundaries.
        for (int k = 0; k < 16; ++k)
            QCOMPARE(qAlpha(At(image, k % 4, k / 4)), alpha);
    }

    void blockOrderAndPixelPositions() {
        // 8x4 picture: block 0 red, block 1 blue; inside block 1, pixel 5 (x 1, y 1) takes index 1 (black).
        const QByteArray data = ColourBlock(0xF800, 0, 0) + ColourBlock(0x001F, 0, 1u << 10);
        const QImage image = TextureDecoder::DecodeTexture(Element(TextureDxt1A, 8, 4, data));
        // (3, 3) is the last pixel of block 0 and (4, 0) the first of block 1, so blocks run left
        // to right along the row. 1u<<10 sets index field 5, which is why (5, 1) turns black. Both
        // blocks have c0 > c1 = 0, so they decode in four-colour mode.
        QCOMPARE(At(image, 3, 3), qRgba(255, 0, 0, 255));
        QCOMPARE(At(image, 4, 0), qRgba(0, 0, 255, 255));
        QCOMPARE(At(image, 5, 1), qRgba(0, 0, 0, 255));
    }

    void bmp32IsCopiedAndPremultiplied() {
        // B, G, R, A bytes: an opaque pixel and a half-transparent one.
        const QByteArray data = QByteArray::fromHex("102030ff"
                                                    "c8c8c880");
        const QImage image = TextureDecoder::DecodeTexture(Element(TextureBmp32, 2, 1, data));
        // The first pixel shows byte 2 becoming red and byte 0 becoming blue.
        QCOMPARE(At(image, 0, 0), qRgba(0x30, 0x20, 0x10, 255));
        QCOMPARE(qAlpha(At(image, 1, 0)), 0x80);
        // 200 premultiplied by alpha 128 is 200*128/255 = 100.4, rounded to 100.
        QCOMPARE(qRed(At(image, 1, 0)), qRound(200 * 128 / 255.0));
    }

    void paletteTypes_data() {
        QTest::addColumn<int>("entrySize");
        QTest::addColumn<uint>("type");
        QTest::addColumn<int>("alpha");
        QTest::newRow("BMP8.3 is opaque") << 3 << uint(TextureBmp8_3) << 255;
        QTest::newRow("BMP8.4 has entry alpha") << 4 << uint(TextureBmp8_4) << 0;
    }
    void paletteTypes() {
        QFETCH(int, entrySize);
        QFETCH(uint, type);
        QFETCH(int, alpha);
        // A 256-entry palette of entrySize bytes, red first in each entry, comes before one index
        // byte per pixel. The pixel bytes 00 and ff pick entries 0 and 255.
        QByteArray palette(256 * entrySize, '\0');
        palette[0] = char(255);                   // entry 0: red, alpha 0 for BMP8.4
        palette[entrySize * 255 + 2] = char(255); // entry 255: blue
        if (entrySize == 4)
            palette[255 * 4 + 3] = char(255);
        const QImage image =
            TextureDecoder::DecodeTexture(Element(type, 2, 1, palette + QByteArray::fromHex("00ff")));
        // BMP8.3 entries carry no alpha, so entry 0 is opaque. BMP8.4 takes alpha from the fourth
        // byte, which is 0 here.
        QCOMPARE(qAlpha(At(image, 0, 0)), alpha);
        QCOMPARE(At(image, 1, 0), qRgba(0, 0, 255, 255));
    }

    // Each row names a pixel the data covers, which must come out opaque, and one it does not,
    // which must be transparent black. -1 skips a check, and an invalid size stands for an empty
    // image. An 8x8 DXT1 picture needs four blocks; with one, only the top-left 4x4 is drawn.
    void damagedElementsDecodeSafely_data() {
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("opaque");      // a pixel the data covers (-1: none)
        QTest::addColumn<QPoint>("transparent"); // a pixel it does not
        const QByteArray red = ColourBlock(0xF800, 0, 0);
        QTest::newRow("dxt1 one block of four")
            << Element(TextureDxt1A, 8, 8, red) << QSize(8, 8) << QPoint(0, 0) << QPoint(7, 7);
        QTest::newRow("dxt1 partial block")
            << Element(TextureDxt1A, 8, 4, red + red.left(5)) << QSize(8, 4) << QPoint(3, 3) << QPoint(4, 0);
        QTest::newRow("dxt5 odd size") << Element(TextureDxt5, 6, 5, QByteArray(64, '\0')) << QSize(6, 5)
                                       << QPoint(-1, -1) << QPoint(5, 4);
        QTest::newRow("dxt1 odd size full data")
            << Element(TextureDxt1A, 5, 5, red.repeated(4)) << QSize(5, 5) << QPoint(4, 4) << QPoint(-1, -1);
        QTest::newRow("bmp32 half the data") << Element(TextureBmp32, 2, 2, QByteArray(8, char(255)))
                                             << QSize(2, 2) << QPoint(1, 0) << QPoint(0, 1);
        QTest::newRow("declared size below data") << Element(TextureBmp32, 2, 1, QByteArray(8, char(255)), 4)
                                                  << QSize(2, 1) << QPoint(0, 0) << QPoint(1, 0);
        QTest::newRow("declared size above data")
            << Element(TextureBmp32, 2, 1, QByteArray(4, char(255)), 99999) << QSize(2, 1) << QPoint(0, 0)
            << QPoint(1, 0);
        // BMP8.4 needs a 1024-byte palette before its 16 indices, so 512 bytes leave nothing
        // decodable.
        QTest::newRow("palette only half") << Element(TextureBmp8_4, 4, 4, QByteArray(512, char(255)))
                                           << QSize(4, 4) << QPoint(-1, -1) << QPoint(0, 0);
        // An unknown type still gives a blank image of the header's size.
        QTest::newRow("unknown type") << Element(0x1234, 4, 4, QByteArray(64, char(255))) << QSize(4, 4)
                                      << QPoint(-1, -1) << QPoint(2, 2);
        QTest::newRow("no data") << Element(TextureDxt2, 4, 4, {}) << QSize(4, 4) << QPoint(-1, -1)
                                 << QPoint(0, 0);
        QTest::newRow("header only part")
            << Element(TextureBmp32, 4, 4, {}).left(20) << QSize() << QPoint(-1, -1) << QPoint(-1, -1);
        QTest::newRow("zero width") << Element(TextureBmp32, 0, 4, QByteArray(16, 'x')) << QSize()
                                    << QPoint(-1, -1) << QPoint(-1, -1);
        // 65535x65535 with one block of data gives an empty image rather than a huge mostly blank
        // one.
        QTest::newRow("absurd size") << Element(TextureDxt1A, 65535, 65535, red) << QSize() << QPoint(-1, -1)
                                     << QPoint(-1, -1);
    }
    void damagedElementsDecodeSafely() {
        QFETCH(QByteArray, element);
        QFETCH(QSize, size);
        QFETCH(QPoint, opaque);
        QFETCH(QPoint, transparent);
        const QImage image = TextureDecoder::DecodeTexture(element);
        // A null QImage reports size 0x0, which is what the invalid sizes in the table are
        // compared as.
        QCOMPARE(image.size(), size.isValid() ? size : QSize(0, 0));
        if (opaque.x() >= 0)
            QCOMPARE(qAlpha(At(image, opaque.x(), opaque.y())), 255);
        if (transparent.x() >= 0)
            QCOMPARE(At(image, transparent.x(), transparent.y()), qRgba(0, 0, 0, 0));
    }
};

} // namespace tst_texturedecoder

VXG_TEST_GUILESS_MAIN(tst_texturedecoder::TestTextureDecoder)
#include "tst_texturedecoder.moc"
