/*
 * Exercises loading and saving of database files through DatabaseFile, DatabaseSave and Bzip2,
 * using GraphicDB and DbStore as the stores that receive the content. Each test builds a small
 * container in memory with the helpers below, writes it into a QTemporaryDir and loads it. It then
 * checks the returned status, the bytes of chosen elements and which files are left in the folder.
 * The tests pin down several rules: a .bz2 suffix is matched in any case, but the data's signature
 * decides how a file is read; a loaded database no longer depends on the file; a failed save
 * leaves the old file; and a progress callback can stop a load part-way.
 */
#include "TestRegistry.h"
#include "TestSupport.h"
#include "db/Bzip2.h"
#include "db/ContainerFormat.h"
#include "db/DatabaseFile.h"
#include "descriptor/DatabaseSave.h"
#include "db/GraphicDB.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_databasefile {

namespace {

// Builds a container with one section, named by the argument, holding three slots with the middle
// one empty, so element 2 reads "BBBBBBBB" and several tests check exactly that after a load.
QByteArray container(const QByteArray& name = "RAWD2000") {
    QList<DbSection> sections{DbSection{name, 0, {"AAAA", {}, "BBBBBBBB"}}};
    return ContainerFormat::Write(DbHeader::Default(), sections, false);
}

// Returns the bzip2 stream for the given bytes; it is used both for files written to disk and as
// the base for the damaged-stream rows.
QByteArray packed(const QByteArray& data) {
    QByteArray out;
    Bzip2::Compress(data, out);
    return out;
}

} // namespace

class TestDatabaseFile : public QObject {
    Q_OBJECT
  private slots:
    void compressedSuffix_data();
    void compressedSuffix();
    void loadsCompressedWithoutTouchingTheFolder();
    void readsConcatenatedStreams();
    void rejectsDamagedStreams_data();
    void rejectsDamagedStreams();
    void savesCompressedWhateverTheName();
    void mapgfxUsesTheNameWithoutSuffix();
    void failedSaveKeepsTheExistingFile();
    void fileChangedUnderAnOpenDatabase_data();
    void fileChangedUnderAnOpenDatabase();
    void handedOutElementsOutliveTheDatabase();
    void signatureDecides_data();
    void signatureDecides();
    void loadReportsProgressAndCanBeCancelled_data();
    void loadReportsProgressAndCanBeCancelled();
    void takeContentReplacesEverything();
};

void TestDatabaseFile::compressedSuffix_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("compressed");
    // Only a final .bz2 counts, in any mix of case; the same letters earlier in the name do not
    // make the path compressed.
    QTest::newRow("lower") << "a.vxg.bz2" << true;
    QTest::newRow("upper") << "A.VXG.BZ2" << true;
    QTest::newRow("mixed case") << "a.vxg.Bz2" << true;
    QTest::newRow("bz2 inside the name") << "a.bz2.vxg" << false;
    QTest::newRow("plain") << "a.vxg" << false;
}

void TestDatabaseFile::compressedSuffix() {
    QFETCH(QString, path);
    QFETCH(bool, compressed);
    QCOMPARE(DatabaseFile::IsCompressedPath(path), compressed);
}

