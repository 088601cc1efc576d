/*
 * Tests the vxgtool command by running it through RunTool with an argument list and checking its
 * exit status and, where asked, what it prints on standard output or standard error. initTestCase
 * writes one sample database into a temporary folder. Most tests read that sample, and several
 * write their outputs into the same folder, which lasts for the whole run. Data-driven rows use
 * the placeholder words FILE, OUT and IN, which each test replaces with real paths before running.
 * The statuses checked are 0 for success, 2 for a usage error found before anything is loaded, and
 * 1 for a failure to load or save.
 */
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_vxgtool {

using namespace TestSupport;

class TestVxgTool : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void exitStatuses_data();
    void exitStatuses();
    void infoJsonDescribesTheSample();
    void copyKeepsBytesAndCompression();
    void writesCompressExactlyByTheOutputName_data();
    void writesCompressExactlyByTheOutputName();
    void loadErrorUsesTheEditorsMessage();
    void saveErrorSaysTheCauseInWords();
    void descriptorFailureSaysTheDatabaseWasSaved();
    void helpFitsTheTerminal_data();
    void helpFitsTheTerminal();
    void optionValuesAreCheckedAsDeclared_data();
    void optionValuesAreCheckedAsDeclared();

  private:
    // Holds the sample and every output the tests write; later rows can see files left by earlier
    // ones, so tests that care remove or check their output first.
    QTemporaryDir m_dir;
    // Path of the sample database; it is empty until initTestCase has run.
    QString m_sample;
};

void TestVxgTool::initTestCase() {
    m_sample = m_dir.filePath("sample.vxg");
    // A failure here stops QtTest from running any later test, since every test needs the sample.
    QCOMPARE(RunTool({"sample", m_sample}), 0);
}

void TestVxgTool::exitStatuses_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::newRow("help") << QStringList{"--help"} << 0;
    QTest::newRow("version") << QStringList{"--version"} << 0;
    QTest::newRow("no command") << QStringList{} << 2;
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2;
    QTest::newRow("missing argument") << QStringList{"info"} << 2;
    QTest::newRow("extra argument") << QStringList{"copy", "a", "b", "c"} << 2;
    // The file x.vxg does not exist, yet the status is 2, not 1: the unknown option must be
    // refused before the tool tries to open the file (compare the next row).
    QTest::newRow("unknown option") << QStringList{"info", "x.vxg", "--xml"} << 2;
    QTest::newRow("missing file") << QStringList{"info", "/nonexistent/x.vxg"} << 1;
}

void TestVxgTool::exitStatuses() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QCOMPARE(RunTool(args), status);
}

