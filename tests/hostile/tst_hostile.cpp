// Damaged and crafted inputs: each case is a file a user could be handed,
// built in code, that once crashed, hung or ate memory.
#include "TestRegistry.h"
#include "TestSupport.h"
#include "db/ContainerFormat.h"
#include "db/DbStatus.h"
#include "db/GraphicDB.h"
#include "texture/PcxReader.h"
#include "texture/PictureFile.h"
#include "texture/PictureFit.h"
#include "texture/PictureLimit.h"
#include "texture/TextureDecoder.h"
#include "texture/TxurHeader.h"
#include "descriptor/DatabaseSave.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <optional>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_hostile {

namespace {

// An opaque picture of one colour, used wherever only the size matters.
QImage Solid(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(qRgba(10, 20, 30, 255));
    return image;
}

// PCX header: 0x0A, version 5, RLE, and 8 bits a pixel. Little-endian fields follow: the last
// pixel indices w - 1 and h - 1 at 8 and 10, and bytes per line at 66. The plane count is at 65.
QByteArray PcxHeader(int w, int h, int planes, int bytesPerLine) {
    QByteArray header(PcxReader::HeaderSize, '\0');
    header[0] = 0x0A;
    header[1] = 5;
    header[2] = 1; // RLE
    header[3] = 8;
    qToLittleEndian<uint16_t>(uint16_t(w - 1), header.data() + 8);
    qToLittleEndian<uint16_t>(uint16_t(h - 1), header.data() + 10);
    header[65] = char(planes);
    qToLittleEndian<uint16_t>(uint16_t(bytesPerLine), header.data() + 66);
    return header;
}

// A texture element whose header claims `w` x `h` but holds only a few bytes.
QByteArray ClaimingTexture(int w, int h) {
    TxurHeader header;
    header.width = uint16_t(w);
    header.height = uint16_t(h);
    // Exactly 64 bytes follow, the data of 4 x 4, so ClaimingTexture(4, 4) is whole and any larger
    // claim is short.
    header.dataSize = uint32_t(qint64(w) * h * 4);
    return header.ToBytes() + QByteArray(64, 'x');
}

// A container with one TXUR2000 section holding the given elements.
QByteArray Database(const QList<QByteArray>& textures) {
    QList<DbSection> sections(1);
    sections[0].name = "TXUR2000";
    sections[0].elements = textures;
    return ContainerFormat::Write(DbHeader::Default(), sections, false);
}

} // namespace

class tst_hostile : public QObject {
    Q_OBJECT

  private slots:
    // Sizes beyond MaxSide a side, or with an empty side, must yield no image on any path, while
    // MaxSide x 2 must be allocated.
    void fittingRefusesCanvasBeyondLimit_data() {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<bool>("made");
        QTest::newRow("65535 square") << 65535 << 65535 << false;
        QTest::newRow("one side too long") << PictureLimit::MaxSide + 1 << 1 << false;
        QTest::newRow("other side too long") << 1 << PictureLimit::MaxSide + 1 << false;
        QTest::newRow("empty") << 0 << 4 << false;
        QTest::newRow("longest side allowed") << PictureLimit::MaxSide << 2 << true;
    }
    void fittingRefusesCanvasBeyondLimit() {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(bool, made);
        const QImage picture = Solid(3, 2);
        // Fitting methods 0 to 6 are all tried with the same size, and all must agree.
        for (int method = 0; method <= 6; ++method)
            QCOMPARE(!PictureFit::FitImage(picture, w, h, method, QColor()).isNull(), made);
        QCOMPARE(!PictureFit::PlaceImage(picture, w, h, 0, 0, 0).isNull(), made);
        QCOMPARE(!PictureFit::Rescale(picture, w, h).isNull(), made);
        QCOMPARE(!PictureLimit::Allocate(w, h).isNull(), made);
        QCOMPARE(PictureLimit::Fits(w, h), made);
    }

    // Why names the side limit when a side exceeds it, and otherwise blames memory, as here for
    // 100 x 100.
    void limitSaysWhy() {
        QCOMPARE(PictureLimit::Why(65535, 65535),
                 "a picture of 65535 x 65535 pixels is larger than 8192 pixels a side");
        QCOMPARE(PictureLimit::Why(100, 100), "not enough memory for a picture of 100 x 100 pixels");
    }

    void decoderUsesTheSameLimit() {
        // 65535 exceeds the limit, so the decoder returns nothing. MaxSide x 1 still decodes to
        // its full size, although the element holds only 64 bytes.
        QVERIFY(TextureDecoder::DecodeTexture(ClaimingTexture(65535, 2)).isNull());
        QCOMPARE(TextureDecoder::DecodeTexture(ClaimingTexture(PictureLimit::MaxSide, 1)).size(),
                 QSize(PictureLimit::MaxSide, 1));
    }

    // Three planes of 65535 bytes a line for a picture 64 pixels wide: the
    // data below, all runs of 63, once unpacked to 400 MB.
    void pcxWithInflatedLinesIsRefused() {
        const int height = 2048;
        // Each 0xFF 0xFF pair is a run of 63 bytes, so the runs cover 3 x 65535 x 2048 =
        // 402,647,040 unpacked bytes, plus one spare pair.
        const QByteArray runs(qint64(3) * 65535 * height / 63 * 2 + 2, char(0xFF));
        const QByteArray file = PcxHeader(64, height, 3, 65535) + runs;
        // CanRead, Read and the generic PictureFile decoder all refuse it.
        QVERIFY(!PcxReader::CanRead(file));
        QVERIFY(PcxReader::Read(file).isNull());
        QVERIFY(PictureFile::Decode(file).isNull());
    }

    void pcxLinePaddingMustFitWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("bytesPerLine");
        QTest::addColumn<bool>("read");
        QTest::newRow("exact") << 4 << 4 << true;
        // Per these rows, lines padded by 1 to 3 bytes are read. Lines padded by 4 bytes, or
        // shorter than the width, are refused.
        QTest::newRow("padded to even") << 3 << 4 << true;
        QTest::newRow("padded to four") << 5 << 8 << true;
        QTest::newRow("shorter than the width") << 4 << 3 << false;
        QTest::newRow("far longer than the width") << 4 << 8 << false;
        QTest::newRow("wider than the limit")
            << PictureLimit::MaxSide + 1 << PictureLimit::MaxSide + 1 << false;
    }
    void pcxLinePaddingMustFitWidth() {
        QFETCH(int, width);
        QFETCH(int, bytesPerLine);
        QFETCH(bool, read);
        // One line, raw bytes as RLE literals below 0xC0.
        const QByteArray file = PcxHeader(width, 1, 1, bytesPerLine) + QByteArray(bytesPerLine, char(0x10));
        // Each 0x10 byte is below 0xC0, so it is a literal pixel and the line holds exactly
        // bytesPerLine bytes.
        QCOMPARE(!PcxReader::Read(file).isNull(), read);
    }

    void containerOffsetsMustFit32Bits_data() {
        QTest::addColumn<QList<qint64>>("lengths");
        QTest::addColumn<bool>("mapgfx");
        QTest::addColumn<bool>("fits");
        // Lengths are in bytes. A plain section must keep its elements' offsets within 32 bits.
        // MAPGFX counts in words, so it takes an element of 4 GiB but not one of 16 GiB.
        const qint64 fourGiB = qint64(1) << 32;
        QTest::newRow("small") << QList<qint64>{8, 0, 12} << false << true;
        QTest::newRow("end offset just fits") << QList<qint64>{fourGiB - 64} << false << true;
        QTest::newRow("element of 4 GiB") << QList<qint64>{fourGiB} << false << false;
        QTest::newRow("two halves reach 4 GiB") << QList<qint64>{fourGiB / 2, fourGiB / 2} << false << false;
        // The first element fits, but the ones after it start beyond the 32-bit range.
        QTest::newRow("later element starts beyond") << QList<qint64>{fourGiB - 4, 4, 8} << false << false;
        QTest::newRow("MAPGFX counts words") << QList<qint64>{fourGiB} << true << true;
        QTest::newRow("MAPGFX 16 GiB") << QList<qint64>{4 * fourGiB} << true << false;
    }
    void containerOffsetsMustFit32Bits() {
        QFETCH(QList<qint64>, lengths);
        QFETCH(bool, mapgfx);
        QFETCH(bool, fits);
        QCOMPARE(ContainerFormat::SectionWords(lengths, mapgfx).has_value(), fits);
    }

    void writerKeepsSmallDatabases() {
        QList<DbSection> sections(1);
        sections[0].name = "TEXT2000";
        sections[0].elements = {QByteArray(8, 'a'), {}, QByteArray(5, 'b')};
        // Small sections fit both with and without the MAPGFX flag.
        QVERIFY(ContainerFormat::Fits(sections, false));
        QVERIFY(ContainerFormat::Fits(sections, true));
        // For lengths 8, 0 and 5, the expected count is (16 + 16 + 13 + 3) / 4 = 12 words.
        QCOMPARE(*ContainerFormat::SectionWords({8, 0, 5}, false), uint32_t((16 + 16 + 13 + 3) / 4));
    }

    // 65535 x 65535 once built a 16 GiB canvas and copied into it when the
    // allocation failed; now the texture is refused with the reason, and with
    // nothing imported no output is written.
    void textureImportRefusesClaimedSize_data() {
        QTest::addColumn<QList<QByteArray>>("textures");
        QTest::addColumn<bool>("written");
        QTest::newRow("only the damaged texture")
            << QList<QByteArray>{ClaimingTexture(65535, 65535)} << false;
        QTest::newRow("one good texture beside it")
            << QList<QByteArray>{ClaimingTexture(65535, 65535), ClaimingTexture(4, 4)} << true;
    }
    // Each fitting method must fail with status 1 and give the size reason for texture 0000. The
    // output and its .inf appear only when another texture was imported.
    void textureImportRefusesClaimedSize() {
        QFETCH(QList<QByteArray>, textures);
        QFETCH(bool, written);
        QTemporaryDir dir;
        const QString db = dir.filePath("theme.vxg"), out = dir.filePath("out.vxg");
        QVERIFY(TestSupport::WriteFile(db, Database(textures)));
        // One PNG per slot, named TXUR0000.png onward with four upper-case hex digits, for the
        // tool to import.
        for (int i = 0; i < textures.size(); ++i)
            QVERIFY(Solid(3, 2).save(dir.filePath(QString::asprintf("TXUR%04X.png", i)), "PNG"));
        for (const char* method : {"0", "4", "1"}) {
            QByteArray err;
            const int status = TestSupport::RunTool(
                {"texture-import", db, dir.path(), "-o", out, "--method", method}, nullptr, &err);
            QCOMPARE(status, 1);
            QVERIFY2(
                err.contains(
                    "Cannot fit the picture to texture 0000: a picture of 65535 x 65535 pixels is larger "
                    "than 8192 pixels a side"),
                err.constData());
            QCOMPARE(QFile::exists(out), written);
            QCOMPARE(QFile::exists(out + ".inf"), written);
            // The outputs are removed so the run for the next method starts without them.
            QFile::remove(out);
            QFile::remove(out + ".inf");
        }
    }
};

} // namespace tst_hostile

VXG_TEST_GUILESS_MAIN(tst_hostile::tst_hostile)
#include "tst_hostile.moc"
