/*
 * Checks that TextureEncoder turns a picture into a texture element with the right header, that
 * TextureDecoder brings it back within per-type error bounds, and that TexturePicture loads and
 * replaces textures inside a GraphicDB. The helpers in the anonymous namespace build what each
 * test needs: a header holding only type and size, smooth artwork with optional falling alpha, two
 * error measures, and a database whose single section holds the given elements. Each slot encodes,
 * then reads the header back or decodes, and compares. Data-driven slots take their expected
 * values from the table their _data method fills.
 */
#include "TestRegistry.h"
#include "support/PixelHelpers.h"
#include "db/ContainerFormat.h"
#include "db/GraphicDB.h"
#include "texture/TextureDecoder.h"
#include "texture/TextureEncoder.h"
#include "texture/TexturePicture.h"

#include <QPainter>
#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_textureencoding {

namespace {

// Only type, width and height are set; every other field keeps its default. The casts keep the
// header's 16-bit size fields, so a width above 65535 would wrap.
TxurHeader Header(uint32_t type, int w, int h) {
    TxurHeader header;
    header.type = type;
    header.width = uint16_t(w);
    header.height = uint16_t(h);
    return header;
}

// Smooth artwork: a gradient with a disc, alpha falling off to the right when asked.
QImage Artwork(int w, int h, bool withAlpha) {
    // Drawn in straight ARGB, so setPixel and the painter take unpremultiplied colours; the result
    // is converted to premultiplied only at the end.
    QImage straight(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Alpha runs from 255 at x = 0 down to 0 at x = w - 1. For w = 64, x = 32 gives 255 -
            // 8160 / 63 = 255 - 129 = 126. qMax keeps w = 1 from dividing by zero.
            const int alpha = withAlpha ? 255 - (x * 255 / qMax(1, w - 1)) : 255;
            // Red grows with x, green grows with y and blue stays 128, so neighbouring pixels
            // differ by only a few steps: smooth input for block and palette encoders.
            straight.setPixel(x, y, qRgba(x * 255 / w, y * 255 / h, 128, alpha));
        }
    QPainter painter(&straight);
    // The disc covers the middle half of each side. With alpha its alpha is 200, so it blends over
    // the gradient instead of replacing it.
    painter.setBrush(QColor(250, 200, 20, withAlpha ? 200 : 255));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(w / 4, h / 4, w / 2, h / 2));
    painter.end();
    return straight.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Mean absolute difference per channel over the source's opaque pixels.
double ColourError(const QImage& a, const QImage& b) {
    // Averages over channels, not pixels: each opaque pixel of a adds three differences and n +=
    // 3, so one pixel off by (3, 0, 0) gives 3 / 3 = 1.0. Pixels of a with alpha below 255 are
    // skipped, because their premultiplied colour has fewer steps to match. With no opaque pixel
    // the result is 0 rather than a division by zero.
    double sum = 0;
    qint64 n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = At(a, x, y), q = At(b, x, y);
            if (qAlpha(p) != 255)
                continue;
            sum += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
            n += 3;
        }
    return n ? sum / double(n) : 0;
}

// Unlike ColourError, every pixel counts, transparent ones included, and the worst single
// difference is kept rather than a mean.
int MaxAlphaError(const QImage& a, const QImage& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            worst = qMax(worst, qAbs(qAlpha(At(a, x, y)) - qAlpha(At(b, x, y))));
    return worst;
}

// Stores the elements as the single section TXUR2000 of a container written with the default
// header, then loads those bytes. The tests therefore reach them as section 0, element i. A failed
// load yields nullptr, which callers check with QVERIFY before use.
std::unique_ptr<GraphicDB> Database(const QList<QByteArray>& textures) {
    DbSection section;
    section.name = "TXUR2000";
    section.elements = textures;
    QList<DbSection> sections{section};
    auto db = std::make_unique<GraphicDB>();
    if (db->LoadBytes(ContainerFormat::Write(DbHeader::Default(), sections, false), false) != DbOk)
        return nullptr;
    return db;
}

} // namespace