// Every value is checked against its option before anything is loaded:
// not-a-number, infinities, fractions and out-of-range numbers, a single
// option given twice, flags that exclude each other. Exit 2, the option
// named, nothing written.
void TestVxgTool::optionValuesAreCheckedAsDeclared_data() {
    QTest::addColumn<QStringList>("args"); // FILE and OUT stand for the sample and the output
    QTest::addColumn<QString>("message");
    const QStringList recolor{"recolor", "FILE", "-o", "OUT"};
    QTest::newRow("hue nan") << recolor + QStringList{"--hue", "nan"} << "--hue takes -180 to 180";
    QTest::newRow("hue inf") << recolor + QStringList{"--hue", "inf"} << "--hue takes -180 to 180";
    QTest::newRow("hue 1e308") << recolor + QStringList{"--hue", "1e308"} << "--hue takes -180 to 180";
    QTest::newRow("saturation -inf") << recolor + QStringList{"--hue", "0", "--saturation", "-inf"}
                                     << "--saturation takes 0 to 400";
    QTest::newRow("range centre nan")
        << recolor + QStringList{"--hue", "90", "--range", "nan,60"} << "--range takes CENTRE,WIDTH";
    QTest::newRow("range width nan") << recolor + QStringList{"--hue", "90", "--range", "100,nan"}
                                     << "--range takes CENTRE,WIDTH";
    QTest::newRow("hue twice") << recolor + QStringList{"--hue", "90", "--hue", "10"}
                               << "--hue is given more than once";
    QTest::newRow("hue twice with =")
        << recolor + QStringList{"--hue=90", "--hue=10"} << "--hue is given more than once";
    QTest::newRow("colours both ways") << recolor + QStringList{"--hue", "9", "--colours", "--no-colours"}
                                       << "--colours and --no-colours exclude each other";
    QTest::newRow("output twice") << QStringList{"set", "FILE", "CRZO", "1",  "Left",
                                                 "5",   "-o",   "OUT",  "-o", "OUT"}
                                  << "-o is given more than once";
    const QStringList mainPage{"main-page", "FILE", "FILE", "-o", "OUT"};
    QTest::newRow("decoration 1e308")
        << mainPage + QStringList{"--decoration", "1e308"} << "--decoration takes 0 to 4";
    QTest::newRow("decoration fraction")
        << mainPage + QStringList{"--decoration", "2.5"} << "--decoration takes 0 to 4";
    QTest::newRow("decoration negative")
        << mainPage + QStringList{"--decoration", "-1"} << "--decoration takes 0 to 4";
    QTest::newRow("crop nan") << mainPage + QStringList{"--crop", "nan,0,10,10"} << "--crop takes X,Y,W,H";
    QTest::newRow("crop past an int")
        << mainPage + QStringList{"--crop", "0,0,99999999999,5"} << "--crop takes X,Y,W,H";
    QTest::newRow("crop of three") << QStringList{"car-shape", "FILE",   "FILE", "--target", "obd",
                                                  "--crop",    "0,0,10", "-o",   "OUT"}
                                   << "--crop takes X,Y,W,H";
    QTest::newRow("placement of two")
        << QStringList{"compass", "FILE", "FILE", "--fixed-at", "1,2", "-o", "OUT"}
        << "--fixed-at takes X,Y,SCALE";
    QTest::newRow("time nan") << QStringList{"image-set", "FILE", "0", "--time", "nan", "-o", "OUT"}
                              << "--time takes 1 to";
    QTest::newRow("method 7") << QStringList{"texture-modify", "FILE", "0", "--method", "7", "-o", "OUT"}
                              << "--method takes 0 to 6";
    QTest::newRow("trim negative") << QStringList{"font-build", "FILE", "0",  "--family", "Sans",
                                                  "--trim-top", "-1",   "-o", "OUT"}
                                   << "--trim-top takes 0 to 255";
}

void TestVxgTool::optionValuesAreCheckedAsDeclared() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    // Every row uses this one path, and no row may create it, so a file written by any row also
    // fails the rows after it.
    const QString out = m_dir.filePath("refused.vxg");
    // The anchored pattern replaces only elements that are exactly FILE, so main-page's two FILE
    // arguments both become the sample while "--hue=90" is left as it is.
    args.replaceInStrings(QRegularExpression("^FILE$"), m_sample);
    args.replaceInStrings(QRegularExpression("^OUT$"), out);
    QByteArray err;
    QCOMPARE(RunTool(args, nullptr, &err), 2);
    // Standard error is printed if the message is missing, to show what the tool said instead.
    QVERIFY2(err.contains(message.toUtf8()), err.constData());
    QVERIFY(!QFile::exists(out));
}

void TestVxgTool::infoJsonDescribesTheSample() {
    QByteArray out;
    QCOMPARE(RunTool({"info", m_sample, "--json"}, &out), 0);
    const QJsonObject o = QJsonDocument::fromJson(out).object();
    QCOMPARE(o["magic"].toString(), QStringLiteral("GDBF2000"));
    QCOMPARE(o["year"].toInt(), 2024);
    QCOMPARE(o["compressed"].toBool(), false);
    const QJsonArray sections = o["sections"].toArray();
    QStringList codes;
    // The first section is expected at byte 24. Each later one must start where the previous one
    // ended: with sizes 100 and 50, the offsets must be 24, 124, and then 174, which must equal
    // the file size.
    qint64 offset = 24;
    for (const QJsonValue& v : sections) {
        // Only the first four characters are compared, so a section name longer than its code
        // still matches.
        codes << v["name"].toString().left(4);
        // JSON numbers come back as doubles and are cast to qint64 before comparing.
        QCOMPARE(qint64(v["offset"].toDouble()), offset);
        offset += qint64(v["size"].toDouble());
    }
    QCOMPARE(offset, QFile(m_sample).size());
    // Each listed code must occur at least once; neither their order nor any extra codes are
    // checked.
    for (const char* code :
         {"ACLK", "BKGD", "BFNT", "CBTN", "CRZO", "DBTN", "DCBT", "DTXT", "DYPI", "EDTB", "EDTX",
          "FBAR", "FBTN", "FONT", "FXPI", "FXTX", "ICBT", "IMEN", "ITXT", "LIST", "MCTX", "MENU",
          "SEBR", "TXIN", "VRPI", "VWTX", "TXUR", "IMAG", "TEXT", "TXCO", "RAWD"})
        QVERIFY2(codes.contains(QLatin1String(code)), code);
}

