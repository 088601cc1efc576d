/*
 * Tests reading and writing picture files: pictures saved as BMP or PNG by PictureFile read back
 * with their alpha, and unreadable or missing input gives a null image. FindPicture and
 * PictureFolder pick one file per texture name, and PcxReader decodes paletted, packed, planar and
 * RGBA PCX and refuses malformed headers. Helpers build files byte by byte, such as PCX headers
 * and palettes, PNG chunks whose length can lie, and raw BMP and JPEG headers, so each case
 * controls exactly what the decoder sees. Oversized claims are checked through both the reason
 * text and the process's peak memory, and Load is also tried on a FIFO and a folder.
 */
#include "TestRegistry.h"
#include "support/PixelHelpers.h"
#include "texture/PcxReader.h"
#include "texture/PictureFile.h"
#include "texture/PictureFolder.h"

#include <QBuffer>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <sys/resource.h>
#include <sys/stat.h>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_picturefile {

namespace {

// Straight colours (x*60, y*60, 90) with alpha 255, 128 and 0 by column.
QImage Sample() {
    QImage straight(3, 2, QImage::Format_ARGB32);
    const int alpha[] = {255, 128, 0};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            straight.setPixel(x, y, qRgba(x * 60, y * 60, 90, alpha[x]));
    // Column 2 has alpha 0, so premultiplying turns its colour to zero; round trips are therefore
    // compared in the premultiplied format, where such pixels are all zero on both sides.
    return straight.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Sets only the fields the reader is tested on: the leading bytes 0x0A and 5, the encoding (the
// raw tests pass 0 and the RLE tests keep 1), bits per pixel, the window maxima at 8 and 10, the
// plane count at 65 and bytes per line at 66. The window minima at 4 and 6 stay zero, so a maximum
// of w - 1 gives width w.
QByteArray PcxHeader(int w, int h, int planes, int bytesPerLine, int encoding = 1, int bitsPerPixel = 8) {
    QByteArray header(PcxReader::HeaderSize, '\0');
    header[0] = 0x0A;
    header[1] = 5;
    header[2] = char(encoding);
    header[3] = char(bitsPerPixel);
    qToLittleEndian<uint16_t>(uint16_t(w - 1), header.data() + 8);
    qToLittleEndian<uint16_t>(uint16_t(h - 1), header.data() + 10);
    header[65] = char(planes);
    qToLittleEndian<uint16_t>(uint16_t(bytesPerLine), header.data() + 66);
    return header;
}

// A trailing palette of 769 bytes: marker byte 12, then 256 triples (i, 255 - i, 7). Index 10 maps
// to (10, 245, 7) and index 20 maps to (20, 235, 7).
QByteArray Palette() {
    QByteArray palette(1, char(12));
    for (int i = 0; i < 256; ++i)
        palette.append(char(i)).append(char(255 - i)).append(char(7));
    return palette;
}

QByteArray Be32(quint32 v) {
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

// A PNG chunk: length, type, data, and a checksum nobody looks at before the length.
QByteArray PngChunk(const QByteArray& type, const QByteArray& data, qint64 claimed = -1) {
    // A negative claimed writes the true length. Any other value is written as is, so the header
    // can promise far more than the data that follows.
    return Be32(quint32(claimed < 0 ? data.size() : claimed)) + type + data + QByteArray(4, '\0');
}

// The PNG signature, then an IHDR chunk with the given width and height followed by five fixed
// bytes. Nothing else is appended, and the cut-short case relies on that.
QByteArray PngStart(quint32 width, quint32 height) {
    return QByteArray("\x89PNG\r\n\x1A\n", 8) +
           PngChunk("IHDR", Be32(width) + Be32(height) + QByteArray::fromHex("0806000000"));
}

qint64 PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is a high-water mark, in kilobytes on Linux, so a later reading only grows when
    // the process passes its earlier peak.
    return usage.ru_maxrss;
}

} // namespace

class TestPictureFile : public QObject {
    Q_OBJECT
  private slots:
    void bmp32ReadsBackWithAlpha() {
        QTemporaryDir dir;
        const QString path = dir.filePath("TXUR0001.BMP");
        const QImage picture = Sample();
        QVERIFY(PictureFile::SaveBmp32(path, picture));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(bytes.left(2), QByteArray("BM"));
        // Offset 28 of the BMP header holds the bits per pixel.
        QCOMPARE(qFromLittleEndian<uint16_t>(bytes.constData() + 28), uint16_t(32));
        // Straight colour in the file: the half-transparent pixel keeps its full red.
        const int bottomRowMiddle = 122 + 4;
        // The test takes pixel data to start at offset 122 with the bottom row first, so +4 steps
        // to pixel (1, 1). In blue, green, red, alpha order, +2 is red: 60 straight, where
        // premultiplying would have given about 60 * 128 / 255 = 30.
        QCOMPARE(uchar(bytes[bottomRowMiddle + 2]), uchar(60));
        QCOMPARE(uchar(bytes[bottomRowMiddle + 3]), uchar(128));

        // Qt's own BMP reader must also see the alpha channel, and its result equals the sample
        // once it is premultiplied.
        QImage viaQt(path);
        QVERIFY(viaQt.hasAlphaChannel());
        QCOMPARE(viaQt.convertToFormat(QImage::Format_ARGB32_Premultiplied), picture);
        QCOMPARE(PictureFile::Load(path), picture);
    }

    void pngReadsBackWithAlpha() {
        QTemporaryDir dir;
        const QString path = dir.filePath("t.png");
        QVERIFY(PictureFile::SavePng(path, Sample()));
        QCOMPARE(QImageReader(path).format(), QByteArray("png"));
        QCOMPARE(PictureFile::Load(path), Sample());
    }

    void unreadableFilesGiveEmptyPicture_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("hello, this is no picture");
        // The first 60 bytes of a real BMP: a valid start whose pixel data is gone.
        QTest::newRow("bmp header only") << PictureFile::EncodeBmp32(Sample()).left(60);
    }
    void unreadableFilesGiveEmptyPicture() {
        QFETCH(QByteArray, bytes);
        QVERIFY(PictureFile::Decode(bytes).isNull());
    }

    void missingFileGivesEmptyPicture() { QVERIFY(PictureFile::Load("/nonexistent/x.png").isNull()); }

    void findsPictureWithAnyExtensionCase() {
        QTemporaryDir dir;
        // TXUR0002 exists only with a non-picture extension, and TXUR00051 merely starts with
        // TXUR0005, so both lookups find nothing. Names and extensions match whatever their case.
        for (const QString name : {"TXUR0002.TXT", "TXUR0003.Png", "txur0004.bmp", "TXUR00051.BMP"}) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QCOMPARE(PictureFile::FindPicture(dir.path(), "TXUR0003"), dir.filePath("TXUR0003.Png"));
        QCOMPARE(PictureFile::FindPicture(dir.path(), "TXUR0004"), dir.filePath("txur0004.bmp"));
        QVERIFY(PictureFile::FindPicture(dir.path(), "TXUR0002").isEmpty());
        QVERIFY(PictureFile::FindPicture(dir.path(), "TXUR0005").isEmpty());
    }

    // Several files can carry a texture's name: the first by name (code unit
    // order, so upper case before lower case) wins, as it always has, and
    // mask files, unknown extensions and longer names never match.
    void picksTheSameFileAmongCandidates_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one file") << QStringList{"TXUR0001.BMP", "TXUR0001_TM.BMP"} << "TXUR0001.BMP";
        // In code unit order 'B' sorts before 'p', and upper-case 'T' sorts before 't', so
        // TXUR0001.BMP comes first.
        QTest::newRow("upper before lower")
            << QStringList{"txur0001.bmp", "TXUR0001.png", "TXUR0001.BMP"} << "TXUR0001.BMP";
        // By code unit, ".gif" sorts before ".jpeg" and ".tif", so it wins however the folder
        // lists them.
        QTest::newRow("extension order")
            << QStringList{"TXUR0001.tif", "TXUR0001.gif", "TXUR0001.jpeg"} << "TXUR0001.gif";
        // 'X' (0x58) sorts before 'x' (0x78), so the PCX wins over the PNG.
        QTest::newRow("mixed case name") << QStringList{"tXuR0001.PCX", "txur0001.Png"} << "tXuR0001.PCX";
        QTest::newRow("only a mask") << QStringList{"TXUR0001_TM.BMP", "TXUR0001.txt"} << "";
        QTest::newRow("two dots") << QStringList{"TXUR0001.BMP.png", "TXUR0001.x.bmp"} << "";
        QTest::newRow("longer name") << QStringList{"TXUR00011.BMP", "TXUR0001"} << "";
    }
    void picksTheSameFileAmongCandidates() {
        QFETCH(QStringList, files);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        for (const QString& name : files) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // An empty expectation means no match, and is compared as a null QString.
        QCOMPARE(PictureFile::FindPicture(dir.path(), "TXUR0001"),
                 expected.isEmpty() ? QString() : dir.filePath(expected));
    }