class TestTextureEncoding : public QObject {
    Q_OBJECT
  private slots:
    // Columns: the type asked for and the picture size, then the expected stored type, stored
    // size, pixel format, compressed flag and data size.
    void headerRules_data() {
        QTest::addColumn<uint>("asked");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<uint>("type");
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<uint>("pixelFormat");
        QTest::addColumn<int>("compressed");
        QTest::addColumn<int>("dataSize");
        // 30 x 30 pixels at 4 bytes each is 3600; the size is kept and the data is not compressed.
        QTest::newRow("BMP32bit") << uint(TextureBmp32) << 30 << 30 << uint(TextureBmp32) << QSize(30, 30)
                                  << 0x80E1u << 0 << 3600;
        // 32 x 32 in DXT1 is 8 x 8 blocks of 8 bytes: 512.
        QTest::newRow("DXT1A 32") << uint(TextureDxt1A) << 32 << 32 << uint(TextureDxt1A) << QSize(32, 32)
                                  << 0x80E1u << 1 << 512;
        // The artwork has no transparency, so the asked DXT1B is stored as DXT1A, and 30 x 30 is
        // rounded up to 32 x 32.
        QTest::newRow("DXT1B asked, opaque")
            << uint(TextureDxt1B) << 30 << 30 << uint(TextureDxt1A) << QSize(32, 32) << 0x80E1u << 1 << 512;
        // 29 rows also round up to 32. DXT2 and DXT5 blocks take 16 bytes, so 64 blocks make 1024.
        QTest::newRow("DXT2 rounded")
            << uint(TextureDxt2) << 30 << 29 << uint(TextureDxt2) << QSize(32, 32) << 0x80E1u << 1 << 1024;
        QTest::newRow("DXT5 rounded")
            << uint(TextureDxt5) << 30 << 30 << uint(TextureDxt5) << QSize(32, 32) << 0x80E1u << 1 << 1024;
        // 1668 = 900 + 768: one byte per pixel plus 256 entries of 3 bytes.
        QTest::newRow("BMP8.3") << uint(TextureBmp8_3) << 30 << 30 << uint(TextureBmp8_3) << QSize(30, 30)
                                << 0x1907u << 1 << 1668;
        // The same 900 bytes plus 256 entries of 4 bytes: 900 + 1024 = 1924.
        QTest::newRow("BMP8.4") << uint(TextureBmp8_4) << 30 << 30 << uint(TextureBmp8_4) << QSize(30, 30)
                                << 0x1908u << 1 << 1924;
    }
    void headerRules() {
        QFETCH(uint, asked);
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(uint, type);
        QFETCH(QSize, stored);
        QFETCH(uint, pixelFormat);
        QFETCH(int, compressed);
        QFETCH(int, dataSize);
        // Fields outside type and size get marker values, and the checks below expect them back
        // unchanged. compressed = 9, by contrast, must be overwritten with the type's own flag.
        TxurHeader in = Header(asked, w, h);
        in.reserved4 = 0xDEADBEEF;
        in.componentType = 0x1234;
        in.reserved20 = 7;
        in.padding = {1, 2, 3};
        in.compressed = 9;
        const auto element = TextureEncoder::EncodeTexture(in, Artwork(w, h, false));
        QVERIFY(element);
        // The element is the 40-byte header followed by dataSize bytes of data, which matches
        // dataOffset 40 below.
        QCOMPARE(element->size(), dataSize + 40);
        const auto out = TxurHeader::FromElement(*element);
        QCOMPARE(out->type, type);
        QCOMPARE(QSize(out->width, out->height), stored);
        QCOMPARE(out->pixelFormat, pixelFormat);
        QCOMPARE(int(out->compressed), compressed);
        QCOMPARE(out->dataSize, uint32_t(dataSize));
        QCOMPARE(out->dataOffset, 40u);
        QCOMPARE(out->reserved4, 0xDEADBEEFu);
        QCOMPARE(out->componentType, 0x1234u);
        QCOMPARE(out->reserved20, 7u);
        QCOMPARE(out->padding, (std::array<uint8_t, 3>{1, 2, 3}));
        QCOMPARE(out->reloc, uint16_t(36));
    }