void TestDatabaseFile::loadsCompressedWithoutTouchingTheFolder() {
    QTemporaryDir dir;
    // A user's own file of the name the unpacked database would have.
    QVERIFY(TestSupport::WriteFile(dir.filePath("theme.vxg"), "mine"));
    // The unpacked-looking name already holds "mine", so any unpacked copy written beside the
    // input would show up as a changed file.
    QVERIFY(TestSupport::WriteFile(dir.filePath("theme.vxg.bz2"), packed(container())));
    GraphicDB db;
    bool compressed = false;
    QCOMPARE(DatabaseFile::Load(db, dir.filePath("theme.vxg.bz2"), compressed), int(DbOk));
    QVERIFY(compressed);
    QCOMPARE(db.GetElement(0, 2), QByteArray("BBBBBBBB"));
    // The user's file keeps its bytes and the folder still holds exactly two files, so the
    // compressed file was unpacked in memory only.
    QCOMPARE(TestSupport::ReadFile(dir.filePath("theme.vxg")), QByteArray("mine"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

void TestDatabaseFile::readsConcatenatedStreams() {
    const QByteArray whole = container();
    QByteArray out;
    // The container is split at byte 20 and each half is compressed on its own; the two streams
    // joined back to back must decompress to the whole container.
    QCOMPARE(Bzip2::Decompress(packed(whole.left(20)) + packed(whole.mid(20)), out), int(DbOk));
    QCOMPARE(out, whole);
}

void TestDatabaseFile::rejectsDamagedStreams_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("status");
    const QByteArray good = packed(container());
    QTest::newRow("empty") << QByteArray() << int(DbTooShort);
    QTest::newRow("truncated") << good.left(good.size() - 10) << int(DbTooShort);
    // The bzip2 signature followed by garbage is reported as DbTooShort, the same as an empty or
    // cut-off file.
    QTest::newRow("signature but no stream") << QByteArray("BZh9garbage") << int(DbTooShort);
    // A complete first stream does not rescue the load when a second stream that follows it is cut
    // short.
    QTest::newRow("second stream truncated") << good + good.left(20) << int(DbTooShort);
}

void TestDatabaseFile::rejectsDamagedStreams() {
    QFETCH(QByteArray, file);
    QFETCH(int, status);
    QTemporaryDir dir;
    QVERIFY(TestSupport::WriteFile(dir.filePath("x.vxg.bz2"), file));
    GraphicDB db;
    bool compressed = false;
    QCOMPARE(DatabaseFile::Load(db, dir.filePath("x.vxg.bz2"), compressed), status);
    // A failed load leaves the store with no sections at all, not a partial one.
    QCOMPARE(db.GetSectionCount(), 0);
}

void TestDatabaseFile::savesCompressedWhateverTheName() {
    QTemporaryDir dir;
    QVERIFY(TestSupport::WriteFile(dir.filePath("in.vxg.bz2"), packed(container())));
    GraphicDB db;
    bool compressed = false;
    QCOMPARE(DatabaseFile::Load(db, dir.filePath("in.vxg.bz2"), compressed), int(DbOk));
    // The compressed flag set by the load carries into the save, so out.vxg is written as bzip2
    // even though its name has no .bz2 suffix.
    const DatabaseSave::SaveResult r = DatabaseSave::Save(db, dir.filePath("out.vxg"), compressed);
    QCOMPARE(r.status, int(DbOk));
    QVERIFY(r.descriptor);
    QByteArray unpacked;
    QCOMPARE(Bzip2::Decompress(TestSupport::ReadFile(dir.filePath("out.vxg")), unpacked), int(DbOk));
    QCOMPARE(unpacked, container());
    QVERIFY(QFile::exists(dir.filePath("out.vxg.inf")));
    // The three files are the input, out.vxg and its .inf descriptor; no temporary file is left
    // behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}

void TestDatabaseFile::mapgfxUsesTheNameWithoutSuffix() {
    QTemporaryDir dir;
    QList<DbSection> sections{DbSection{"RAWD2000", 0, {"AAAA"}}};
    QVERIFY(TestSupport::WriteFile(dir.filePath("MAPGFX.VXG.bz2"),
                                   packed(ContainerFormat::Write(DbHeader::Default(), sections, true))));
    GraphicDB db;
    bool compressed = false;
    QCOMPARE(DatabaseFile::Load(db, dir.filePath("MAPGFX.VXG.bz2"), compressed), int(DbOk));
    // The container is written with Write's last argument true, and the file is named
    // MAPGFX.VXG.bz2; after the load the store must report IsMapgfx.
    QVERIFY(db.IsMapgfx());
    QCOMPARE(db.GetElement(0, 0), QByteArray("AAAA"));
}

void TestDatabaseFile::fileChangedUnderAnOpenDatabase_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "theme.vxg";
    QTest::newRow("compressed") << "theme.vxg.bz2";
}

// The whole file is read at load; cutting or rewriting it afterwards changes
// nothing the open database holds, and saving over it writes what was loaded.
void TestDatabaseFile::fileChangedUnderAnOpenDatabase() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // The row's name decides whether compressed or plain bytes are written, so the data always
    // matches its suffix.
    const bool packedFile = DatabaseFile::IsCompressedPath(path);
    const QByteArray original = packedFile ? packed(container()) : container();
    QVERIFY(TestSupport::WriteFile(path, original));
    GraphicDB db;
    bool compressed = false;
    QCOMPARE(DatabaseFile::Load(db, path, compressed), int(DbOk));
    // The same file is truncated and rewritten three times, as empty, as 3 bytes and as 64 KiB of
    // 0xFF, and element 2 must still read back after each one.
    for (const QByteArray& replacement : {QByteArray(), QByteArray(3, 'x'), QByteArray(1 << 16, '\xFF')}) {
        QFile cut(path); // the same file, changed in place
        QVERIFY(cut.open(QIODevice::ReadWrite));
        QVERIFY(cut.resize(0));
        QCOMPARE(cut.write(replacement), replacement.size());
        cut.close();
        QCOMPARE(db.GetElement(0, 2), QByteArray("BBBBBBBB"));
    }
    // Saving over the damaged file writes the content as it was loaded, compressed again in the
    // .bz2 row.
    QCOMPARE(DatabaseSave::Save(db, path, compressed).status, int(DbOk));
    QByteArray saved = TestSupport::ReadFile(path);
    if (packedFile)
        QCOMPARE(Bzip2::Decompress(QByteArray(saved), saved), int(DbOk));
    QCOMPARE(saved, container());
}

void TestDatabaseFile::handedOutElementsOutliveTheDatabase() {
    QByteArray element;
    {
        GraphicDB db;
        QCOMPARE(db.LoadBytes(container(), false), int(DbOk));
        // The element is copied out before Clear and before the store is destroyed, and the copy
        // must still hold "AAAA" afterwards.
        element = db.GetElement(0, 0);
        db.Clear();
    }
    QCOMPARE(element, QByteArray("AAAA"));
}

void TestDatabaseFile::failedSaveKeepsTheExistingFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.vxg");
    QVERIFY(TestSupport::WriteFile(path, container()));
    GraphicDB db;
    bool compressed = false;
    QCOMPARE(DatabaseFile::Load(db, path, compressed), int(DbOk));
    // The edit makes the database modified, so the later check can see that a failed save does not
    // clear that flag.
    db.SetElement(0, 0, "CCCC");
    // The folder refuses new files, so the temporary file cannot be created.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    // If the probe can still be written, permissions are not enforced for this user, for example
    // root, and the save cannot be made to fail.
    const bool rootCanWriteAnyway = TestSupport::WriteFile(dir.filePath("probe"), "x");
    const DatabaseSave::SaveResult r = DatabaseSave::Save(db, path, false);
    // Permissions are restored before any skip or check, so that QTemporaryDir can still delete
    // the folder.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (rootCanWriteAnyway)
        QSKIP("running as a user who may write anywhere");
    QVERIFY(r.status < 0);
    QCOMPARE(TestSupport::ReadFile(path), container());
    // The old file is unchanged and the edit is still counted as unsaved.
    QVERIFY(db.IsModified());
}

