/*
 * Runs the command-line tool as a separate process against databases built in a fresh temporary
 * folder, then checks its exit status, its standard output and error, and the files it leaves
 * behind. Each test builds sections with MakeDatabase and saves them as db.vxg. It then calls tool
 * with a subcommand and paths, and loads or reads back what was written. init gives every test
 * function and every data row its own QTemporaryDir, so files from one run never show up in the
 * next. The tests expect status 0 for success, 1 for a run that reported problems, and 2 for a
 * usage error.
 */
#include "TestRegistry.h"
#include "TextFixtures.h"
#include "db/DatabaseFile.h"
#include "descriptor/DatabaseSave.h"
#include "text/RawDataRecord.h"
#include "text/TextColourRecord.h"
#include "text/TextFile.h"
#include "text/TextRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_TextCli {

using namespace TextFixtures;

class tst_TextCli : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void textsExportMatchesEditor();
    void textsExportNamesWhatTheFileCannotCarry();
    void textsImport_data();
    void textsImport();
    void colorsJson();
    void rawdJson();
    void rawdExportSkipsRefusedEntries();
    void rawdImportNamedEntries();
    void rawdImportReadsOnlyRegularFiles();
    void rawdImportWritesNothingWhenEveryEntryFails();
    void usageErrors_data();
    void usageErrors();

  private:
    // Filled from the finished process: status is the exit code, and out and err hold everything
    // the tool wrote to standard output and standard error.
    struct Run {
        int status = -1;
        QByteArray out;
        QByteArray err;
    };
    // Waits with no timeout (-1), so a tool that blocks also blocks the test; both streams are
    // read in one go after the process has ended.
    Run tool(const QStringList& args) {
        QProcess p;
        p.start(VXGTOOL_PATH, args);
        p.waitForFinished(-1);
        return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
    }
    // Resolves a name inside the current test's temporary folder, so it is only valid after init
    // has run.
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // Creates the parent folders first, so names such as "in/a.bin" work; returns false if the
    // file cannot be opened or fewer bytes than given were written.
    bool writeFile(const QString& name, const QByteArray& data) {
        QDir().mkpath(QFileInfo(path(name)).path());
        QFile f(path(name));
        return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
    }
    QByteArray readFile(const QString& name) {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Succeeds only if the sections build and the save reports status 0; the result always lands
    // at db.vxg in the temporary folder.
    bool saveDatabase(const QList<Section>& sections) {
        GraphicDB db;
        return MakeDatabase(db, sections) && DatabaseSave::Save(db, path("db.vxg"), false).status == 0;
    }
    // Replaced by init before each test, which deletes the previous folder, since QTemporaryDir
    // removes itself on destruction by default.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_TextCli::init() {
    m_dir = std::make_unique<QTemporaryDir>();
}

// The tool's file must equal, byte for byte, what TextFile::Export gives in-process for section 1,
// which is TEXT2000 because RAWD2000 comes first; the second text section, TEXT2006, does not take
// its place.
void tst_TextCli::textsExportMatchesEditor() {
    GraphicDB db;
    QVERIFY(MakeDatabase(db, {{"RAWD2000", {}},
                              {"TEXT2000", {TextRecord::TextToFile(QString::fromUtf8("Ελλάδα|Россия")), {}}},
                              {"TEXT2006", {TextRecord::TextToFile("second section")}}}));
    QCOMPARE(DatabaseSave::Save(db, path("db.vxg"), false).status, 0);
    const Run r = tool({"texts-export", path("db.vxg"), path("t.txt")});
    QCOMPARE(r.status, 0);
    QCOMPARE(readFile("t.txt"), TextFile::Export(db, 1));
}

