/*
 * Drives the command-line tool end to end through TestSupport::RunTool: it lists fonts as JSON and
 * as plain text, exports a base font to a strip picture and imports it back, and rebuilds a font
 * from a desktop family. It also checks that the tool refuses bad input. initTestCase must run
 * first, because it creates the sample container with the tool's own "sample" command and a second
 * container whose only base font is 100 rows high. Every path lives inside one temporary
 * directory. Each failure case checks the exit status, a fragment of stderr and that no output
 * file was written; the data rows expect 2 for malformed or out-of-range options and 1 when a
 * file, font or family cannot be used.
 */
#include "TestRegistry.h"
#include "FontFixtures.h"
#include "TestSupport.h"
#include "font/BfntBuilder.h"
#include "font/BfntRecord.h"
#include "texture/PictureFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_FontCli {

using namespace FontFixtures;

class tst_FontCli : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void listsTheSampleFonts();
    void exportImportRoundTrip();
    void importFailures_data();
    void importFailures();
    void buildFromADesktopFamily_data();
    void buildFromADesktopFamily();
    void buildRefusals_data();
    void buildRefusals();

  private:
    // Runs "fonts PATH --json" and parses stdout as one array; a nonzero exit gives an empty
    // array, so a later size or field check fails instead of reading stale output.
    QJsonArray Fonts(const QString& path);
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // Lives as long as the test object, so files written by initTestCase stay available to every
    // test; Path only joins a name onto it.
    QTemporaryDir m_dir;
    QString m_sample;
    QString m_tall; // one base font 100 rows high
};

// Called once before all other slots; both containers it writes are read-only inputs for the tests
// that follow.
void tst_FontCli::initTestCase() {
    m_sample = Path("sample.vxg");
    QCOMPARE(TestSupport::RunTool({"sample", m_sample}), 0);
    m_tall = Path("tall.vxg");
    DbSection fonts;
    fonts.name = "BFNT2000";
    // Strip(height, baseline, widths) gives a 100-row font with baseline 3; the dereference relies
    // on BuildBfnt succeeding for this fixture.
    fonts.elements = {*BfntBuilder::BuildBfnt(Strip(100, 3, LatinWidths(5)))};
    QList<DbSection> sections{fonts};
    QVERIFY(TestSupport::WriteFile(m_tall, ContainerFormat::Write(DbHeader::Default(), sections, false)));
}

QJsonArray tst_FontCli::Fonts(const QString& path) {
    QByteArray out;
    if (TestSupport::RunTool({"fonts", path, "--json"}, &out) != 0)
        return {};
    return QJsonDocument::fromJson(out).array();
}

void tst_FontCli::listsTheSampleFonts() {
    const QJsonArray fonts = Fonts(m_sample);
    // The sample holds six fonts: indexes 0 to 2 are 16 rows high and 3 to 5 are 24, with the same
    // three pages repeated.
    QCOMPARE(fonts.size(), 6);
    const QStringList pages = {"00xx", "03xx", "04xx", "00xx", "03xx", "04xx"};
    for (int i = 0; i < 6; ++i) {
        const QJsonObject f = fonts[i].toObject();
        QCOMPARE(f["index"].toInt(), i);
        QCOMPARE(f["page"].toString(), pages[i]);
        QCOMPARE(f["height"].toInt(), i < 3 ? 16 : 24);
        QVERIFY(f["texture_width"].toInt() > 0 && f["texture_height"].toInt() > 0);
        QVERIFY(!f["damaged"].toBool());
    }
    const QJsonArray latin = fonts[0].toObject()["defined"].toArray();
    // Slots 0x41 and 0xE9 are defined in font 0, while 0x7F and 0x10 are not.
    QVERIFY(latin.contains(0x41) && latin.contains(0xE9) && !latin.contains(0x7F) && !latin.contains(0x10));
    QVERIFY(fonts[2].toObject()["defined"].toArray().contains(0x14)); // Д
    QByteArray text;
    QCOMPARE(TestSupport::RunTool({"fonts", m_sample}, &text), 0);
    // Without --json the listing is plain text in fixed columns, and font 0005's row shows its
    // height of 24.
    QVERIFY(text.contains("0005       24"));
}

void tst_FontCli::exportImportRoundTrip() {
    const QString strip = Path("BFNT0003.BMP"), out = Path("round.vxg");
    QCOMPARE(TestSupport::RunTool({"font-export", m_sample, "3", strip}), 0);
    QCOMPARE(TestSupport::ReadFile(strip).mid(28, 2), QByteArray("\x20\x00", 2)); // 32 bits per pixel
    // A strip is one row taller than its font: font 3 is 24 rows high, so the strip is 25.
    QCOMPARE(PictureFile::Load(strip).height(), 25);
    // Import replaces element 0 and writes the result to a new file via -o, so m_sample stays as
    // it was for later tests.
    QCOMPARE(TestSupport::RunTool({"font-import", m_sample, "0", strip, "-o", out}), 0);
    const QJsonObject before = Fonts(m_sample)[3].toObject(), after = Fonts(out)[0].toObject();
    for (const char* key : {"height", "baseline", "defined", "page"})
        QCOMPARE(after[key], key == QLatin1String("page") ? QJsonValue("00xx") : before[key]);
    QVERIFY(QFile::exists(out + ".inf"));
}