void TestDatabaseFile::signatureDecides_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("pack");
    QTest::newRow("plain data named .bz2") << "theme.vxg.bz2" << false;
    QTest::newRow("bzip2 data named .vxg") << "theme.vxg" << true;
    QTest::newRow("bzip2 data without suffix") << "theme" << true;
}

void TestDatabaseFile::signatureDecides() {
    QFETCH(QString, name);
    QFETCH(bool, pack);
    QTemporaryDir dir;
    QVERIFY(TestSupport::WriteFile(dir.filePath(name), pack ? packed(container()) : container()));
    GraphicDB db;
    // The flag starts opposite to the expected answer, so the comparison after the load proves
    // that Load set it from the data rather than from the suffix.
    bool compressed = !pack;
    QCOMPARE(DatabaseFile::Load(db, dir.filePath(name), compressed), int(DbOk));
    QCOMPARE(compressed, pack);
    QCOMPARE(db.GetElement(0, 2), QByteArray("BBBBBBBB"));
}

void TestDatabaseFile::loadReportsProgressAndCanBeCancelled_data() {
    QTest::addColumn<QList<QByteArray>>("elements");
    // 64 elements of 64 KiB of 'x' make 4 MiB that pack far below 2 MiB, so the part-way cancel
    // further down is skipped for this row.
    QTest::newRow("packs small: one core") << QList<QByteArray>(64, QByteArray(64 * 1024, 'x'));
    // Random bytes do not shrink: megabytes of blocks, unpacked on every core.
    QList<QByteArray> noise;
    // A fixed seed keeps the noise, and so the packed file size, the same on every run.
    QRandomGenerator rng(7);
    for (int i = 0; i < 40; ++i) {
        QByteArray element(64 * 1024, Qt::Uninitialized);
        // fillRange takes a count of quint32 words, so 65536 / 4 = 16384 words fill each element.
        rng.fillRange(reinterpret_cast<quint32*>(element.data()), element.size() / 4);
        noise.append(element);
    }
    QTest::newRow("packs large: every core") << noise;
}