    void dxt1TypeFollowsThePicture_data() {
        QTest::addColumn<uint>("asked");
        QTest::addColumn<int>("alpha");
        QTest::addColumn<uint>("type");
        // A single pixel with alpha 127 is enough to turn an asked DXT1A into DXT1B.
        QTest::newRow("A asked, alpha 127 pixel") << uint(TextureDxt1A) << 127 << uint(TextureDxt1B);
        // Alpha 128 counts as opaque, so an asked DXT1B becomes DXT1A. The line therefore falls
        // between 127 and 128.
        QTest::newRow("B asked, alpha 128 pixel") << uint(TextureDxt1B) << 128 << uint(TextureDxt1A);
    }
    void dxt1TypeFollowsThePicture() {
        QFETCH(uint, asked);
        QFETCH(int, alpha);
        QFETCH(uint, type);
        QImage picture = Solid(8, 8, qRgba(200, 100, 50, 255));
        // Black keeps the pixel a valid premultiplied value at any alpha.
        picture.setPixel(5, 6, qRgba(0, 0, 0, alpha));
        const auto element = TextureEncoder::EncodeTexture(Header(asked, 8, 8), picture);
        QVERIFY(element);
        QCOMPARE(TxurHeader::FromElement(*element)->type, type);
    }

    void refusals_data() {
        QTest::addColumn<uint>("type");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<QSize>("picture");
        // Each row must make EncodeTexture return an empty result.
        QTest::newRow("unknown type") << 0x1234u << 4 << 4 << QSize(4, 4);
        QTest::newRow("picture of another size") << uint(TextureBmp32) << 4 << 4 << QSize(5, 4);
        // QSize(0, 4) is empty, so this row passes a null QImage along with the zero width.
        QTest::newRow("empty size") << uint(TextureBmp32) << 0 << 4 << QSize(0, 4);
        // 65534 fits 16 bits, but DXT5 rounds it up to 65536, past the 65535 the header can hold.
        QTest::newRow("rounding overflows the header") << uint(TextureDxt5) << 65534 << 4 << QSize(65534, 4);
    }
    void refusals() {
        QFETCH(uint, type);
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(QSize, picture);
        const QImage source =
            picture.isEmpty() ? QImage() : Solid(picture.width(), picture.height(), 0xFF102030);
        QVERIFY(!TextureEncoder::EncodeTexture(Header(type, w, h), source));
    }

    void roundTrip_data() {
        QTest::addColumn<uint>("type");
        QTest::addColumn<bool>("withAlpha");
        QTest::addColumn<double>("maxColourError");
        QTest::addColumn<int>("maxAlphaError");
        // BMP32bit keeps every pixel, so both bounds are 0.
        QTest::newRow("BMP32bit") << uint(TextureBmp32) << true << 0.0 << 0;
        // The artwork is opaque here, so alpha must come back exact.
        QTest::newRow("DXT1A") << uint(TextureDxt1A) << false << 6.0 << 0;
        // 4-bit alpha: 15 steps of 17, opaque pixels come back opaque.
        QTest::newRow("DXT2") << uint(TextureDxt2) << true << 6.0 << 15;
        QTest::newRow("DXT5") << uint(TextureDxt5) << true << 6.0 << 12;
        // Thousands of colours squeezed into 256 entries.
        QTest::newRow("BMP8.3") << uint(TextureBmp8_3) << false << 16.0 << 0;
        QTest::newRow("BMP8.4") << uint(TextureBmp8_4) << true << 16.0 << 40;
    }
    void roundTrip() {
        QFETCH(uint, type);
        QFETCH(bool, withAlpha);
        QFETCH(double, maxColourError);
        QFETCH(int, maxAlphaError);
        // 64 x 48 needs no rounding, so the decoded size must equal the source size.
        const QImage source = Artwork(64, 48, withAlpha);
        const auto element = TextureEncoder::EncodeTexture(Header(type, 64, 48), source);
        QVERIFY(element);
        const QImage decoded = TextureDecoder::DecodeTexture(*element);
        QCOMPARE(decoded.size(), source.size());
        // The error is computed again for the message, so a failure shows the measured value.
        QVERIFY2(ColourError(source, decoded) <= maxColourError,
                 qPrintable(QString::number(ColourError(source, decoded))));
        QVERIFY2(MaxAlphaError(source, decoded) <= maxAlphaError,
                 qPrintable(QString::number(MaxAlphaError(source, decoded))));
    }

