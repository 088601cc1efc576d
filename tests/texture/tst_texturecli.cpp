/*
 * Runs the command-line tool as a separate process against databases built in a temporary folder.
 * initTestCase writes one texture section of six elements, including an empty one at index 1 and
 * one with an unrecognised type at index 3, into a plain and a bzip2-compressed database. Every
 * later slot reads m_dir, m_plain, m_compressed and m_textures, so initTestCase must run first.
 * Run collects the exit code and both output streams, and TextureIn reopens a written database to
 * pull out one texture for comparison.
 */
#include "TestRegistry.h"
#include "support/ImageFixtures.h"
#include "support/PixelHelpers.h"
#include "db/ContainerFormat.h"
#include "db/DatabaseFile.h"
#include "descriptor/DatabaseSave.h"
#include "db/GraphicDB.h"
#include "texture/MaskFile.h"
#include "texture/PictureFile.h"
#include "texture/TextureDecoder.h"
#include "texture/TextureEncoder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_texturecli {

namespace {

// The optional is dereferenced directly, so every type and size passed here must be one the
// encoder accepts.
QByteArray Texture(uint32_t type, const QImage& picture) {
    TxurHeader header;
    header.type = type;
    header.width = uint16_t(picture.width());
    header.height = uint16_t(picture.height());
    return *TextureEncoder::EncodeTexture(header, picture);
}

struct Result {
    // Stays -1 when the tool does not exit normally, a value no test expects.
    int exitCode = -1;
    QString out, err;
};

// Waits with no timeout, so a hung tool hangs the test; an abnormal exit is turned into -1 rather
// than a code that could match 0, 1 or 2.
Result Run(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(VXGTOOL_PATH), args);
    process.waitForFinished(-1);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

using ImageFixtures::SemiTransparent;

class TestTextureCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The same database saved twice, so listing and export can be checked on both forms.
    QString m_plain, m_compressed;
    // The elements as written, by index; exports and untouched imports are compared against these
    // bytes.
    QList<QByteArray> m_textures;

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // The header's type is not one the tool recognises, and its 16 filler bytes match dataSize so
    // the element is still well-sized; listing reports it with the unknown-type label and import
    // cannot encode into it.
    static QByteArray UnknownTexture() {
        TxurHeader header;
        header.type = 0x4242;
        header.width = 4;
        header.height = 4;
        header.dataSize = 16;
        return header.ToBytes() + QByteArray(16, 'x');
    }

    // Returns an empty array when loading fails, so comparisons then fail instead of reading a
    // missing section; the compressed flag Load fills in is not used.
    QByteArray TextureIn(const QString& database, int index) const {
        GraphicDB db;
        bool compressed = false;
        if (DatabaseFile::Load(db, database, compressed) != DbOk)
            return {};
        return db.GetElement(db.FindSection("TXUR"), index);
    }

