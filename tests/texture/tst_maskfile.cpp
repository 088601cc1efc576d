/*
 * Checks MaskFile, which saves a picture's alpha channel as an 8-bit greyscale BMP beside it and
 * puts such a mask back as alpha. EncodeMask and ApplyMask work on bytes in memory; SaveMaskFile
 * and ApplyMaskFile work on the file MaskFileName derives from the picture's path. The helpers
 * make an opaque picture and one whose alpha differs at every pixel. Put16 and Put32 patch
 * little-endian BMP fields, so a valid mask can be damaged one field at a time.
 */
#include "TestRegistry.h"
#include "support/PixelHelpers.h"
#include "texture/MaskFile.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_maskfile {

namespace {

// Opaque picture whose pixel (x, y) has red x*40, green y*40, blue 200.
QImage Opaque(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgba(x * 40, y * 40, 200, 255));
    return image;
}

// Picture with alpha (x + 1) * 50 + y, colour premultiplied from white.
QImage WithAlpha(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The largest alpha used below is 252, from x 4 and y 2 in WithAlpha(5, 3).
            const int a = (x + 1) * 50 + y;
            image.setPixel(x, y, qRgba(a, a, a, a));
        }
    return image;
}

void Put32(QByteArray& bytes, int at, uint32_t v) {
    qToLittleEndian(v, bytes.data() + at);
}
void Put16(QByteArray& bytes, int at, uint16_t v) {
    qToLittleEndian(v, bytes.data() + at);
}

} // namespace

