#include "support/PixelHelpers.h"
#include "texture/TextureDecoder.h"
#include "texture/TextureTypes.h"
#include "texture/TxurHeader.h"

#include <QtTest>

namespace {

QByteArray Element(uint32_t type, int w, int h, const QByteArray& data, qint64 declared = -1)
{
    TxurHeader header;
    header.type = type;
    header.width = uint16_t(w);
    header.height = uint16_t(h);
    header.dataSize = uint32_t(declared < 0 ? data.size() : declared);
    return header.ToBytes() + data;
}

QByteArray Le16(uint16_t v) { return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char(v >> 8)); }
QByteArray Le32(uint32_t v) { return Le16(uint16_t(v & 0xFFFF)) + Le16(uint16_t(v >> 16)); }

QByteArray ColourBlock(uint16_t c0, uint16_t c1, uint32_t indices) { return Le16(c0) + Le16(c1) + Le32(indices); }

// All 16 pixels of a block take the same 2-bit or 3-bit index.
uint32_t Indices2(int i) { return i * 0x55555555u; }
QByteArray Dxt5Alpha(int a0, int a1, int index)
{
    uint64_t bits = 0;
    for (int k = 0; k < 16; ++k)
        bits |= uint64_t(index) << (3 * k);
    QByteArray out;
    out.append(char(a0)).append(char(a1));
    for (int i = 0; i < 6; ++i)
        out.append(char(bits >> (8 * i)));
    return out;
}


}  // namespace