void tst_FontCli::importFailures_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // Capitalised words are placeholders that importFailures swaps for real paths before running
    // the tool.
    QTest::newRow("missing picture") << QStringList{"font-import", "SAMPLE", "0", "NOFILE", "-o", "OUT"} << 1
                                     << "Error loading NOFILE";
    QTest::newRow("not a strip") << QStringList{"font-import", "SAMPLE", "0", "BLACK", "-o", "OUT"} << 1
                                 << "Error loading BFNT";
    QTest::newRow("no -o") << QStringList{"font-import", "SAMPLE", "0", "BLACK"} << 2 << "missing -o OUT";
    QTest::newRow("bad index") << QStringList{"font-export", "SAMPLE", "x1", "OUT"} << 2
                               << "bad base font index x1";
    // The index is read as hex, so 0x40 asks for font 0040, which the six-font sample lacks.
    QTest::newRow("no such font") << QStringList{"font-export", "SAMPLE", "0x40", "OUT"} << 1
                                  << "No base font 0040";
}

void tst_FontCli::importFailures() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    // An all-black picture has no marker pixels in row 0, so it loads as an image but defines no
    // character.
    QImage black(400, 13, QImage::Format_ARGB32_Premultiplied);
    black.fill(Qt::black);
    QVERIFY(PictureFile::SavePng(Path("black.png"), black));
    const QHash<QString, QString> paths = {{"SAMPLE", m_sample},
                                           {"NOFILE", Path("none.bmp")},
                                           {"BLACK", Path("black.png")},
                                           {"OUT", Path("out.vxg")}};
    // Arguments that are not placeholder keys pass through unchanged.
    for (QString& arg : args)
        arg = paths.value(arg, arg);
    // The expected message contains the missing file's full path, so it needs the same
    // substitution.
    message.replace("NOFILE", Path("none.bmp"));
    QByteArray err;
    QCOMPARE(TestSupport::RunTool(args, nullptr, &err), status);
    QVERIFY2(err.contains(message.toUtf8()), err.constData());
    // No failing run may leave a partial output file behind.
    QVERIFY(!QFile::exists(Path("out.vxg")));
}

void tst_FontCli::buildFromADesktopFamily_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("sameSlots");
    // With --only-defined the rebuilt font keeps exactly the old defined slots; the trimmed "add
    // all" row only has to keep at least those slots.
    QTest::newRow("add RT only") << QStringList{"--only-defined"} << true;
    QTest::newRow("add all, trimmed") << QStringList{"--trim-top", "2", "--trim-bottom", "3"} << false;
}

void tst_FontCli::buildFromADesktopFamily() {
    QFETCH(QStringList, options);
    QFETCH(bool, sameSlots);
    const QString out = Path("built.vxg");
    QByteArray err;
    QCOMPARE(TestSupport::RunTool(
                 QStringList{"font-build", m_sample, "2", "--family", "DejaVu Sans", "-o", out} + options,
                 nullptr, &err),
             0);
    // Font 2 is the one rebuilt; the same index is read from both files.
    const QJsonObject before = Fonts(m_sample)[2].toObject(), after = Fonts(out)[2].toObject();
    // Height and baseline stay as they were, even when rows are trimmed from the rendered glyphs.
    QCOMPARE(after["height"], before["height"]);
    QCOMPARE(after["baseline"], before["baseline"]);
    const QJsonArray defined = after["defined"].toArray();
    if (sameSlots)
        QCOMPARE(defined, before["defined"].toArray());
    for (const QJsonValue& slot : before["defined"].toArray())
        QVERIFY(defined.contains(slot)); // "Add all" takes at least every character the font had
}

void tst_FontCli::buildRefusals_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown family") << QStringList{"--family", "No Such Family 123"} << 1
                                    << "No font family No Such Family 123";
    QTest::newRow("trims past the height")
        << QStringList{"--family", "DejaVu Sans", "--trim-top", "10", "--trim-bottom", "7"} << 2
        << "--trim-top and --trim-bottom";
    QTest::newRow("no family") << QStringList{} << 2 << "missing --family NAME";
    // Nearly every rendered row trimmed: the rest stretches past 255 texels.
    QTest::newRow("trims widen a glyph past 255")
        << QStringList{"--family", "DejaVu Sans", "--trim-top", "100", "--tall"} << 2
        << "texels wide; at most 255 fit";
}

void tst_FontCli::buildRefusals() {
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QString, message);
    // --tall is not a tool option: removeAll strips it and reports whether it was there, which
    // picks the 100-row container instead of the sample.
    const QString file = options.removeAll("--tall") ? m_tall : m_sample;
    QByteArray err;
    QCOMPARE(TestSupport::RunTool(QStringList{"font-build", file, "0", "-o", Path("x.vxg")} + options,
                                  nullptr, &err),
             status);
    QVERIFY2(err.contains(message.toUtf8()), err.constData());
    QVERIFY(!QFile::exists(Path("x.vxg")));
}

} // namespace tst_FontCli

VXG_TEST_MAIN(tst_FontCli::tst_FontCli)
#include "tst_FontCli.moc"
