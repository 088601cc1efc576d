/*
 * Checks the raw-data archive code from parsing up to batch jobs. RawDataRecord reads an element's
 * entry table and data. RawDataPath::Resolve turns an entry name into a path under a chosen
 * folder, or refuses it. RawDataTransfer exports or imports one entry through that path, and
 * RawDataJob runs the transfer over several entries of a database element. Elements are built in
 * memory with RawElement and patched with Put32 to forge broken tables, and refused calls are
 * checked to leave the record bytes and outside files unchanged.
 */
#include "TestRegistry.h"
#include "TextFixtures.h"
#include "text/RawDataJob.h"
#include "text/RawDataPath.h"
#include "text/RawDataRecord.h"
#include "text/RawDataTransfer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_RawData {

using namespace TextFixtures;

// QTest runs each slot as a separate test; a slot ending in _data fills the rows for the slot of
// the same name.
class tst_RawData : public QObject {
    Q_OBJECT
  private slots:
    void parsesEntries();
    void tableBeyondElementIsCut();
    void outOfRangeEntriesRefused_data();
    void outOfRangeEntriesRefused();
    void resolve_data();
    void resolve();
    void exportCreatesSubfolder();
    void exportRefusesLinkOutside();
    void importRoundTrip();
    void importRefusesOtherSize_data();
    void importRefusesOtherSize();
    void importRefusesUnsafeName();
    void jobImport_data();
    void jobImport();
    void jobExportGoesOnAfterRefusedEntry();