void TestVxgTool::copyKeepsBytesAndCompression() {
    const QString copy = m_dir.filePath("copy.vxg");
    QCOMPARE(RunTool({"copy", m_sample, copy}), 0);
    QCOMPARE(ReadFile(copy), ReadFile(m_sample));
    // A copy also writes a descriptor next to the output, named by appending ".inf".
    QVERIFY(QFile::exists(copy + ".inf"));
    const QString packed = m_dir.filePath("packed.vxg.bz2");
    QCOMPARE(RunTool({"sample", packed}), 0);
    const QString unpacked = m_dir.filePath("unpacked.vxg"); // the output's name decides, not the input
    QCOMPARE(RunTool({"copy", packed, unpacked}), 0);
    // The result is compared with the sample's bytes, so the sample command must produce the same
    // bytes on every run.
    QCOMPARE(ReadFile(unpacked), ReadFile(m_sample));
    QByteArray out;
    QCOMPARE(RunTool({"info", packed, "--json"}, &out), 0);
    QCOMPARE(QJsonDocument::fromJson(out).object()["compressed"].toBool(), true);
}

// Every command that writes a database compresses exactly when the output
// name ends in ".bz2", in any letter case, as the editor's window does.
void TestVxgTool::writesCompressExactlyByTheOutputName_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("packedInput");
    QTest::addColumn<QString>("output");
    // IN is replaced by the packed or the plain sample, depending on the row, and OUT by the row's
    // output name.
    const QList<QStringList> commands = {{"copy", "IN", "OUT"},
                                         {"set", "IN", "CRZO", "1", "Left", "96", "-o", "OUT"},
                                         {"texture-modify", "IN", "0", "-o", "OUT"}};
    for (const QStringList& command : commands) {
        QTest::newRow(qPrintable(command[0] + ", bz2 to plain")) << command << true << "out.vxg";
        // The upper-case name checks that the ".bz2" test ignores letter case; three rows per
        // command give nine rows in all.
        QTest::newRow(qPrintable(command[0] + ", plain to BZ2")) << command << false << "OUT.VXG.BZ2";
        QTest::newRow(qPrintable(command[0] + ", bz2 to bz2")) << command << true << "again.vxg.bz2";
    }
}

void TestVxgTool::writesCompressExactlyByTheOutputName() {
    QFETCH(QStringList, args);
    QFETCH(bool, packedInput);
    QFETCH(QString, output);
    const QString packed = m_dir.filePath("input.vxg.bz2");
    // The packed input is made by the first row that needs it and reused by the rows after, since
    // m_dir persists.
    if (!QFile::exists(packed))
        QCOMPARE(RunTool({"sample", packed}), 0);
    const QString out = m_dir.filePath(output);
    // Rows of different commands share names such as out.vxg, so an earlier row's file is removed
    // before it could be mistaken for this row's output.
    QFile::remove(out);
    args.replaceInStrings(QRegularExpression("^IN$"), packedInput ? packed : m_sample);
    args.replaceInStrings(QRegularExpression("^OUT$"), out);
    QByteArray err;
    QVERIFY2(RunTool(args, nullptr, &err) == 0, err.constData());
    // "BZh" opens every bzip2 stream: the output must start with it exactly when the name ends in
    // .bz2.
    QCOMPARE(ReadFile(out).startsWith("BZh"), output.endsWith(".bz2", Qt::CaseInsensitive));
    QByteArray json;
    // Loading the result again shows it is a readable database; the JSON itself is not examined.
    QCOMPARE(RunTool({"info", out, "--json"}, &json), 0);
}