// Element 1 holds a line feed and a literal bar, element 3 starts with a carriage return, and
// element 2 is empty; element 0 comes from TextToFile and is expected to pass unnamed.
void tst_TextCli::textsExportNamesWhatTheFileCannotCarry() {
    GraphicDB db;
    QVERIFY(MakeDatabase(db, {{"TEXT2000",
                               {TextRecord::TextToFile("fine|two lines"),
                                StoredTextRecord("a|b\nc\rd"),
                                {},
                                StoredTextRecord("\rx")}}}));
    QCOMPARE(DatabaseSave::Save(db, path("db.vxg"), false).status, 0);
    const Run r = tool({"texts-export", path("db.vxg"), path("t.txt")});
    // Status 1 reports that texts cannot be carried, yet the export file is still written and
    // checked below.
    QCOMPARE(r.status, 1);
    const QString err = QString::fromUtf8(r.err);
    QVERIFY2(err.contains(TextFile::CannotCarry), r.err.constData());
    // Each named element is reported as its four-digit key, a colon, and the problems joined by
    // commas, one element per line.
    QVERIFY2(err.contains("\n0001: a line feed (U+000A), a literal \"|\"\n"), r.err.constData());
    QVERIFY2(err.contains("\n0003: a carriage return (U+000D)"), r.err.constData());
    QVERIFY(!err.contains("0000:"));
    QCOMPARE(readFile("t.txt"), TextFile::Export(db, 0)); // written all the same, in the usual format
}

void tst_TextCli::textsImport_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("out"); // db.vxg: in place
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("element"); // -1: nothing written
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("said"); // on stderr
    // The UTF-16 little-endian byte order mark; the row without it is refused as not unicode.
    const QByteArray mark("\xFF\xFE", 2);
    QTest::newRow("imports and saves")
        << mark + Utf16Le("0001\tnew|line\r\n") << "out.vxg" << 0 << 1 << "new|line"
        << "";
    QTest::newRow("refuses utf-8") << QByteArray("0001\tnew\r\n") << "out.vxg" << 1 << -1 << ""
                                   << "Import file is not a valid unicode text file";
    // The good first line is saved although the second names an element that does not exist, so
    // the run ends with status 1 and an output file.
    QTest::newRow("imports what it can, fails on a missing element")
        << mark + Utf16Le("0001\tkept\r\n0017\tlost\r\n") << "out.vxg" << 1 << 1 << "kept"
        << "in.txt: line 2: there is no element 0017";
    // The key is read as hexadecimal, so "10" names element 0x10, which is 16.
    QTest::newRow("key without leading zeros")
        << mark + Utf16Le("10\tHello ten\n") << "out.vxg" << 0 << 0x10 << "Hello ten"
        << "";
    QTest::newRow("LF ends, last line without one")
        << mark + Utf16Le("0001\tone\n0010\tten") << "out.vxg" << 0 << 0x10 << "ten"
        << "";
    const QString noKey = "does not start with one to four hexadecimal digits and a tab; refused";
    // A single refused line blocks the whole import, so no output file is created at all.
    QTest::newRow("spreadsheet exponent: nothing written")
        << mark + Utf16Le("1\tone\n0.00E+00\tzero\n") << "out.vxg" << 1 << -1 << ""
        << "in.txt: line 2: " + noKey;
    // When the output is the input itself, db.vxg must stay byte-for-byte as it was before the
    // run.
    QTest::newRow("spreadsheet exponent: nothing written in place")
        << mark + Utf16Le("1\tone\n0.00E+00\tzero\n") << "db.vxg" << 1 << -1 << ""
        << "No text imported; ";
}

void tst_TextCli::textsImport() {
    QFETCH(QByteArray, file);
    QFETCH(QString, out);
    QFETCH(int, status);
    QFETCH(int, element);
    QFETCH(QString, text);
    QFETCH(QString, said);
    // Element 0 is "a" and element 1 is "b", then "x" is appended until there are 17 elements (0
    // to 0x10); element 0x10 therefore exists and element 0x17 does not.
    QList<QByteArray> texts{TextRecord::TextToFile("a"), TextRecord::TextToFile("b")};
    while (texts.size() <= 0x10)
        texts.append(TextRecord::TextToFile("x"));
    QVERIFY(saveDatabase({{"TEXT2000", texts}}));
    // Snapshot used by the in-place rows to prove the database file was not touched.
    const QByteArray before = readFile("db.vxg");
    QVERIFY(writeFile("in.txt", file));
    const Run r = tool({"texts-import", path("db.vxg"), path("in.txt"), "-o", path(out)});
    QCOMPARE(r.status, status);
    QVERIFY2(QString::fromUtf8(r.err).contains(said), r.err.constData());
    // For rows that expect no write, an in-place target must be unchanged and any other target
    // must not exist.
    if (element < 0) {
        QVERIFY(out == "db.vxg" ? readFile(out) == before : !QFile::exists(path(out)));
        return;
    }
    GraphicDB written;
    bool compressed = false;
    QCOMPARE(DatabaseFile::Load(written, path(out), compressed), 0);
    QCOMPARE(TextRecord::TextToHost(written.GetElement(0, element)), text);
    // Element 0 is never named in any row, so it must still read "a" after every import.
    QCOMPARE(TextRecord::TextToHost(written.GetElement(0, 0)), QString("a"));
}