  private:
    static bool writeFile(const QString& path, const QByteArray& data) {
        // Parent folders are made first, so names with subfolders such as sub/b.txt can be
        // written.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        // True only when the file opened and every byte was written.
        return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
    }
    static QByteArray readFile(const QString& path) {
        QFile f(path);
        // A missing or unreadable file gives an empty array, so an entry that was never exported
        // shows up as a mismatch.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

void tst_RawData::parsesEntries() {
    // Backslashes in names are kept as stored; only path resolution treats them as folders.
    const RawDataRecord record(RawElement({"a.bin", "sub\\b.txt"}, {"12345", "xyz"}));
    QCOMPARE(record.EntryCount(), 2);
    QCOMPARE(record.Entry(0)->name, QString("a.bin"));
    QCOMPARE(record.Entry(1)->name, QString("sub\\b.txt"));
    QCOMPARE(record.Entry(1)->size, 3u);
    QCOMPARE(record.Data(0), QByteArray("12345"));
    QCOMPARE(record.Data(1), QByteArray("xyz"));
    // Asking past the last entry yields a null entry instead of failing.
    QVERIFY(!record.Entry(2));
    QCOMPARE(RawDataRecord(RawElement({}, {})).EntryCount(), 0);
}

void tst_RawData::tableBeyondElementIsCut() {
    QByteArray bytes = RawElement({"a"}, {"1234"});
    Put32(bytes, 12, 0xFFFFFFFFu); // a count far beyond the element
    const RawDataRecord record(bytes);
    // The count comes from what fits in the element, not from the header value, and entry 0 still
    // reads its data.
    QCOMPARE(record.EntryCount(), 1);
    QCOMPARE(record.Data(0), QByteArray("1234"));
}

void tst_RawData::outOfRangeEntriesRefused_data() {
    QTest::addColumn<quint32>("offset");
    QTest::addColumn<quint32>("size");
    // Each row gives the single entry an offset and size pair that reaches past the end of the
    // small element.
    QTest::newRow("offset past end") << 0x10000u << 4u;
    QTest::newRow("size past end") << 64u << 0x1000u;
    // 0xFFFFFFF0 + 0x20 = 0x100000010, which wraps to 0x10 in 32 bits and would pass a range check
    // done on the wrapped sum.
    QTest::newRow("wrapping sum") << 0xFFFFFFF0u << 0x20u;
    QTest::newRow("huge size") << 0u << 0xFFFFFFFFu;
}

void tst_RawData::outOfRangeEntriesRefused() {
    QFETCH(quint32, offset);
    QFETCH(quint32, size);
    QByteArray bytes = RawElement({"bad.bin"}, {"1234"});
    // The header takes 16 bytes, so these writes land on the first table entry's offset and size.
    Put32(bytes, 16 + 48, offset);
    Put32(bytes, 16 + 52, size);
    RawDataRecord record(bytes);
    QVERIFY(!record.Entry(0)->inRange);
    QVERIFY(record.Data(0).isEmpty());
    // At most 16 bytes are offered, and the call must be refused because of the entry's range; the
    // comparison below checks that nothing was written.
    QVERIFY(!record.SetData(0, QByteArray(int(qMin(size, 16u)), 'x')));
    QCOMPARE(record.Bytes(), bytes);

    QTemporaryDir dir;
    QString error;
    QVERIFY(!RawDataTransfer::Export(record, 0, dir.path(), error));
    QVERIFY(error.contains("outside the element"));
    QVERIFY(!QFile::exists(dir.filePath("bad.bin")));
    // A file of the stored size is placed in the folder, so the import can fail only on the
    // entry's range.
    QVERIFY(writeFile(dir.filePath("bad.bin"), "1234"));
    QVERIFY(!RawDataTransfer::Import(record, 0, dir.path(), error));
    QCOMPARE(record.Bytes(), bytes);
}

void tst_RawData::resolve_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("relative"); // empty: refused
    QTest::newRow("plain") << "a.bin"
                           << "a.bin";
    QTest::newRow("backslash folder") << "sub\\b.txt"
                                      << "sub/b.txt";
    QTest::newRow("slash folder") << "sub/deeper/c"
                                  << "sub/deeper/c";
    // Single dots and doubled separators are dropped, leaving sub/x.
    QTest::newRow("dot parts cleaned") << "./sub//x"
                                       << "sub/x";
    QTest::newRow("absolute") << "/etc/passwd"
                              << "";
    QTest::newRow("absolute backslash") << "\\windows\\x"
                                        << "";
    QTest::newRow("drive letter") << "C:\\boot.ini"
                                  << "";
    // A drive letter followed directly by a name is refused as well.
    QTest::newRow("drive relative") << "c:x"
                                    << "";
    QTest::newRow("parent") << "..\\x"
                            << "";
    QTest::newRow("inner parent") << "sub/../../x"
                                  << "";
    // Any ".." part is refused, even one whose result would stay inside the folder.
    QTest::newRow("parent that stays inside") << "sub/../x"
                                              << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("folder only") << "sub\\"
                                 << "";
    QTest::newRow("dot") << "."
                         << "";
    // A leading colon stays part of an ordinary name and is not read as a Qt resource path.
    QTest::newRow("colon first, not a resource") << ":a.bin"
                                                 << ":a.bin";
    QTest::newRow("resource-like folder") << ":/art/x.png"
                                          << ":/art/x.png";
}

void tst_RawData::resolve() {
    QFETCH(QString, name);
    QFETCH(QString, relative);
    QTemporaryDir dir;
    QString error;
    const QString path = RawDataPath::Resolve(dir.path(), name, error);
    if (relative.isEmpty()) {
        QVERIFY(path.isEmpty());
        // A refusal returns an empty path and names the offending entry in the error text.
        QVERIFY(error.contains(name));
    } else {
        // Accepted names resolve to the folder plus the relative path, in the platform's native
        // separators.
        QCOMPARE(path, QDir::toNativeSeparators(dir.path() + "/" + relative));
    }
}

void tst_RawData::exportCreatesSubfolder() {
    const RawDataRecord record(RawElement({"top.bin", "sub\\inner\\b.txt"}, {"12345", "xyz"}));
    QTemporaryDir dir;
    QString error;
    QVERIFY2(RawDataTransfer::Export(record, 0, dir.path(), error), qPrintable(error));
    // Export makes the nested folders sub/inner itself.
    QVERIFY2(RawDataTransfer::Export(record, 1, dir.path(), error), qPrintable(error));
    QCOMPARE(readFile(dir.filePath("top.bin")), QByteArray("12345"));
    QCOMPARE(readFile(dir.filePath("sub/inner/b.txt")), QByteArray("xyz"));
}

void tst_RawData::exportRefusesLinkOutside() {
    QTemporaryDir outside;
    QTemporaryDir dir;
    // sub is a link to a second temporary folder, so following it would put b.txt outside dir.
    QVERIFY(QFile::link(outside.path(), dir.filePath("sub")));
    const RawDataRecord record(RawElement({"sub/b.txt"}, {"xyz"}));
    QString error;
    QVERIFY(!RawDataTransfer::Export(record, 0, dir.path(), error));
    QVERIFY(!QFile::exists(outside.filePath("b.txt")));
}

void tst_RawData::importRoundTrip() {
    const QByteArray original = RawElement({"a.bin", "sub/b.txt"}, {"12345", "xyz"});
    RawDataRecord record(original);
    QTemporaryDir dir;
    // The replacement files match the stored sizes: 5 bytes for a.bin and 3 for sub/b.txt.
    QVERIFY(writeFile(dir.filePath("a.bin"), "ABCDE"));
    QVERIFY(writeFile(dir.filePath("sub/b.txt"), "XYZ"));
    QString error;
    QVERIFY2(RawDataTransfer::Import(record, 0, dir.path(), error), qPrintable(error));
    QVERIFY2(RawDataTransfer::Import(record, 1, dir.path(), error), qPrintable(error));
    QCOMPARE(record.Data(0), QByteArray("ABCDE"));
    QCOMPARE(record.Data(1), QByteArray("XYZ"));
    // Import rewrites the data in place, so the element keeps its size.
    QCOMPARE(record.Bytes().size(), original.size());
    QCOMPARE(record.Bytes().left(16 + 120), original.left(16 + 120)); // header and table untouched
}

void tst_RawData::importRefusesOtherSize_data() {
    QTest::addColumn<QByteArray>("content");
    // The stored data is 5 bytes; these rows give 6, 4 and 0, and any size other than 5 is
    // refused.
    QTest::newRow("one byte longer") << QByteArray("123456");
    QTest::newRow("shorter") << QByteArray("1234");
    QTest::newRow("empty") << QByteArray();
}

void tst_RawData::importRefusesOtherSize() {
    QFETCH(QByteArray, content);
    const QByteArray original = RawElement({"a.bin"}, {"12345"});
    RawDataRecord record(original);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("a.bin"), content));
    QString error;
    QVERIFY(!RawDataTransfer::Import(record, 0, dir.path(), error));
    QCOMPARE(record.Bytes(), original);
    // ImportFailure prefixes the error with a header line that names the entry.
    QVERIFY(RawDataTransfer::ImportFailure("a.bin", error).startsWith("Error importing file a.bin\n"));
}