    void paletteTypesAreExactUpTo256Colours_data() {
        QTest::addColumn<uint>("type");
        QTest::newRow("BMP8.3") << uint(TextureBmp8_3);
        QTest::newRow("BMP8.4") << uint(TextureBmp8_4);
    }
    void paletteTypesAreExactUpTo256Colours() {
        QFETCH(uint, type);
        QImage picture(16, 16, QImage::Format_ARGB32_Premultiplied);
        // One pixel per index i, 256 in all, so the picture has at most 256 colours. For BMP8.4,
        // each odd i gets red i / 2 with alpha 255 - i / 2; red never exceeds alpha, as
        // premultiplied pixels require. Every other pixel gets the opaque colour (i, 255 - i, i /
        // 3).
        for (int i = 0; i < 256; ++i)
            picture.setPixel(i % 16, i / 16,
                             type == TextureBmp8_4 && i % 2 ? qRgba(i / 2, 0, 0, 255 - i / 2)
                                                            : qRgba(i, 255 - i, i / 3, 255));
        const auto element = TextureEncoder::EncodeTexture(Header(type, 16, 16), picture);
        QVERIFY(element);
        // Opaque pixels decode exactly; semi-transparent ones are premultiplied once more on decoding.
        const QImage decoded = TextureDecoder::DecodeTexture(*element);
        // Only even i, the opaque pixels, are compared for exact equality.
        for (int i = 0; i < 256; i += 2)
            QCOMPARE(At(decoded, i % 16, i / 16), At(picture, i % 16, i / 16));
        if (type == TextureBmp8_4)
            QCOMPARE(qAlpha(At(decoded, 201 % 16, 201 / 16)), 255 - 201 / 2);
    }

    void dxt1TransparentPixelsComeBackTransparent() {
        QImage picture = Artwork(16, 16, false);
        for (int y = 0; y < 16; ++y)
            picture.setPixel(3, y, 0);
        // Column 3 was cleared to 0 in all 16 rows. After decoding it must be transparent, while
        // column 4 beside it stays opaque.
        const auto element = TextureEncoder::EncodeTexture(Header(TextureDxt1A, 16, 16), picture);
        const QImage decoded = TextureDecoder::DecodeTexture(*element);
        QCOMPARE(qAlpha(At(decoded, 3, 9)), 0);
        QCOMPARE(qAlpha(At(decoded, 4, 9)), 255);
    }

    // 6 x 5 is rounded up to 8 x 8, and the decoder returns the stored 8 x 8. The corner (7, 7)
    // lies outside the picture, yet it must equal (0, 0) and be opaque, so the padding carries
    // picture colour rather than transparency.
    void unroundedPictureRepeatsItsEdge() {
        const auto element =
            TextureEncoder::EncodeTexture(Header(TextureDxt5, 6, 5), Solid(6, 5, 0xFF00FF00));
        QVERIFY(element);
        const QImage decoded = TextureDecoder::DecodeTexture(*element);
        QCOMPARE(decoded.size(), QSize(8, 8));
        QCOMPARE(At(decoded, 7, 7), At(decoded, 0, 0));
        QCOMPARE(qAlpha(At(decoded, 7, 7)), 255);
    }