void TestVxgTool::loadErrorUsesTheEditorsMessage() {
    const QString bad = m_dir.filePath("short.vxg");
    // Only the sample's first 1000 bytes are kept, which gives a file that ends inside its data.
    QVERIFY(WriteFile(bad, ReadFile(m_sample).left(1000)));
    QByteArray err;
    QCOMPARE(RunTool({"copy", bad, m_dir.filePath("never.vxg")}, nullptr, &err), 1);
    const QList<QByteArray> lines = err.trimmed().split('\n');
    // Standard error must hold exactly two lines: the status line and the line naming the cause.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], QByteArray("Error loading VXG file. code : -5"));
    // The second line names the file and says what is wrong in words.
    QVERIFY2(lines[1].startsWith(QDir::toNativeSeparators(bad).toUtf8() + ": the file ends too early"),
             lines[1]);
    QVERIFY(!QFile::exists(m_dir.filePath("never.vxg")));
}

void TestVxgTool::saveErrorSaysTheCauseInWords() {
    // The folder no-such-folder is never created, so the output cannot be opened.
    const QString out = m_dir.filePath("no-such-folder/out.vxg");
    QByteArray err;
    QCOMPARE(RunTool({"copy", m_sample, out}, nullptr, &err), 1);
    const QList<QByteArray> lines = err.trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], QByteArray("Error saving VXG file. code : -4"));
    // The text in parentheses is the system's own wording for the error.
    QVERIFY2(lines[1].contains("the file cannot be created for writing (No such file or directory)"),
             lines[1]);
}

void TestVxgTool::descriptorFailureSaysTheDatabaseWasSaved() {
    const QString out = m_dir.filePath("saved-without-descriptor.vxg");
    // A folder where the descriptor should go keeps it from being written.
    QVERIFY(QDir().mkpath(out + ".inf"));
    QByteArray err;
    QCOMPARE(RunTool({"copy", m_sample, out}, nullptr, &err), 1);
    // The status is 1, yet the database itself must be written; only its descriptor fails.
    QVERIFY(QFile::exists(out));
    // The output path appears twice in the message, once for the database and once with ".inf"
    // added.
    QCOMPARE(err.trimmed(),
             QStringLiteral("The database was saved to %1, but its descriptor file %1.inf could not be "
                            "written: it is a folder, not a regular file.")
                 .arg(QDir::toNativeSeparators(out))
                 .toUtf8());
}

void TestVxgTool::helpFitsTheTerminal_data() {
    QTest::addColumn<int>("columns");
    QTest::newRow("40") << 40;
    QTest::newRow("60") << 60;
    QTest::newRow("80") << 80;
    QTest::newRow("132") << 132;
    QTest::newRow("250") << 250;
}

// Standard output is no terminal here, so COLUMNS gives the width.
void TestVxgTool::helpFitsTheTerminal() {
    QFETCH(int, columns);
    // The variable is set before RunTool so the run sees it. It is removed again at once, before
    // QCOMPARE can return early on a failure, so later rows and tests do not inherit it.
    qputenv("COLUMNS", QByteArray::number(columns));
    QByteArray out;
    const int status = RunTool({"--help"}, &out);
    qunsetenv("COLUMNS");
    QCOMPARE(status, 0);
    const QStringList lines = QString::fromUtf8(out).split(u'\n');
    // Every line must fit, including the empty piece after the final newline.
    for (const QString& line : lines)
        QVERIFY2(line.size() <= columns, qPrintable(line));
    // Every command still starts its own line, two spaces in.
    for (const QString& name : {QStringLiteral("car-shape"), QStringLiteral("copy"),
                                QStringLiteral("texture-import"), QStringLiteral("update-check")})
        QVERIFY2(lines.filter(QRegularExpression(QStringLiteral("^  %1 ").arg(name))).size() == 1,
                 qPrintable(name));
    // More than 30 lines start two spaces in with a lower-case letter, so at widths down to 40 the
    // commands are still listed each on a line.
    QVERIFY(lines.filter(QRegularExpression(QStringLiteral("^  [a-z]"))).size() > 30);
    // copy compresses by the name it writes to, whatever it read.
    const QString text = QString::fromUtf8(out).simplified();
    QVERIFY2(text.contains(QStringLiteral(
                 "load and save again, compressed when OUT ends in .bz2, with its descriptor")),
             qPrintable(text));
}

} // namespace tst_vxgtool

VXG_TEST_GUILESS_MAIN(tst_vxgtool::TestVxgTool)
#include "tst_vxgtool.moc"