void tst_RawData::importRefusesUnsafeName() {
    QTemporaryDir parent;
    const QString folder = parent.filePath("chosen");
    QVERIFY(QDir().mkpath(folder));
    // The file above the folder has the entry's size of 5 bytes, so only the name "../x.bin" can
    // make the import refuse it.
    QVERIFY(writeFile(parent.filePath("x.bin"), "12345"));
    const QByteArray original = RawElement({"../x.bin"}, {"abcde"});
    RawDataRecord record(original);
    QString error;
    QVERIFY(!RawDataTransfer::Import(record, 0, folder, error));
    QCOMPARE(record.Bytes(), original);
    QVERIFY(!RawDataTransfer::Export(record, 0, folder, error));
    // Exporting under the same name must not overwrite the file above the folder.
    QCOMPARE(readFile(parent.filePath("x.bin")), QByteArray("12345"));
}

void tst_RawData::jobImport_data() {
    QTest::addColumn<bool>("goOn");
    QTest::newRow("OK goes on and stores what was read") << true;
    QTest::newRow("Cancel stores nothing") << false;
}

void tst_RawData::jobImport() {
    QFETCH(bool, goOn);
    GraphicDB db;
    const QByteArray original = RawElement({"a.bin", "b.bin", "c.bin"}, {"1111", "2222", "3333"});
    QVERIFY(MakeDatabase(db, {{"RAWD2000", {original}}}));
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("a.bin"), "AAAA"));
    QVERIFY(writeFile(dir.filePath("b.bin"), "BBBBB")); // one byte too long
    QVERIFY(writeFile(dir.filePath("c.bin"), "CCCC"));
    QStringList failures;
    QStringList progress;
    // The failure callback's return value decides whether the job goes on; the progress callback
    // gets the number handled so far and a text.
    const RawDataJob::Result result = RawDataJob::Import(
        db, 0, 0, {0, 1, 2}, dir.path(),
        [&](const QString& m) {
            failures << m;
            return goOn;
        },
        [&](int done, const QString& text) { progress << QString::number(done) + text; });
    QCOMPARE(result.stopped, !goOn);
    // Only b.bin fails; a.bin and c.bin have the stored size of 4.
    QCOMPARE(failures.size(), 1);
    QVERIFY(failures[0].startsWith("Error importing file b.bin"));
    if (goOn) {
        // Progress is reported before each entry, the failing one included.
        QCOMPARE(progress, (QStringList{"0Importing: a.bin", "1Importing: b.bin", "2Importing: c.bin"}));
        const RawDataRecord stored(db.GetElement(0, 0));
        QCOMPARE(stored.Data(0), QByteArray("AAAA"));
        QCOMPARE(stored.Data(1), QByteArray("2222"));
        QCOMPARE(stored.Data(2), QByteArray("CCCC"));
        // A single undo restores the element, so the whole job is one history step.
        db.history()->undo();
    }
    // With Cancel the element was never changed; with OK it is back after the undo.
    QCOMPARE(db.GetElement(0, 0), original);
}

void tst_RawData::jobExportGoesOnAfterRefusedEntry() {
    GraphicDB db;
    QVERIFY(MakeDatabase(db, {{"RAWD2000", {RawElement({"/abs.bin", "ok.bin"}, {"1111", "2222"})}}}));
    QTemporaryDir dir;
    QStringList failures;
    // Returning true keeps the job going after the refused absolute name.
    const RawDataJob::Result result = RawDataJob::Export(db, 0, 0, {0, 1}, dir.path(), [&](const QString& m) {
        failures << m;
        return true;
    });
    // Refused and finished entries are counted separately: one each here.
    QCOMPARE(result.failures, 1);
    QCOMPARE(result.done, 1);
    QVERIFY(failures[0].startsWith("Error exporting file /abs.bin\n"));
    QVERIFY(failures[0].contains("absolute"));
    QCOMPARE(readFile(dir.filePath("ok.bin")), QByteArray("2222"));
    // The section has no element 5, which the result reports through noElement.
    QVERIFY(RawDataJob::Export(db, 0, 5, {0}, dir.path(), [](const QString&) { return true; }).noElement);
}

} // namespace tst_RawData

VXG_TEST_GUILESS_MAIN(tst_RawData::tst_RawData)
#include "tst_RawData.moc"