void TestDatabaseFile::loadReportsProgressAndCanBeCancelled() {
    QFETCH(QList<QByteArray>, elements);
    QTemporaryDir dir;
    const QString path = dir.filePath("big.vxg.bz2");
    QList<DbSection> sections{DbSection{"RAWD2000", 0, elements}};
    const QByteArray file = packed(ContainerFormat::Write(DbHeader::Default(), sections, false));
    QVERIFY(TestSupport::WriteFile(path, file));
    DbStore db;
    bool compressed = false;
    qint64 lastDone = -1, total = -1;
    bool backwards = false;
    QCOMPARE(DatabaseFile::Load(db, path, compressed,
                                [&](qint64 done, qint64 all) {
                                    // The flag latches once any call reports less done than the
                                    // call before it.
                                    backwards = backwards || done < lastDone;
                                    lastDone = done;
                                    total = all;
                                    return true;
                                }),
             int(DbOk));
    QVERIFY(!backwards);
    // Both numbers are counted in bytes of the file as stored, that is the compressed size, and
    // the last call reports the load as complete.
    QCOMPARE(total, file.size());
    QCOMPARE(lastDone, file.size());
    QCOMPARE(db.GetElementCount(0), elements.size());
    QVERIFY(db.GetElement(0, elements.size() - 1) == elements.last());
    // A callback that refuses on its first call makes the load fail with a negative status.
    QVERIFY(DatabaseFile::Load(db, path, compressed, [](qint64, qint64) { return false; }) < 0);
    // Stopped part-way, with blocks already being unpacked.
    if (file.size() > 2 * 1024 * 1024) {
        int calls = 0;
        // The callback allows the first call and refuses the second, so the load stops with blocks
        // already in work and reports DbTooShort.
        QCOMPARE(DatabaseFile::Load(db, path, compressed, [&](qint64, qint64) { return ++calls < 2; }),
                 int(DbTooShort));
        // The store was filled by the earlier load, yet the cancelled load leaves it with no
        // sections.
        QCOMPARE(db.GetSectionCount(), 0);
    }
}

void TestDatabaseFile::takeContentReplacesEverything() {
    GraphicDB open;
    QCOMPARE(open.LoadBytes(container("RAWD2000"), false), int(DbOk));
    open.SetElement(0, 0, "CCCC");
    DbStore loaded;
    QCOMPARE(loaded.LoadBytes(container("TXUR2000"), false), int(DbOk));
    // TakeContent gives open the sections of loaded and drops open's unsaved edit and its history,
    // which leaves loaded empty.
    open.TakeContent(loaded);
    QCOMPARE(open.GetSectionName(0), QByteArray("TXUR2000"));
    QVERIFY(!open.IsModified());
    QCOMPARE(open.history()->count(), 0);
    QCOMPARE(loaded.GetSectionCount(), 0);
}

} // namespace tst_databasefile

VXG_TEST_GUILESS_MAIN(tst_databasefile::TestDatabaseFile)
#include "tst_databasefile.moc"