    void folderIsListedOnceForAnyNumberOfLookups() {
        int listings = 0;
        QStringList asked;
        // The folder takes its path, a function that lists it and a function that says whether a
        // file can be read. Both are counted here.
        const PictureFolder folder(
            "/pictures",
            [&listings](const QString& path) {
                ++listings;
                return path == "/pictures" ? QStringList{"TXUR0001.BMP", "TXUR0001_TM.BMP", "txur0002.png",
                                                         "TXUR0002.gif", "notes.txt"}
                                           : QStringList();
            },
            [&asked](const QString& path) {
                asked.append(path);
                return !path.endsWith(".gif"); // an unreadable file is passed over
            });
        // Each round asks about TXUR0001 once, because its .BMP is readable. It asks about
        // TXUR0002 twice: .gif comes first by code unit and is refused, then .png is accepted.
        // TXUR0003 and notes ask nothing. That makes 3 asks a round and 300 in all.
        for (int round = 0; round < 100; ++round) {
            QCOMPARE(folder.Find("TXUR0001"), QStringLiteral("/pictures/TXUR0001.BMP"));
            QCOMPARE(folder.Find("TXUR0002"), QStringLiteral("/pictures/txur0002.png"));
            QVERIFY(folder.Find("TXUR0003").isEmpty());
            QVERIFY(folder.Find("notes").isEmpty());
        }
        // The listing is kept after the first Find, while readability is asked again on every
        // lookup.
        QCOMPARE(listings, 1);
        // Only the candidates of a lookup are asked, never the whole folder.
        QCOMPARE(asked.mid(0, 3),
                 (QStringList{"/pictures/TXUR0001.BMP", "/pictures/TXUR0002.gif", "/pictures/txur0002.png"}));
        QCOMPARE(asked.size(), 300);
    }