class TestMaskFile : public QObject {
    Q_OBJECT
  private slots:
    // The path is cut at its last dot, even one inside a folder name, and _TM.BMP is appended; a
    // path with no dot keeps all of it.
    void maskFileName_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("mask");
        QTest::newRow("windows export") << "C:\\out\\TXUR0012.BMP"
                                        << "C:\\out\\TXUR0012_TM.BMP";
        QTest::newRow("plain name") << "pic.png"
                                    << "pic_TM.BMP";
        QTest::newRow("two dots") << "/tmp/x.y.png"
                                  << "/tmp/x.y_TM.BMP";
        QTest::newRow("dot only in folder, backslash") << "a.b\\c"
                                                       << "a_TM.BMP";
        QTest::newRow("dot only in folder, slash") << "a.b/c"
                                                   << "a_TM.BMP";
        QTest::newRow("no dot") << "/tmp/picture"
                                << "/tmp/picture_TM.BMP";
        QTest::newRow("long path") << QString(300, 'p') + ".png" << QString(300, 'p') + "_TM.BMP";
    }
    void maskFileName() {
        QFETCH(QString, path);
        QFETCH(QString, mask);
        QCOMPARE(MaskFile::MaskFileName(path), mask);
    }

    void encodeMaskBytes() {
        const QImage picture = WithAlpha(3, 2);
        const QByteArray bytes = MaskFile::EncodeMask(picture);
        // 1078 bytes are the 14-byte file header, the 40-byte info header and 256 palette entries
        // of 4 bytes. Each 3-pixel row pads to 4 bytes, so two rows add 8.
        QCOMPARE(bytes.size(), 1078 + 2 * 4);
        // The file header holds BM, file size 1086, and the pixel offset 1078.
        QCOMPARE(bytes.left(14), QByteArray::fromHex("424d"
                                                     "3e040000"
                                                     "00000000"
                                                     "36040000"));
        // The info header holds size 40, width 3, height 2 (positive, so rows run bottom-up), one
        // plane and 8 bits per pixel. It also holds no compression, 8 pixel bytes, and zeros in
        // the rest.
        QCOMPARE(bytes.mid(14, 40), QByteArray::fromHex("28000000"
                                                        "03000000"
                                                        "02000000"
                                                        "0100"
                                                        "0800"
                                                        "00000000"
                                                        "08000000"
                                                        "00000000"
                                                        "00000000"
                                                        "00000000"
                                                        "00000000"));
        // Palette entry i is grey i in blue, green, red order, with 0xff last.
        QCOMPARE(bytes.mid(54 + 4 * 7, 4), QByteArray::fromHex("070707ff"));
        QCOMPARE(bytes.mid(54 + 4 * 255, 4), QByteArray::fromHex("ffffffff"));
        // Bottom row first; the padding byte repeats the row's last value.
        QCOMPARE(bytes.mid(1078, 4), QByteArray::fromHex("33659797"));
        QCOMPARE(bytes.mid(1082, 4), QByteArray::fromHex("32649696"));
    }

    void saveThenApplyRestoresAlpha() {
        QTemporaryDir dir;
        const QString path = dir.filePath("TXUR0001.BMP");
        const QImage original = WithAlpha(5, 3);
        QVERIFY(MaskFile::SaveMaskFile(path, original));
        QVERIFY(QFile::exists(dir.filePath("TXUR0001_TM.BMP")));
        QImage picture = Opaque(5, 3);
        QVERIFY(MaskFile::ApplyMaskFile(path, picture));
        QCOMPARE(picture.format(), QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                const int a = qAlpha(At(original, x, y));
                QCOMPARE(qAlpha(At(picture, x, y)), a);
                // The opaque blue 200 comes back premultiplied by the restored alpha: at alpha 50
                // it is round(39.2), 39.
                QCOMPARE(qBlue(At(picture, x, y)), qRound(200 * a / 255.0));
            }
    }

    void applyKeepsStraightColourOfPictureWithAlpha() {
        // A picture that already has alpha is not darkened twice by the mask.
        QImage picture(1, 1, QImage::Format_ARGB32);
        picture.setPixel(0, 0, qRgba(200, 100, 40, 128));
        picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QImage maskSource(1, 1, QImage::Format_ARGB32_Premultiplied);
        maskSource.setPixel(0, 0, qRgba(128, 128, 128, 128));
        QVERIFY(MaskFile::ApplyMask(MaskFile::EncodeMask(maskSource), picture));
        QCOMPARE(qAlpha(At(picture, 0, 0)), 128);
        // Straight red 200 at alpha 128 premultiplies to about 100. Premultiplying that stored 100
        // again would give about 50.
        QVERIFY(qAbs(qRed(At(picture, 0, 0)) - 100) <= 1);
    }

    void missingMaskIsNotAnError() {
        QTemporaryDir dir;
        QImage picture = Opaque(2, 2);
        const QImage before = picture;
        QVERIFY(MaskFile::ApplyMaskFile(dir.filePath("none.png"), picture));
        QCOMPARE(picture, before);
    }

    void saveFailsWhenFileCannotBeCreated() {
        QTemporaryDir dir;
        QVERIFY(!MaskFile::SaveMaskFile(dir.filePath("missing/folder/x.bmp"), Opaque(2, 2)));
    }

    void twoEntryPaletteMapsToAverages() {
        // 2x1 mask, colours used 2: entry 0 (30, 60, 90) grey 60, entry 1 (255, 255, 254) grey 254.
        QByteArray bytes = MaskFile::EncodeMask(Opaque(2, 1)).left(54);
        // Colours used, at offset 46, becomes 2, so the palette is only 8 bytes and the pixel
        // offset at 10 moves to 62.
        Put32(bytes, 46, 2);
        Put32(bytes, 10, 54 + 8);
        // The palette entries are in blue, green, red, zero order. They are followed by the single
        // 2-pixel row, indices 1 and 0, padded to 4 bytes.
        bytes += QByteArray::fromHex("1e3c5a00"
                                     "feffff00") +
                 QByteArray::fromHex("01000000");
        Put32(bytes, 2, uint32_t(bytes.size()));
        QImage picture = Opaque(2, 1);
        QVERIFY(MaskFile::ApplyMask(bytes, picture));
        // Each entry maps to the mean of its three channels, and (255 + 255 + 254) / 3 = 254.67
        // gives 254. Pixel 0 uses entry 1.
        QCOMPARE(qAlpha(At(picture, 0, 0)), 254);
        QCOMPARE(qAlpha(At(picture, 1, 0)), 60);
    }

    // Each row patches one field of a valid 4x3 mask or cuts it short. The offsets are 28 bits per
    // pixel, 18 width, 22 height (negative for top-down), 26 planes, 30 compression, 0 signature
    // and 46 colours used. Colours used 0 means a full 256-entry palette, which 600 bytes cannot
    // hold, and 1086 bytes hold only two of the three 4-byte rows. Colours used 16 leaves alphas
    // up to 202 indexing past the palette.
    void rejectsMasksThatDoNotFit_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("width"); // 2 or 4 bytes
        QTest::addColumn<uint>("value");
        QTest::addColumn<int>("truncateTo"); // -1: keep whole file
        QTest::newRow("24 bits") << 28 << 2 << 24u << -1;
        QTest::newRow("one pixel narrower") << 18 << 4 << 3u << -1;
        QTest::newRow("one pixel taller") << 22 << 4 << 4u << -1;
        QTest::newRow("top-down") << 22 << 4 << uint(-3) << -1;
        QTest::newRow("two planes") << 26 << 2 << 2u << -1;
        QTest::newRow("RLE compressed") << 30 << 4 << 1u << -1;
        QTest::newRow("bad signature") << 0 << 2 << 0x5842u << -1;
        QTest::newRow("palette over 256") << 46 << 4 << 300u << -1;
        QTest::newRow("palette past end") << 46 << 4 << 0u << 600;
        QTest::newRow("short rows") << 0 << 0 << 0u << 1078 + 8;
        QTest::newRow("header only") << 0 << 0 << 0u << 30;
        QTest::newRow("index past palette") << 46 << 4 << 16u << -1;
    }
    void rejectsMasksThatDoNotFit() {
        QFETCH(int, offset);
        QFETCH(int, width);
        QFETCH(uint, value);
        QFETCH(int, truncateTo);
        const QImage original = WithAlpha(4, 3);
        QByteArray bytes = MaskFile::EncodeMask(original);
        if (width == 2)
            Put16(bytes, offset, uint16_t(value));
        else if (width == 4)
            Put32(bytes, offset, value);
        if (truncateTo >= 0)
            bytes.truncate(truncateTo);
        QImage picture = Opaque(4, 3);
        const QImage before = picture;
        QVERIFY(!MaskFile::ApplyMask(bytes, picture));
        QCOMPARE(picture, before);
    }

    void rejectedFileLeavesPictureUnchanged() {
        QTemporaryDir dir;
        const QString path = dir.filePath("pic.png");
        QVERIFY(MaskFile::SaveMaskFile(path, WithAlpha(3, 3)));
        QImage picture = Opaque(4, 3);
        const QImage before = picture;
        // The saved mask is 3x3 and the picture 4x3, so the file is refused and the picture stays
        // as it was.
        QVERIFY(!MaskFile::ApplyMaskFile(path, picture));
        QCOMPARE(picture, before);
    }
};

} // namespace tst_maskfile

VXG_TEST_GUILESS_MAIN(tst_maskfile::TestMaskFile)
#include "tst_maskfile.moc"