  private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // Index 1 is empty: listing skips it and export writes no file for it. Index 4, a 6x3
        // BMP32bit with alpha 200, is the one the text listing and PNG export check.
        m_textures = {
            Texture(TextureDxt1A, Solid(8, 8, qRgba(255, 0, 0, 255))),
            QByteArray(),
            Texture(TextureBmp8_4, Solid(4, 4, qRgba(0, 64, 0, 128))),
            UnknownTexture(),
            Texture(TextureBmp32, Solid(6, 3, qRgba(100, 50, 0, 200))),
            Texture(TextureBmp32, Solid(8, 8, qRgba(0, 0, 0, 255))),
        };
        QList<DbSection> sections(1);
        sections[0].name = "TXUR2000";
        sections[0].elements = m_textures;
        GraphicDB db;
        // The container is built in memory and loaded first so that DatabaseSave writes both real
        // files from one GraphicDB.
        QCOMPARE(db.LoadBytes(ContainerFormat::Write(DbHeader::Default(), sections, false), false),
                 int(DbOk));
        m_plain = Path("theme.vxg");
        m_compressed = Path("theme.vxg.bz2");
        QCOMPARE(DatabaseSave::Save(db, m_plain, false).status, int(DbOk));
        QCOMPARE(DatabaseSave::Save(db, m_compressed, true).status, int(DbOk));
    }

    void listsTexturesAsJson_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "theme.vxg";
        QTest::newRow("bzip2") << "theme.vxg.bz2";
    }
    void listsTexturesAsJson() {
        QFETCH(QString, file);
        const Result r = Run({"textures", Path(file), "--json"});
        QCOMPARE(r.exitCode, 0);
        const QJsonArray list = QJsonDocument::fromJson(r.out.toUtf8()).array();
        // Five, not six, because the empty element is left out, which is why list[1] reports index
        // 2.
        QCOMPARE(list.size(), 5);
        const QJsonObject first = list[0].toObject();
        // An 8x8 DXT1A has four 4x4 blocks of 8 bytes, giving 32; used_by is empty because the
        // database holds nothing but the texture section.
        QCOMPARE(first, (QJsonObject{{"index", 0},
                                     {"type", "DXT1A"},
                                     {"width", 8},
                                     {"height", 8},
                                     {"data_size", 32},
                                     {"used_by", QJsonArray()}}));
        QCOMPARE(list[1].toObject()["index"].toInt(), 2);
        QCOMPARE(list[1].toObject()["type"].toString(), "BMP8.4");
        // Kept as two terms: 16 matches the 4x4 pixels, and 1024 is the rest of this type's data.
        QCOMPARE(list[1].toObject()["data_size"].toInt(), 16 + 1024);
        QCOMPARE(list[2].toObject()["type"].toString(), "Unkown");
    }

    void listsTexturesAsText() {
        const Result r = Run({"textures", m_plain});
        QCOMPARE(r.exitCode, 0);
        // A row gives the four-digit index, type name, width, height and data size; 6x3 pixels at
        // 4 bytes each give 72.
        QVERIFY2(r.out.contains(QRegularExpression("\\b0004\\s+BMP32bit\\s+6\\s+3\\s+72\\b")),
                 qPrintable(r.out));
    }

    void commandLineErrors_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file")
            << QStringList{"textures", "/nonexistent.vxg"} << 1 << "Error loading VXG file. code : -3";
        // Exit code 2 marks usage errors: no file, an index that does not parse, import without
        // -o, or a method or fill value the tool rejects.
        QTest::newRow("no file") << QStringList{"textures"} << 2 << "Usage";
        QTest::newRow("bad index") << QStringList{"texture-export", "theme.vxg", "out", "zz"} << 2
                                   << "bad texture index zz";
        QTest::newRow("import without -o")
            << QStringList{"texture-import", "theme.vxg", "in"} << 2 << "-o OUT";
        QTest::newRow("bad method") << QStringList{"texture-import", "theme.vxg", "in", "-o", "x",
                                                   "--method",       "7"}
                                    << 2 << "--method";
        QTest::newRow("bad fill") << QStringList{"texture-import", "theme.vxg", "in", "-o", "x",
                                                 "--fill",         "red"}
                                  << 2 << "--fill";
    }
    void commandLineErrors() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // Relative database names become files in m_dir; an absolute name such as the missing-file
        // row's stays as given.
        if (args.size() > 1 && !args[1].startsWith('/'))
            args[1] = Path(args[1]);
        const Result r = Run(args);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }

    void exportsBmpWithMaskForEveryTexture() {
        const QString out = Path("export-all");
        const Result r = Run({"texture-export", m_compressed, out});
        QCOMPARE(r.exitCode, 0);
        // Index 1 is skipped and must have no file; index 3 is still exported though its type is
        // unknown.
        for (int index : {0, 2, 3, 4, 5}) {
            // Export names are TXUR plus the index in four upper-case hex digits.
            const QString bmp = QDir(out).filePath(QString::asprintf("TXUR%04X.BMP", index));
            const QImage decoded = TextureDecoder::DecodeTexture(m_textures[index]);
            QCOMPARE(PictureFile::Load(bmp), decoded);
            // Beside each BMP is a mask file whose bytes must equal the mask encoded from the same
            // decoded picture.
            QFile mask(MaskFile::MaskFileName(bmp));
            QVERIFY(mask.open(QIODevice::ReadOnly));
            QCOMPARE(mask.readAll(), MaskFile::EncodeMask(decoded));
        }
        QVERIFY(!QFile::exists(QDir(out).filePath("TXUR0001.BMP")));
    }

    void exportsPngAndReportsMissingTextures() {
        const QString out = Path("export-png");
        // Indices parse in decimal, 0x and zero-padded forms. 0x1 names the empty element, so the
        // tool reports it, still writes the other two and exits with 1.
        const Result r = Run({"texture-export", m_plain, out, "4", "0x1", "0x0002", "--png"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("No texture 0001"), qPrintable(r.err));
        QCOMPARE(QDir(out).entryList(QDir::Files), (QStringList{"TXUR0002.png", "TXUR0004.png"}));
        const QImage picture = PictureFile::Load(QDir(out).filePath("TXUR0004.png"));
        QCOMPARE(picture, TextureDecoder::DecodeTexture(m_textures[4]));
        // Unlike the mask route, PNG carries alpha itself, so the 200 written in initTestCase
        // comes back.
        QCOMPARE(qAlpha(At(picture, 0, 0)), 200);
    }

    void importsSameSizeFittedAndMaskedPictures() {
        QDir in(Path("import"));
        QVERIFY(in.mkpath("."));
        // Texture 0 (8x8 DXT1A): blue BMP with a mask clearing the left half, so it becomes DXT1B.
        QImage blue = Solid(8, 8, qRgba(0, 0, 255, 255));
        QVERIFY(PictureFile::SaveBmp32(in.filePath("TXUR0000.BMP"), blue));
        QImage maskSource = blue.copy();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 4; ++x)
                maskSource.setPixel(x, y, 0);
        // The mask comes from a copy with the left four columns cleared; importing it makes those
        // pixels transparent, which is why texture 0 comes back as DXT1B.
        QVERIFY(MaskFile::SaveMaskFile(in.filePath("TXUR0000.BMP"), maskSource));
        // Texture 2 (4x4 BMP8.4) from a larger picture with an odd extension case.
        QVERIFY(Solid(16, 16, qRgba(255, 255, 0, 255)).save(in.filePath("TXUR0002.Png"), "PNG"));
        // Texture 5 (8x8 BMP32bit) from a 4x2 picture, placed top-left on green.
        QVERIFY(Solid(4, 2, qRgba(255, 0, 255, 255)).save(in.filePath("txur0005.png"), "PNG"));
        // Texture 3 has an unknown type; texture 4 has no picture.
        QVERIFY(Solid(4, 4, qRgba(1, 2, 3, 255)).save(in.filePath("TXUR0003.png"), "PNG"));

        const QString out = Path("imported.vxg");
        // With --method 4 and --fill #00FF00, texture 5's 4x2 picture lands top-left and the rest
        // of its 8x8 is green, while texture 2's 16x16 picture is fitted to 4x4.
        const Result r =
            Run({"texture-import", m_plain, in.path(), "-o", out, "--method", "4", "--fill", "#00FF00"});
        // Exit 1 comes from partial failure: texture 4 has no picture and texture 3's type cannot
        // be encoded, yet the other imports still reach the output.
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("Error loading " + in.filePath("TXUR0004.BMP")), qPrintable(r.err));
        QVERIFY2(r.err.contains("Cannot encode texture 0003"), qPrintable(r.err));

        const QByteArray t0 = TextureIn(out, 0);
        QCOMPARE(TxurHeader::FromElement(t0)->type, uint32_t(TextureDxt1B));
        const QImage p0 = TextureDecoder::DecodeTexture(t0);
        // (1,1) lies in the masked left half and is fully transparent; (6,6) lies in the kept
        // half.
        QCOMPARE(At(p0, 1, 1), qRgba(0, 0, 0, 0));
        QCOMPARE(At(p0, 6, 6), qRgba(0, 0, 255, 255));

        const QImage p2 = TextureDecoder::DecodeTexture(TextureIn(out, 2));
        // The files TXUR0002.Png and txur0005.png are still found, so matching of names and
        // extensions ignores case.
        QCOMPARE(p2.size(), QSize(4, 4));
        QCOMPARE(At(p2, 3, 3), qRgba(255, 255, 0, 255));

        const QImage p5 = TextureDecoder::DecodeTexture(TextureIn(out, 5));
        QCOMPARE(At(p5, 0, 0), qRgba(255, 0, 255, 255));
        QCOMPARE(At(p5, 7, 7), qRgba(0, 255, 0, 255));

        // Textures whose import failed keep their original bytes.
        QCOMPARE(TextureIn(out, 3), m_textures[3]);
        QCOMPARE(TextureIn(out, 4), m_textures[4]);
        // Saving the output also writes a .inf file next to it.
        QVERIFY(QFile::exists(out + ".inf"));
    }

    void importFromCompressedWritesCompressed() {
        QDir in(Path("import-one"));
        QVERIFY(in.mkpath("."));
        QVERIFY(Solid(6, 3, qRgba(9, 9, 9, 255)).save(in.filePath("TXUR0004.bmp"), "BMP"));
        const QString out = Path("one.vxg.bz2");
        // Only index 4 is named, and a compressed input gives compressed output, seen from the
        // bzip2 signature "BZh".
        const Result r = Run({"texture-import", m_compressed, in.path(), "4", "-o", out});
        QCOMPARE(r.exitCode, 0);
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(3), QByteArray("BZh"));
        file.close();
        // The 6x3 picture matches texture 4's size, so pixel (2,1) keeps its exact colour; texture
        // 0, not named, keeps its bytes.
        QCOMPARE(At(TextureDecoder::DecodeTexture(TextureIn(out, 4)), 2, 1), qRgba(9, 9, 9, 255));
        QCOMPARE(TextureIn(out, 0), m_textures[0]);
    }

    // Block textures exported and imported again come back byte for byte,
    // colour hidden under DXT1's transparent pixels included.
    void blockTexturesExportAndImportUnchanged() {
        QList<DbSection> sections(1);
        sections[0].name = "TXUR2000";
        for (uint32_t type : {uint32_t(TextureDxt1B), uint32_t(TextureDxt2), uint32_t(TextureDxt5)})
            sections[0].elements.append(Texture(type, SemiTransparent(64, 32, false, int(type))));
        GraphicDB db;
        QCOMPARE(db.LoadBytes(ContainerFormat::Write(DbHeader::Default(), sections, false), false),
                 int(DbOk));
        const QString blocks = Path("blocks.vxg"), out = Path("blocks-again.vxg"), folder = Path("blocks");
        QCOMPARE(DatabaseSave::Save(db, blocks, false).status, int(DbOk));
        // Export and then import with no options must return every element byte for byte.
        QCOMPARE(Run({"texture-export", blocks, folder}).exitCode, 0);
        const Result r = Run({"texture-import", blocks, folder, "-o", out});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        for (int index = 0; index < 3; ++index)
            QVERIFY2(TextureIn(out, index) == sections[0].elements[index],
                     qPrintable(QString::number(index)));
    }
};

} // namespace tst_texturecli

VXG_TEST_GUILESS_MAIN(tst_texturecli::TestTextureCli)
#include "tst_texturecli.moc"