    void pcxPalettedRle() {
        // 3x2, bytes per line 4 (even padding); the run of four 20s crosses from line 0 into line 1,
        // and the padding byte 0xC3 needs a run of one.
        const QByteArray data = QByteArray::fromHex("0a"
                                                    "c4"
                                                    "14"
                                                    "01"
                                                    "02"
                                                    "c1"
                                                    "c3");
        const QByteArray file = PcxHeader(3, 2, 1, 4) + data + Palette();
        const QImage image = PcxReader::Read(file);
        QCOMPARE(image.size(), QSize(3, 2));
        QCOMPARE(At(image, 0, 0), qRgba(10, 245, 7, 255));
        QCOMPARE(At(image, 1, 0), qRgba(20, 235, 7, 255));
        QCOMPARE(At(image, 0, 1), qRgba(20, 235, 7, 255));
        QCOMPARE(At(image, 1, 1), qRgba(1, 254, 7, 255));
        QCOMPARE(At(image, 2, 1), qRgba(2, 253, 7, 255));
        QCOMPARE(At(image, 2, 0), qRgba(20, 235, 7, 255));
        // Decode gets only the bytes, and recognising them as PCX it produces the same image.
        QCOMPARE(PictureFile::Decode(file), image);
    }

    void pcxTrueColourUncompressed() {
        // 2x1, planes red, green, blue of 2 bytes each.
        const QByteArray file = PcxHeader(2, 1, 3, 2, 0) + QByteArray::fromHex("ff00"
                                                                               "0080"
                                                                               "10ff");
        // Each line holds its planes one after another: red ff 00, green 00 80, blue 10 ff. So
        // pixel 0 is (255, 0, 16) and pixel 1 is (0, 128, 255).
        const QImage image = PcxReader::Read(file);
        QCOMPARE(image.size(), QSize(2, 1));
        QCOMPARE(At(image, 0, 0), qRgba(255, 0, 16, 255));
        QCOMPARE(At(image, 1, 0), qRgba(0, 128, 255, 255));
    }