    void loadAndReplaceInDatabase() {
        const auto original =
            TextureEncoder::EncodeTexture(Header(TextureDxt1A, 16, 8), Solid(16, 8, 0xFFFF0000));
        // Element 0 is a valid 16 x 8 texture, element 1 is empty and element 2 holds two bytes,
        // too short for a header. There is no element 7. Each of the last three must load as a
        // null image.
        auto db = Database({*original, QByteArray(), QByteArray::fromHex("0024")});
        QVERIFY(db);
        QCOMPARE(TexturePicture::LoadTexturePicture(*db, 0).size(), QSize(16, 8));
        QVERIFY(TexturePicture::LoadTexturePicture(*db, 1).isNull());
        QVERIFY(TexturePicture::LoadTexturePicture(*db, 2).isNull());
        QVERIFY(TexturePicture::LoadTexturePicture(*db, 7).isNull());

        // A 32x16 blue picture is rescaled to the texture's 16x8 and stored in its own type.
        QVERIFY(TexturePicture::ReplaceTexturePicture(*db, 0, Solid(32, 16, 0xFF0000FF)));
        QVERIFY(db->IsModified());
        const QImage replaced = TexturePicture::LoadTexturePicture(*db, 0);
        QCOMPARE(replaced.size(), QSize(16, 8));
        // Pure blue survives DXT1 exactly, so the centre pixel compares equal.
        QCOMPARE(At(replaced, 8, 4), qRgba(0, 0, 255, 255));
        QCOMPARE(TxurHeader::FromElement(db->GetElement(0, 0))->type, uint32_t(TextureDxt1A));

        // The replace is a single undo step, and undoing it must give back the original element
        // byte for byte.
        db->history()->undo();
        QCOMPARE(db->GetElement(0, 0), *original);
    }

    void replaceRefusesWithoutChange_data() {
        QTest::addColumn<int>("element");
        QTest::addColumn<bool>("emptyPicture");
        QTest::newRow("empty slot") << 1 << false;
        QTest::newRow("short element") << 2 << false;
        QTest::newRow("unknown type") << 3 << false;
        QTest::newRow("absent element") << 9 << false;
        QTest::newRow("empty picture") << 0 << true;
    }
    void replaceRefusesWithoutChange() {
        QFETCH(int, element);
        QFETCH(bool, emptyPicture);
        const auto good = TextureEncoder::EncodeTexture(Header(TextureBmp32, 4, 4), Solid(4, 4, 0xFF000000));
        TxurHeader unknown = Header(0x4242, 4, 4);
        // dataSize matches the 64 bytes appended below (4 x 4 x 4), so only the type 0x4242 is
        // unknown.
        unknown.dataSize = 64;
        // Element 0 is a good 4 x 4 BMP32bit texture, 1 is empty, 2 is too short and 3 has the
        // unknown type. Element 9 is absent.
        auto db = Database(
            {*good, QByteArray(), QByteArray::fromHex("0024"), unknown.ToBytes() + QByteArray(64, 'x')});
        QVERIFY(db);
        QVERIFY(!TexturePicture::ReplaceTexturePicture(*db, element,
                                                       emptyPicture ? QImage() : Solid(4, 4, 0xFFFFFFFF)));
        // Each refusal must also leave the database unmodified, not just return false.
        QVERIFY(!db->IsModified());
    }

    void noTextureSection() {
        // Nothing is loaded, so there is no texture section; both calls must fail.
        GraphicDB db;
        QVERIFY(TexturePicture::LoadTexturePicture(db, 0).isNull());
        QVERIFY(!TexturePicture::ReplaceTexturePicture(db, 0, Solid(4, 4, 0xFFFFFFFF)));
    }
};

} // namespace tst_textureencoding

VXG_TEST_GUILESS_MAIN(tst_textureencoding::TestTextureEncoding)
#include "tst_textureencoding.moc"
