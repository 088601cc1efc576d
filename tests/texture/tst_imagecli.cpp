/*
 * Tests the command-line tool's image commands against one database. initTestCase builds 0x13
 * textures and four images, then saves them to a temporary file that every test reads. Each test
 * runs the tool through Run and checks its exit code or printed text. Commands that change the
 * database get a separate -o file, which the test then reloads with LoadFile to inspect the stored
 * record. The refusal table expects no output file and a message on stderr.
 */
#include "TestRegistry.h"
#include "TestSupport.h"
#include "db/DatabaseFile.h"
#include "support/ImageFixtures.h"
#include "support/PixelHelpers.h"
#include "texture/ImagePicture.h"
#include "texture/TexturePicture.h"
#include "descriptor/DatabaseSave.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_imagecli {

using namespace ImageFixtures;

class TestImageCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Saved database from initTestCase; the tests pass it only as input, so each test starts from
    // the same images.
    QString m_file;

    QString Path(const QString& name) const { return m_dir.filePath(name); }
    // Returns the tool's exit code and decodes its stdout and stderr as UTF-8 into whichever
    // strings are given. The tests expect 0 on success, 1 when the data refuses a command, and 2
    // for bad arguments.
    static int Run(const QStringList& args, QString* out = nullptr, QString* err = nullptr) {
        QByteArray o, e;
        const int code = TestSupport::RunTool(args, &o, &e);
        if (out)
            *out = QString::fromUtf8(o);
        if (err)
            *err = QString::fromUtf8(e);
        return code;
    }
    // True only when loading gives DbOk; the compressed flag it reports is ignored.
    static bool LoadFile(GraphicDB& db, const QString& path) {
        bool compressed = false;
        return DatabaseFile::Load(db, path, compressed) == DbOk;
    }

  private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QList<QByteArray> textures;
        // 0x13 textures, so index 0x12 exists while 0x99 (used by image 1) does not.
        for (int i = 0; i < 0x13; ++i)
            textures.append(Texture(TextureBmp32, Coordinates(16, 8)));
        // Texture 0 is 64x64, so image 2's rectangle (0..31) and image 3's (32..63) both fit in
        // it.
        textures[0] = Texture(TextureBmp32, Coordinates(64, 64));
        textures[0x12] = Texture(TextureDxt5, Coordinates(64, 32));
        // Image 1 has one entry on the 64x32 DXT5 texture and one on the missing texture 0x99.
        ImageRecord show(Image(120, 40, {Entry(0x12, 0, 0, 63, 31), Entry(0x99, 0, 0, 9, 9)}));
        show.setFlags(1);
        show.setTime(400);
        show.setHStretch(4);
        // Image 0 is empty, so the listing shows only three images and exporting it is refused.
        const QList<QByteArray> images = {QByteArray(), show.bytes(), Image(32, 32, {Entry(0, 0, 0, 31, 31)}),
                                          Image(16, 16, {Entry(0, 32, 32, 63, 63)})};
        GraphicDB db;
        QVERIFY(Load(db, textures, &images));
        m_file = Path("theme.vxg");
        QCOMPARE(DatabaseSave::Save(db, m_file, false).status, int(DbOk));
    }

    void listsImagesAsJson() {
        QString out;
        QCOMPARE(Run({"images", m_file, "--json"}, &out), 0);
        const QJsonArray list = QJsonDocument::fromJson(out.toUtf8()).array();
        // Three, not four: the empty image 0 is left out.
        QCOMPARE(list.size(), 3);
        const QJsonObject first = list[0].toObject();
        const QJsonObject expected{{"index", 1},
                                   {"flags", 1},
                                   {"flags_name", "loop"},
                                   {"count", 2},
                                   {"time", 400},
                                   {"width", 120},
                                   {"height", 40},
                                   {"h_stretch", "bilinear"},
                                   {"v_stretch", "direct"},
                                   {"entries", QJsonArray{QJsonObject{{"texture", 0x12},
                                                                      {"left", 0},
                                                                      {"top", 0},
                                                                      {"right", 63},
                                                                      {"bottom", 31},
                                                                      {"type", "DXT5"}},
                                                          QJsonObject{{"texture", 0x99},
                                                                      {"left", 0},
                                                                      {"top", 0},
                                                                      {"right", 9},
                                                                      {"bottom", 9},
                                                                      {"type", "N/A"}}}}};
        QCOMPARE(first, expected);
        QCOMPARE(Run({"images", m_file}, &out), 0);
        // The text listing gives the texture as four hex digits, then its type and the rectangle's
        // size, e.g. 63-0+1 by 31-0+1 gives 64x32.
        QVERIFY(out.contains("-TXUR0012 DXT5(64x32)"));
        // A missing texture shows as N/A, with its size taken from the rectangle: 9-0+1 = 10 on
        // each side.
        QVERIFY(out.contains("-TXUR0099 N/A(10x10)"));
    }

    void exportsAndImportsAnEntryPicture() {
        const QString png = Path("entry.png");
        // Exports entry 0 of image 3, a 16x16 rectangle, so the PNG is 16x16.
        QCOMPARE(Run({"image-export", m_file, "3", "0", png}), 0);
        const QImage exported(png);
        QCOMPARE(exported.size(), QSize(16, 16));
        QVERIFY(exported.hasAlphaChannel());
        // Into the other image's rectangle of the same texture, then back out.
        const QString out = Path("imported.vxg");
        // Image 2 also shows texture 0, so the import writes into the same texture as the export
        // came from.
        QCOMPARE(Run({"image-import", m_file, "2", "0", png, "-o", out}), 0);
        GraphicDB db;
        QVERIFY(LoadFile(db, out));
        const QImage texture = TexturePicture::LoadTexturePicture(db, 0);
        // Image 2 shows 32x32 from a 16x16 picture: every pixel doubled.
        QCOMPARE(At(texture, 0, 0),
                 exported.convertToFormat(QImage::Format_ARGB32_Premultiplied).pixel(0, 0));
        // Image 3's rectangle is untouched.
        QCOMPARE(At(texture, 40, 40), qRgba(40, 40, 77, 255));
        // Image 3's picture keeps its 16x16 size after the import.
        QCOMPARE(ImagePicture::LoadImagePicture(db, 3, 0).size(), QSize(16, 16));
    }

    void setChangesAsTheEditorDoes() {
        const QString out = Path("set.vxg");
        // In --stretch the first name is horizontal and the second vertical; third is read as 1
        // and bilinear as 4, matching the listing. autostart is stored as flag 2.
        QCOMPARE(Run({"image-set", m_file, "1", "--size", "200x100", "--stretch", "third,bilinear", "--flags",
                      "autostart", "--time", "750", "--entry", "0:0x12,0,0,500,31", "--entry",
                      "1:2,20,0,10,7", "--entry", "2:0,0,0,63,63", "-o", out}),
                 0);
        GraphicDB db;
        QVERIFY(LoadFile(db, out));
        const ImageRecord r = ImagePicture::LoadImageRecord(db, 1);
        QCOMPARE(r.width(), uint16_t(200));
        QCOMPARE(r.height(), uint16_t(100));
        QCOMPARE(r.hStretch(), uint8_t(1));
        QCOMPARE(r.vStretch(), uint8_t(4));
        QCOMPARE(r.flags(), uint8_t(2));
        QCOMPARE(r.time(), uint16_t(750));
        // Three --entry rows give three entries; the record then takes 68 bytes.
        QCOMPARE(r.count(), 3);
        QCOMPARE(r.nreloc(), uint16_t(4));
        QCOMPARE(r.bytes().size(), 68);
        // The editor's corrections: right within the texture, left 0 when past right.
        QCOMPARE(*r.entry(0), Entry(0x12, 0, 0, 63, 31));
        QCOMPARE(*r.entry(1), Entry(2, 0, 0, 10, 7));
    }

    // With a single entry the image is no slide show: image 1's flags 1 and time 400 are cleared,
    // while width 120 stays because no --size is given.
    void oneEntryWritesNoFlagsNorTime() {
        const QString out = Path("single.vxg");
        QCOMPARE(Run({"image-set", m_file, "1", "--entry", "0:3,0,0,3,3", "-o", out}), 0);
        GraphicDB db;
        QVERIFY(LoadFile(db, out));
        const ImageRecord r = ImagePicture::LoadImageRecord(db, 1);
        QCOMPARE(r.count(), 1);
        QCOMPARE(r.flags(), uint8_t(0));
        QCOMPARE(r.time(), uint16_t(0));
        QCOMPARE(r.width(), uint16_t(120));
    }

    void refusesWhatTheEditorRefuses_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        // Exit 1 is for commands whose data is refused; exit 2 is for arguments refused before the
        // file is touched.
        QTest::newRow("empty image") << QStringList{"image-export", "FILE", "0", "0", "x.png"} << 1;
        QTest::newRow("no such entry") << QStringList{"image-export", "FILE", "2", "1", "x.png"} << 1;
        QTest::newRow("missing texture") << QStringList{"image-export", "FILE", "1", "1", "x.png"} << 1;
        QTest::newRow("bad index") << QStringList{"image-export", "FILE", "two", "0", "x.png"} << 2;
        QTest::newRow("import without -o") << QStringList{"image-import", "FILE", "2", "0", "x.png"} << 2;
        // A width of 801 is past what the tool accepts.
        QTest::newRow("size too wide")
            << QStringList{"image-set", "FILE", "2", "--size", "801x10", "-o", "OUT"} << 2;
        QTest::newRow("unknown stretch")
            << QStringList{"image-set", "FILE", "2", "--stretch", "3,0", "-o", "OUT"} << 2;
        QTest::newRow("unknown flag")
            << QStringList{"image-set", "FILE", "2", "--flags", "spin", "-o", "OUT"} << 2;
        QTest::newRow("time 0") << QStringList{"image-set", "FILE", "2", "--time", "0", "-o", "OUT"} << 2;
        QTest::newRow("rows with a gap")
            << QStringList{"image-set", "FILE", "2", "--entry", "1:0,0,0,1,1", "-o", "OUT"} << 2;
        QTest::newRow("entry on a missing texture")
            << QStringList{"image-set", "FILE", "2", "--entry", "0:0x99,0,0,1,1", "-o", "OUT"} << 1;
        // Two entries with no --time, while image 2 has no time stored, are refused.
        QTest::newRow("slide show without time")
            << QStringList{"image-set", "FILE",        "2",  "--entry", "0:0,0,0,1,1",
                           "--entry",   "1:2,0,0,1,1", "-o", "OUT"}
            << 2;
    }
    void refusesWhatTheEditorRefuses() {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        // FILE and OUT stand for the real paths, filled in only when the row runs.
        args.replaceInStrings("FILE", m_file);
        args.replaceInStrings("OUT", Path("refused.vxg"));
        QString err;
        QCOMPARE(Run(args, nullptr, &err), code);
        QVERIFY(!err.isEmpty());
        // Every row shares this output path, so its absence shows that no refused command wrote a
        // file.
        QVERIFY(!QFile::exists(Path("refused.vxg")));
    }
};

} // namespace tst_imagecli

VXG_TEST_GUILESS_MAIN(tst_imagecli::TestImageCli)
#include "tst_imagecli.moc"