void tst_TextCli::colorsJson() {
    // Bytes 4 to 7 are red, green, blue and alpha; the first record is opaque and the third has
    // alpha 0, meaning no colour.
    QByteArray opaque("\0\0\0\0\x40\x80\xC0\xFF", 8);
    QByteArray none("\0\0\0\0\x40\x80\xC0\x00", 8);
    QVERIFY(saveDatabase({{"TXCO2000", {opaque, {}, none}}}));
    const Run r = tool({"colors", path("db.vxg"), "--json"});
    QCOMPARE(r.status, 0);
    const QJsonArray list = QJsonDocument::fromJson(r.out).array();
    // The empty middle element has no entry, so the two entries carry indices 0 and 2, and the
    // colourless one reports an empty colour string.
    QCOMPARE(list.size(), 2);
    QCOMPARE(
        list[0].toObject(),
        (QJsonObject{{"index", 0}, {"description", "Title of popup window or frame"}, {"color", "#4080C0"}}));
    QCOMPARE(list[1].toObject(), (QJsonObject{{"index", 2}, {"description", "Not used"}, {"color", ""}}));
}

void tst_TextCli::rawdJson() {
    // One RAWD element with two named entries; size is the byte length of the entry's data, so
    // "xy" gives 2.
    QVERIFY(saveDatabase({{"RAWD2000", {RawElement({"a.bin", "sub\\b"}, {"1234", "xy"})}}}));
    const Run r = tool({"rawd", path("db.vxg"), "0", "--json"});
    QCOMPARE(r.status, 0);
    const QJsonArray list = QJsonDocument::fromJson(r.out).array();
    QCOMPARE(list.size(), 2);
    QCOMPARE(list[1].toObject(), (QJsonObject{{"index", 1}, {"name", "sub\\b"}, {"size", 2}}));
    // Element 1 does not exist in the section, and asking for it ends with status 1.
    QCOMPARE(tool({"rawd", path("db.vxg"), "1"}).status, 1);
}

void tst_TextCli::rawdExportSkipsRefusedEntries() {
    // Entry 0's name climbs out of the target folder and entry 2 is made to point past the
    // element, so both are refused while entry 1 is exported.
    QByteArray element = RawElement({"../up.bin", "ok.bin", "far.bin"}, {"1234", "5678", "9abc"});
    Put32(element, 16 + 120 + 48, 0x7FFFFFF0u); // entry 2 points past the element
    QVERIFY(saveDatabase({{"RAWD2000", {element}}}));
    const Run r = tool({"rawd-export", path("db.vxg"), "0", path("out")});
    QCOMPARE(r.status, 1);
    QVERIFY(r.err.contains("Error exporting file ../up.bin"));
    QVERIFY(r.err.contains("Error exporting file far.bin"));
    QCOMPARE(readFile("out/ok.bin"), QByteArray("5678"));
    // The "../" name must not create a file beside the output folder.
    QVERIFY(!QFile::exists(path("up.bin")));
    QVERIFY(!QFile::exists(path("out/far.bin")));
}