    void pcxWithoutPaletteIsGrey() {
        // With no trailing palette, an 8-bit index becomes a grey of that level: 0x80 gives 128.
        const QImage image = PcxReader::Read(PcxHeader(2, 1, 1, 2) + QByteArray::fromHex("4080"));
        QCOMPARE(At(image, 1, 0), qRgba(128, 128, 128, 255));
    }

    void pcxVariants_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QRgb>>("row"); // row 0 as read
        const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
        // 0xA5 0xC0, read from the most significant bit, gives 1 0 1 0 0 1 0 1 1 1 for the ten
        // pixels, and a set bit is white.
        QTest::newRow("1 bit, no header palette: black and white")
            << PcxHeader(10, 1, 1, 2, 0, 1) + QByteArray::fromHex("a5c0")
            << QList<QRgb>{white, black, white, black, black, white, black, white, white, white};
        QByteArray twoColours = PcxHeader(3, 1, 1, 2, 1, 1);
        // The 16-colour header palette starts at offset 16, and its first two entries become the
        // two colours. 0x40 has the bits 0 1 0 for the three pixels.
        twoColours.replace(16, 6,
                           QByteArray::fromHex("102030"
                                               "f0e0d0"));
        QTest::newRow("1 bit, header palette, rle")
            << twoColours + QByteArray::fromHex("c2"
                                                "40") // a run of two 0x40 bytes: the line and its padding
            << QList<QRgb>{qRgb(16, 32, 48), qRgb(240, 224, 208), qRgb(16, 32, 48)};
        QTest::newRow("4 bits packed, EGA colours")
            << PcxHeader(3, 1, 1, 2, 0, 4) + QByteArray::fromHex("1230")
            << QList<QRgb>{qRgb(0, 0, 0xAA), qRgb(0, 0xAA, 0), qRgb(0, 0xAA, 0xAA)};
        // Plane k supplies bit k of the index. Pixel 0 takes its set bits from planes 0 and 2,
        // giving index 5; pixel 1 takes them from planes 1 and 2, giving index 6.
        QTest::newRow("4 planes of 1 bit (EGA)") << PcxHeader(2, 1, 4, 2, 0, 1) + QByteArray::fromHex("8000"
                                                                                                      "4000"
                                                                                                      "c000"
                                                                                                      "0000")
                                                 << QList<QRgb>{qRgb(0xAA, 0, 0xAA), qRgb(0xAA, 0x55, 0)};
        // The fourth plane is alpha. 0x80 gives pixel 0 an alpha of 128, so it is expected
        // premultiplied.
        QTest::newRow("4 planes of 8 bits (RGBA)")
            << PcxHeader(2, 1, 4, 2, 0) + QByteArray::fromHex("ff00"
                                                              "0080"
                                                              "10ff"
                                                              "80ff")
            << QList<QRgb>{qPremultiply(qRgba(255, 0, 16, 128)), qRgba(0, 128, 255, 255)};
    }
    void pcxVariants() {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QRgb>, row);
        const QImage image = PictureFile::Decode(bytes);
        QCOMPARE(image.size(), QSize(int(row.size()), 1));
        // Every variant comes out as premultiplied ARGB32, whatever its bit depth.
        QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
        for (int x = 0; x < row.size(); ++x)
            QCOMPARE(At(image, x, 0), row[x]);
    }

    void hostilePcxIsRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        // A 64x64 RLE image needs 4096 bytes, but 0xC5 0xFF yields only five.
        QTest::newRow("truncated rle") << PcxHeader(64, 64, 1, 64) + QByteArray::fromHex("c5ff") + Palette();
        // 0xC2 is the last byte, so its run has no value byte.
        QTest::newRow("run without value") << PcxHeader(2, 1, 1, 2) + QByteArray::fromHex("01c2");
        // Three raw planes of 4 bytes over 4 lines need 48 bytes, and only 20 follow.
        QTest::newRow("truncated raw") << PcxHeader(4, 4, 3, 4, 0) + QByteArray(20, 'x');
        QTest::newRow("huge size, tiny file")
            << PcxHeader(65535, 65535, 3, 65535) + QByteArray(10, char(0xFF));
        // Eight pixels of one byte each cannot fit in 4 bytes per line.
        QTest::newRow("line shorter than width") << PcxHeader(8, 1, 1, 4) + QByteArray(8, 'x');
        QTest::newRow("two planes") << PcxHeader(2, 1, 2, 2) + QByteArray(8, 'x');
        QTest::newRow("4 bits in 4 planes") << PcxHeader(2, 1, 4, 2, 0, 4) + QByteArray(8, 'x');
        // 17 one-bit pixels need 3 bytes, but each line holds 2.
        QTest::newRow("1-bit line shorter than width") << PcxHeader(17, 1, 1, 2, 0, 1) + QByteArray(8, 'x');
        // Four one-bit planes of 2 bytes over 2 lines need 16 bytes, and only 15 follow.
        QTest::newRow("truncated planes") << PcxHeader(16, 2, 4, 2, 0, 1) + QByteArray(15, 'x');
        QTest::newRow("inverted window") << [] {
            QByteArray h = PcxHeader(2, 2, 1, 2);
            // Offset 4 is the window's minimum x, and 10 lies past the maximum of 1.
            qToLittleEndian<uint16_t>(10, h.data() + 4);
            return h + QByteArray(8, 'x');
        }();
        // Cut to its first 100 bytes, so the header ends early.
        QTest::newRow("header cut") << PcxHeader(2, 1, 1, 2).left(100);
    }
    void hostilePcxIsRefused() {
        QFETCH(QByteArray, bytes);
        QVERIFY(PcxReader::Read(bytes).isNull());
        QVERIFY(PictureFile::Decode(bytes).isNull());
    }

    // Pictures whose headers claim more than the file holds or more than the
    // side limit: refused from their bytes, before a decoder allocates what
    // they claim, with the reason in words.
    void claimsBeyondTheFileAreRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("why");
        QTest::newRow("PNG text chunk of 2 GiB")
            << PngStart(4, 4) + PngChunk("tEXt", "a", 0x7FFFFFF0) << "claims 2147483632 bytes";
        QTest::newRow("PNG chunk length above 2 GiB")
            << PngStart(4, 4) + PngChunk("zTXt", "a", 0xFFFFFFF0) << "more than the file holds";
        // 8193 is one more than the 8192-pixel side limit.
        QTest::newRow("PNG wider than the limit")
            << PngStart(8193, 1) + PngChunk("IEND", {}) << "larger than 8192 pixels a side";
        // The signature and IHDR with nothing after them.
        QTest::newRow("PNG cut short") << PngStart(4, 4) << "cut short";
        QTest::newRow("JPEG segment past the end")
            << QByteArray::fromHex("ffd8ffe0ff00") + QByteArray(10, 'x') << "claims 65280 bytes";
        QTest::newRow("JPEG frame above the limit")
            << QByteArray::fromHex("ffd8ffc0000b08ffffffff01011100ffda0002") << "65535 x 65535";
        QTest::newRow("BMP of 65535 x 65535") << [] {
            // A bare BMP header: file size 70, pixels at offset 54, a 40-byte info header, 65535
            // by 65535, one plane and 32 bits per pixel, with only 16 pixel bytes behind it.
            QByteArray bmp(54, '\0');
            bmp[0] = 'B';
            bmp[1] = 'M';
            qToLittleEndian<quint32>(54 + 16, bmp.data() + 2);
            qToLittleEndian<quint32>(54, bmp.data() + 10);
            qToLittleEndian<quint32>(40, bmp.data() + 14);
            qToLittleEndian<qint32>(65535, bmp.data() + 18);
            qToLittleEndian<qint32>(65535, bmp.data() + 22);
            qToLittleEndian<quint16>(1, bmp.data() + 26);
            qToLittleEndian<quint16>(32, bmp.data() + 28);
            return bmp + QByteArray(16, 'x');
        }() << "larger than 8192 pixels a side";
    }
    void claimsBeyondTheFileAreRefused() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        // Read before decoding so only growth during this decode counts. Since the mark is a peak,
        // an allocation below an earlier peak would go unseen.
        const qint64 peakBefore = PeakKilobytes();
        QString reason;
        QVERIFY(PictureFile::Decode(bytes, &reason).isNull());
        QVERIFY2(reason.contains(why), qPrintable(reason));
        // No more than a little working memory, whatever the header claimed.
        QVERIFY2(PeakKilobytes() - peakBefore < 64 * 1024,
                 qPrintable(QString::number(PeakKilobytes() - peakBefore)));
    }

    // A valid PNG with its chunks in order still loads after the look-over.
    void wellFormedPngPassesTheLookOver() {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // Qt encodes the straight-alpha form of the sample into memory. Decoding must give back
        // the premultiplied sample and leave the reason empty.
        QVERIFY(Sample().convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG"));
        QString why;
        QCOMPARE(PictureFile::Decode(png, &why), Sample());
        QVERIFY(why.isEmpty());
    }

    // Only regular files are read: a FIFO would block the read forever.
    void onlyRegularFilesAreRead() {
        QTemporaryDir dir;
        const QString fifo = dir.filePath("picture.png");
        // The named pipe carries a picture name, so only its file type can lead to refusal.
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QString why;
        QVERIFY(PictureFile::Load(fifo, &why).isNull());
        QVERIFY2(why.contains("FIFO"), qPrintable(why));
        // The temporary folder itself must be refused with a reason that names a folder.
        QVERIFY(PictureFile::Load(dir.path(), &why).isNull());
        QVERIFY2(why.contains("folder"), qPrintable(why));
        QVERIFY(PictureFile::Load(dir.filePath("none.png"), &why).isNull());
        QVERIFY2(why.contains("No such file"), qPrintable(why));
    }

    void filterPattern() {
        QCOMPARE(PictureFile::FilterPattern(), "*.bmp;*.gif;*.jpg;*.jpeg;*.pcx;*.png;*.tif;*.tiff;");
    }

    void readsTiff() {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.tif");
        // Writing depends on Qt's TIFF image plugin being available, and only the size of the
        // loaded picture is compared.
        QVERIFY(Sample().save(path, "TIFF"));
        QCOMPARE(PictureFile::Load(path).size(), QSize(3, 2));
    }
};

} // namespace tst_picturefile

VXG_TEST_GUILESS_MAIN(tst_picturefile::TestPictureFile)
#include "tst_picturefile.moc"