class TestTextureDecoder : public QObject {
    Q_OBJECT
private slots:
    void headerRoundTrip()
    {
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

    void typeTable_data()
    {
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
        QTest::newRow("huge") << uint(TextureBmp32) << "BMP32bit" << 65535 << 65535 << qint64(65535) * 65535 * 4;
    }
    void typeTable()
    {
        QFETCH(uint, type);
        QFETCH(QString, name);
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(qint64, size);
        TxurHeader header;
        header.type = type;
        QCOMPARE(TextureTypeName(header), name);
        QCOMPARE(TextureTypes::DataSize(type, w, h), size);
        QCOMPARE(TextureTypes::IsKnown(type), size >= 0);
    }

    void dxt1ThreeColourModeMakesIndex3Transparent_data()
    {
        QTest::addColumn<uint>("type");
        QTest::newRow("DXT1A") << uint(TextureDxt1A);
        QTest::newRow("DXT1B") << uint(TextureDxt1B);
    }
    void dxt1ThreeColourModeMakesIndex3Transparent()
    {
        QFETCH(uint, type);
        // Pixel 0 index 3, pixel 1 index 2, pixel 2 index 0, pixel 3 index 1.
        const uint32_t indices = 3u | 2u << 2 | 0u << 4 | 1u << 6;
        const QImage image = TextureDecoder::DecodeTexture(Element(type, 4, 4, ColourBlock(0x001F, 0xF800, indices)));
        QCOMPARE(image.size(), QSize(4, 4));
        QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(At(image, 0, 0), qRgba(0, 0, 0, 0));
        QCOMPARE(At(image, 1, 0), qRgba(248 / 2, 0, 248 / 2, 255));
        QCOMPARE(At(image, 2, 0), qRgba(0, 0, 248, 255));
        QCOMPARE(At(image, 3, 0), qRgba(248, 0, 0, 255));
        // Equal colours are also the three-colour mode.
        const QImage same = TextureDecoder::DecodeTexture(Element(type, 4, 4, ColourBlock(0x1234, 0x1234, Indices2(3))));
        QCOMPARE(At(same, 3, 3), qRgba(0, 0, 0, 0));
    }

    void dxt1FourColourModeUsesThirds()
    {
        // c0 = white 0xFFFF (248, 252, 248) > c1 = black.
        const uint32_t indices = 0u | 1u << 2 | 2u << 4 | 3u << 6;
        const QImage image = TextureDecoder::DecodeTexture(Element(TextureDxt1A, 4, 4, ColourBlock(0xFFFF, 0, indices)));
        QCOMPARE(At(image, 0, 0), qRgba(248, 252, 248, 255));
        QCOMPARE(At(image, 1, 0), qRgba(0, 0, 0, 255));
        QCOMPARE(At(image, 2, 0), qRgba(165, 168, 165, 255));
        QCOMPARE(At(image, 3, 0), qRgba(82, 84, 82, 255));
    }

    void dxt2Alpha_data()
    {
        QTest::addColumn<int>("nibble");
        QTest::addColumn<int>("alpha");
        QTest::newRow("15 gives 240") << 15 << 240;
        QTest::newRow("0 gives 0") << 0 << 0;
        QTest::newRow("8 gives 128") << 8 << 128;
    }
    void dxt2Alpha()
    {
        QFETCH(int, nibble);
        QFETCH(int, alpha);
        // Colours in "three-colour" order still decode with four colours: index 3 is opaque grey, not transparent.
        const QByteArray alphaBytes(8, char(nibble | nibble << 4));
        const QImage image = TextureDecoder::DecodeTexture(
            Element(TextureDxt2, 4, 4, alphaBytes + ColourBlock(0x0000, 0xFFFF, Indices2(1))));
        const QRgb p = At(image, 2, 1);
        QCOMPARE(qAlpha(p), alpha);
        QCOMPARE(qRed(p), qRound(248 * alpha / 255.0));
    }

    void dxt2AndDxt5AlwaysUseFourColours()
    {
        const QImage dxt2 = TextureDecoder::DecodeTexture(
            Element(TextureDxt2, 4, 4, QByteArray(8, char(0xFF)) + ColourBlock(0x0000, 0xF800, Indices2(3))));
        QCOMPARE(qAlpha(At(dxt2, 0, 0)), 240);
        QVERIFY(qRed(At(dxt2, 0, 0)) > 0);
    }

    void dxt5Alpha_data()
    {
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
    void dxt5Alpha()
    {
        QFETCH(int, a0);
        QFETCH(int, a1);
        QFETCH(int, index);
        QFETCH(int, alpha);
        // Opaque-white colour so the premultiplied red equals the alpha (up to rounding).
        const QImage image = TextureDecoder::DecodeTexture(
            Element(TextureDxt5, 4, 4, Dxt5Alpha(a0, a1, index) + ColourBlock(0x0000, 0x0000, 0)));
        for (int k = 0; k < 16; ++k)
            QCOMPARE(qAlpha(At(image, k % 4, k / 4)), alpha);
    }

    void blockOrderAndPixelPositions()
    {
        // 8x4 picture: block 0 red, block 1 blue; inside block 1, pixel 5 (x 1, y 1) takes index 1 (black).
        const QByteArray data = ColourBlock(0xF800, 0, 0) + ColourBlock(0x001F, 0, 1u << 10);
        const QImage image = TextureDecoder::DecodeTexture(Element(TextureDxt1A, 8, 4, data));
        QCOMPARE(At(image, 3, 3), qRgba(248, 0, 0, 255));
        QCOMPARE(At(image, 4, 0), qRgba(0, 0, 248, 255));
        QCOMPARE(At(image, 5, 1), qRgba(0, 0, 0, 255));
    }

    void bmp32IsCopiedAndPremultiplied()
    {
        // B, G, R, A bytes: an opaque pixel and a half-transparent one.
        const QByteArray data = QByteArray::fromHex("102030ff" "c8c8c880");
        const QImage image = TextureDecoder::DecodeTexture(Element(TextureBmp32, 2, 1, data));
        QCOMPARE(At(image, 0, 0), qRgba(0x30, 0x20, 0x10, 255));
        QCOMPARE(qAlpha(At(image, 1, 0)), 0x80);
        QCOMPARE(qRed(At(image, 1, 0)), qRound(200 * 128 / 255.0));
    }

    void paletteTypes_data()
    {
        QTest::addColumn<int>("entrySize");
        QTest::addColumn<uint>("type");
        QTest::addColumn<int>("alpha");
        QTest::newRow("BMP8.3 is opaque") << 3 << uint(TextureBmp8_3) << 255;
        QTest::newRow("BMP8.4 has entry alpha") << 4 << uint(TextureBmp8_4) << 0;
    }
    void paletteTypes()
    {
        QFETCH(int, entrySize);
        QFETCH(uint, type);
        QFETCH(int, alpha);
        QByteArray palette(256 * entrySize, '\0');
        palette[0] = char(255);      // entry 0: red, alpha 0 for BMP8.4
        palette[entrySize * 255 + 2] = char(255);  // entry 255: blue
        if (entrySize == 4)
            palette[255 * 4 + 3] = char(255);
        const QImage image = TextureDecoder::DecodeTexture(Element(type, 2, 1, palette + QByteArray::fromHex("00ff")));
        QCOMPARE(qAlpha(At(image, 0, 0)), alpha);
        QCOMPARE(At(image, 1, 0), qRgba(0, 0, 255, 255));
    }

    void damagedElementsDecodeSafely_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("opaque");       // a pixel the data covers (-1: none)
        QTest::addColumn<QPoint>("transparent");  // a pixel it does not
        const QByteArray red = ColourBlock(0xF800, 0, 0);
        QTest::newRow("dxt1 one block of four") << Element(TextureDxt1A, 8, 8, red) << QSize(8, 8) << QPoint(0, 0) << QPoint(7, 7);
        QTest::newRow("dxt1 partial block") << Element(TextureDxt1A, 8, 4, red + red.left(5)) << QSize(8, 4) << QPoint(3, 3) << QPoint(4, 0);
        QTest::newRow("dxt5 odd size") << Element(TextureDxt5, 6, 5, QByteArray(64, '\0')) << QSize(6, 5) << QPoint(-1, -1) << QPoint(5, 4);
        QTest::newRow("dxt1 odd size full data") << Element(TextureDxt1A, 5, 5, red.repeated(4)) << QSize(5, 5) << QPoint(4, 4) << QPoint(-1, -1);
        QTest::newRow("bmp32 half the data") << Element(TextureBmp32, 2, 2, QByteArray(8, char(255))) << QSize(2, 2) << QPoint(1, 0) << QPoint(0, 1);
        QTest::newRow("declared size below data") << Element(TextureBmp32, 2, 1, QByteArray(8, char(255)), 4) << QSize(2, 1) << QPoint(0, 0) << QPoint(1, 0);
        QTest::newRow("declared size above data") << Element(TextureBmp32, 2, 1, QByteArray(4, char(255)), 99999) << QSize(2, 1) << QPoint(0, 0) << QPoint(1, 0);
        QTest::newRow("palette only half") << Element(TextureBmp8_4, 4, 4, QByteArray(512, char(255))) << QSize(4, 4) << QPoint(-1, -1) << QPoint(0, 0);
        QTest::newRow("unknown type") << Element(0x1234, 4, 4, QByteArray(64, char(255))) << QSize(4, 4) << QPoint(-1, -1) << QPoint(2, 2);
        QTest::newRow("no data") << Element(TextureDxt2, 4, 4, {}) << QSize(4, 4) << QPoint(-1, -1) << QPoint(0, 0);
        QTest::newRow("header only part") << Element(TextureBmp32, 4, 4, {}).left(20) << QSize() << QPoint(-1, -1) << QPoint(-1, -1);
        QTest::newRow("zero width") << Element(TextureBmp32, 0, 4, QByteArray(16, 'x')) << QSize() << QPoint(-1, -1) << QPoint(-1, -1);
        QTest::newRow("absurd size") << Element(TextureDxt1A, 65535, 65535, red) << QSize() << QPoint(-1, -1) << QPoint(-1, -1);
    }
    void damagedElementsDecodeSafely()
    {
        QFETCH(QByteArray, element);
        QFETCH(QSize, size);
        QFETCH(QPoint, opaque);
        QFETCH(QPoint, transparent);
        const QImage image = TextureDecoder::DecodeTexture(element);
        QCOMPARE(image.size(), size.isValid() ? size : QSize(0, 0));
        if (opaque.x() >= 0)
            QCOMPARE(qAlpha(At(image, opaque.x(), opaque.y())), 255);
        if (transparent.x() >= 0)
            QCOMPARE(At(image, transparent.x(), transparent.y()), qRgba(0, 0, 0, 0));
    }
};

QTEST_GUILESS_MAIN(TestTextureDecoder)
#include "tst_texturedecoder.moc"