// Only entries 1 and 2 are named; b.bin has five bytes against four stored, so it is refused,
// c.bin matches in size and is taken, and a.bin is ignored because it is not named.
void tst_TextCli::rawdImportNamedEntries() {
    const QByteArray element = RawElement({"a.bin", "b.bin", "c.bin"}, {"1111", "2222", "3333"});
    QVERIFY(saveDatabase({{"RAWD2000", {element}}}));
    QVERIFY(writeFile("in/a.bin", "AAAA"));
    QVERIFY(writeFile("in/b.bin", "BBBBB"));
    QVERIFY(writeFile("in/c.bin", "CCCC"));
    Run r = tool({"rawd-import", path("db.vxg"), "0", path("in"), "1", "2", "-o", path("out.vxg")});
    QCOMPARE(r.status, 1);
    QVERIFY(r.err.contains("Error importing file b.bin"));
    GraphicDB out;
    bool compressed = false;
    // One refused entry still leaves the other imports written, so out.vxg exists even with status
    // 1.
    QCOMPARE(DatabaseFile::Load(out, path("out.vxg"), compressed), 0);
    const RawDataRecord stored(out.GetElement(0, 0));
    QCOMPARE(stored.Data(0), QByteArray("1111")); // not named
    QCOMPARE(stored.Data(1), QByteArray("2222")); // wrong size
    QCOMPARE(stored.Data(2), QByteArray("CCCC"));
}

void tst_TextCli::rawdImportReadsOnlyRegularFiles() {
    const QByteArray element = RawElement({"a.bin", "fifo.bin", "dir.bin"}, {"1111", "2222", "3333"});
    QVERIFY(saveDatabase({{"RAWD2000", {element}}}));
    QVERIFY(writeFile("in/a.bin", "AAAA"));
    // A FIFO would block the read forever; a folder is no file either.
    QCOMPARE(::mkfifo(QFile::encodeName(path("in/fifo.bin")).constData(), 0600), 0);
    QVERIFY(QDir().mkpath(path("in/dir.bin")));
    const Run r = tool({"rawd-import", path("db.vxg"), "0", path("in"), "-o", path("out.vxg")});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains("fifo.bin is not a regular file."), r.err.constData());
    QVERIFY2(r.err.contains("dir.bin is not a regular file."), r.err.constData());
    GraphicDB out;
    bool compressed = false;
    QCOMPARE(DatabaseFile::Load(out, path("out.vxg"), compressed), 0);
    const RawDataRecord stored(out.GetElement(0, 0));
    // The regular file is imported, while the FIFO's entry keeps its stored bytes.
    QCOMPARE(stored.Data(0), QByteArray("AAAA"));
    QCOMPARE(stored.Data(1), QByteArray("2222"));
}

// a.bin has the wrong size and b.bin is not in the folder, so every entry fails.
void tst_TextCli::rawdImportWritesNothingWhenEveryEntryFails() {
    const QByteArray element = RawElement({"a.bin", "b.bin"}, {"1111", "2222"});
    QVERIFY(saveDatabase({{"RAWD2000", {element}}}));
    QVERIFY(writeFile("in/a.bin", "too long"));
    const Run r = tool({"rawd-import", path("db.vxg"), "0", path("in"), "-o", path("out.vxg")});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains("No entry imported;"), r.err.constData());
    // With nothing imported, neither out.vxg nor the out.vxg.inf file beside it may be created.
    QVERIFY(!QFile::exists(path("out.vxg")));
    QVERIFY(!QFile::exists(path("out.vxg.inf")));
}

void tst_TextCli::usageErrors_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("texts-import without -o") << QStringList{"texts-import", "db.vxg", "in.txt"};
    QTest::newRow("rawd element not an index") << QStringList{"rawd", "db.vxg", "one"};
    QTest::newRow("rawd-export entry not an index") << QStringList{"rawd-export", "db.vxg", "0", "dir", "x"};
    QTest::newRow("colors without file") << QStringList{"colors"};
}

void tst_TextCli::usageErrors() {
    QFETCH(QStringList, args);
    // Exit status 2 keeps usage errors apart from status 1, which the other tests use for runs
    // that reported problems.
    QCOMPARE(tool(args).status, 2);
}

} // namespace tst_TextCli

VXG_TEST_GUILESS_MAIN(tst_TextCli::tst_TextCli)
#include "tst_TextCli.moc"
