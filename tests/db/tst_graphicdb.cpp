/*
 * Checks GraphicDB, the editor's database, together with the DbStore it holds. The tests cover
 * element slots and how removal trims them, index checks and their error codes, section lookup by
 * name, undo and redo through history(), the modified flag, and saving. Most tests build a
 * container in memory with load(), edit it, and compare the slots read back with slotsOf(). The
 * saving tests check the section sizes that are reported, and that a failed write keeps both the
 * in-memory state and whatever is already at the path. The last test checks that OverwriteElement
 * writes in place only into a buffer the store read from a file itself, and only at the same
 * length.
 */
#include "TestRegistry.h"
#include "TestSupport.h"
#include "db/ByteSink.h"
#include "db/ContainerFormat.h"
#include "db/GraphicDB.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <type_traits>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_graphicdb {

// The editor's database holds its store: no reference to a writable store
// can be had from it, so no change can pass by the history.
static_assert(!std::is_convertible_v<GraphicDB&, DbStore&>);
static_assert(!std::is_convertible_v<GraphicDB*, DbStore*>);

namespace {

// A database with one section per given slot list ("" = empty slot).
void load(GraphicDB& db, const QList<QList<QByteArray>>& sections, const QList<QByteArray>& names = {}) {
    QList<DbSection> list;
    // A section without a given name is called RAWD2000; an empty QByteArray in a slot list is
    // written as an empty slot.
    for (int i = 0; i < sections.size(); ++i)
        list.append(DbSection{names.value(i, "RAWD2000"), 0, sections[i]});
    QVERIFY(db.LoadBytes(ContainerFormat::Write(DbHeader::Default(), list, false), false) == DbOk);
}

// Every slot up to the count is read, with empty slots as empty arrays, so holes and trailing
// empties show up in the comparisons.
QList<QByteArray> slotsOf(const GraphicDB& db, int section) {
    QList<QByteArray> out;
    for (int i = 0; i < db.GetElementCount(section); ++i)
        out.append(db.GetElement(section, i));
    return out;
}

} // namespace

class TestGraphicDB : public QObject {
    Q_OBJECT
  private slots:
    void removeTrimsOnlyAtTheEnd_data();
    void removeTrimsOnlyAtTheEnd();
    void indicesAreChecked_data();
    void indicesAreChecked();
    void firstFreeElement();
    void setEmptyOnLastSlotDoesNotTrim();
    void insertAppendsAndShifts();
    void findSection_data();
    void findSection();
    void sectionNamesStopAtZero();
    void undoRedoRestoresEveryOperation();
    void modifiedFollowsHistory();
    void saveReportsWrittenSizes();
    void newDatabaseHasDefaultHeader();
    void failedWriteKeepsStateAndFile();
    void overwriteOnlyWhereNobodyElseSees_data();
    void overwriteOnlyWhereNobodyElseSees();
};

void TestGraphicDB::removeTrimsOnlyAtTheEnd_data() {
    QTest::addColumn<QList<QByteArray>>("before");
    QTest::addColumn<int>("remove");
    QTest::addColumn<QList<QByteArray>>("after");
    // Removing the last slot of {"A", "", "", "B"} also drops the two empties before it, which
    // leaves {"A"}.
    QTest::newRow("last drops trailing empties")
        << QList<QByteArray>{"A", {}, {}, "B"} << 3 << QList<QByteArray>{"A"};
    // Removing a slot that is already empty in the middle leaves the list as it was.
    QTest::newRow("middle stays empty")
        << QList<QByteArray>{"A", {}, {}, "B"} << 1 << QList<QByteArray>{"A", {}, {}, "B"};
    QTest::newRow("middle of three") << QList<QByteArray>{"A", "B", "C"} << 1
                                     << QList<QByteArray>{"A", {}, "C"};
    // Removing the only slot leaves a count of 0.
    QTest::newRow("only slot") << QList<QByteArray>{"A"} << 0 << QList<QByteArray>{};
}

void TestGraphicDB::removeTrimsOnlyAtTheEnd() {
    QFETCH(QList<QByteArray>, before);
    QFETCH(int, remove);
    QFETCH(QList<QByteArray>, after);
    GraphicDB db;
    load(db, {before});
    QCOMPARE(db.RemoveElement(0, remove), int(DbOk));
    QCOMPARE(slotsOf(db, 0), after);
    // Every row counts as a change, even the one whose slots end up unchanged.
    QVERIFY(db.IsModified());
}

void TestGraphicDB::indicesAreChecked_data() {
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("element");
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("insert");
    QTest::addColumn<int>("remove");
    QTest::newRow("bad section") << 1 << 0 << int(DbBadSection) << int(DbBadSection) << int(DbBadSection);
    QTest::newRow("negative section")
        << -1 << 0 << int(DbBadSection) << int(DbBadSection) << int(DbBadSection);
    QTest::newRow("negative element")
        << 0 << -1 << int(DbBadElement) << int(DbBadElement) << int(DbBadElement);
    // With two slots loaded, index 2 is one past the end: insert accepts it as an append, while
    // set and remove reject it.
    QTest::newRow("element = count") << 0 << 2 << int(DbBadElement) << int(DbOk) << int(DbBadElement);
    QTest::newRow("element = count + 1")
        << 0 << 3 << int(DbBadElement) << int(DbBadElement) << int(DbBadElement);
}

void TestGraphicDB::indicesAreChecked() {
    QFETCH(int, section);
    QFETCH(int, element);
    GraphicDB db;
    load(db, {{"A", "B"}});
    QTEST(db.SetElement(section, element, "X"), "set");
    // SetElement fails in every row, and the slots must stay exactly as loaded.
    QCOMPARE(slotsOf(db, 0), (QList<QByteArray>{"A", "B"}));
    // Remove runs before insert, so in the "element = count" row the append is the last call and
    // nothing is checked after it.
    QTEST(db.RemoveElement(section, element), "remove");
    QTEST(db.InsertElement(section, element, "X"), "insert");
    // For a bad section the error code is returned in place of a count.
    QCOMPARE(db.GetElementCount(-1), int(DbBadSection));
    QVERIFY(!db.HasElement(0, db.GetElementCount(0)));
    // A read out of range gives an empty array instead of an error.
    QVERIFY(db.GetElement(section, 99).isEmpty());
}

void TestGraphicDB::firstFreeElement() {
    GraphicDB db;
    load(db, {{"A", "B", "C"}, {"A", "B"}, {}});
    QCOMPARE(db.RemoveElement(0, 1), int(DbOk));
    // Removing index 1 of three leaves a hole there, which is the first free slot.
    QCOMPARE(db.FirstFreeElement(0), 1);
    // A full section reports its count, here 2, as the first free index.
    QCOMPARE(db.FirstFreeElement(1), 2);
    // An empty section reports 0, while a section that does not exist reports DbBadSection.
    QCOMPARE(db.FirstFreeElement(2), 0);
    QCOMPARE(db.FirstFreeElement(3), int(DbBadSection));
}

void TestGraphicDB::setEmptyOnLastSlotDoesNotTrim() {
    GraphicDB db;
    load(db, {{"A", "B"}});
    // Unlike RemoveElement on the last slot, setting it empty keeps the count at 2 and only
    // empties the slot.
    QCOMPARE(db.SetElement(0, 1, {}), int(DbOk));
    QCOMPARE(db.GetElementCount(0), 2);
    QVERIFY(!db.HasElement(0, 1));
}

void TestGraphicDB::insertAppendsAndShifts() {
    GraphicDB db;
    load(db, {{"A", "B"}});
    QCOMPARE(db.InsertElement(0, 2, "C"), int(DbOk));
    // Inserting at the count appends "C", and inserting at 0 shifts every slot up by one.
    QCOMPARE(db.InsertElement(0, 0, "Z"), int(DbOk));
    QCOMPARE(slotsOf(db, 0), (QList<QByteArray>{"Z", "A", "B", "C"}));
}

void TestGraphicDB::findSection_data() {
    QTest::addColumn<QList<QByteArray>>("names");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("index");
    const QList<QByteArray> two{"RAWD2000", "TXUR2000"};
    // A four-character name is matched against the start of each section name.
    QTest::newRow("type code") << two << QByteArray("TXUR") << 1;
    QTest::newRow("full name") << two << QByteArray("TXUR2000") << 1;
    // The same type code with another version does not match.
    QTest::newRow("other version") << two << QByteArray("TXUR2006") << -1;
    // An empty name matches the first section, or gives -1 when there are no sections.
    QTest::newRow("empty name") << two << QByteArray() << 0;
    QTest::newRow("empty name, no sections") << QList<QByteArray>{} << QByteArray() << -1;
    QTest::newRow("case-sensitive") << two << QByteArray("txur") << -1;
    // Only the first 8 bytes of a longer name are compared.
    QTest::newRow("longer than 8 compares 8") << two << QByteArray("TXUR2000XYZ") << 1;
    // With two sections of the same name, the lower index is returned.
    QTest::newRow("first of duplicates")
        << QList<QByteArray>{"TEXT2000", "TEXT2000"} << QByteArray("TEXT") << 0;
}

void TestGraphicDB::findSection() {
    QFETCH(QList<QByteArray>, names);
    QFETCH(QByteArray, name);
    QFETCH(int, index);
    GraphicDB db;
    load(db, QList<QList<QByteArray>>(names.size()), names);
    QCOMPARE(db.FindSection(name), index);
}

void TestGraphicDB::sectionNamesStopAtZero() {
    GraphicDB db;
    load(db, {{}, {}}, {QByteArray("TX\0R2000", 8), "TXUR2000"});
    // The name is cut at the embedded zero byte, so only "TX" is returned.
    QCOMPARE(db.GetSectionName(0), QByteArray("TX"));
    QCOMPARE(db.GetSectionName(1), QByteArray("TXUR2000"));
    // A section index past the end gives a null array, and a negative index makes GetSectionInfo
    // return false.
    QVERIFY(db.GetSectionName(2).isNull());
    DbSectionInfo info;
    QVERIFY(!db.GetSectionInfo(-1, info));
}

void TestGraphicDB::undoRedoRestoresEveryOperation() {
    GraphicDB db;
    load(db, {{"A", {}, {}, "B"}});
    const QList<QByteArray> original = slotsOf(db, 0);
    db.SetElement(0, 0, "X");
    db.InsertElement(0, 1, "Y");
    // Tracing the edits: {"A","","","B"}, then set gives {"X","","","B"}, insert gives
    // {"X","Y","","","B"}, and removing slot 4 trims the empties to {"X","Y"}.
    db.RemoveElement(0, 4); // the last slot: trims the empties before it
    const QList<QByteArray> changed = slotsOf(db, 0);
    QCOMPARE(changed, (QList<QByteArray>{"X", "Y"}));
    while (db.history()->canUndo())
        db.history()->undo();
    QCOMPARE(slotsOf(db, 0), original);
    while (db.history()->canRedo())
        db.history()->redo();
    QCOMPARE(slotsOf(db, 0), changed);
}

void TestGraphicDB::modifiedFollowsHistory() {
    QTemporaryDir dir;
    GraphicDB db;
    load(db, {{"A"}});
    QVERIFY(!db.IsModified());
    // Writing the same bytes still counts as a change; undoing it brings the database back to
    // unmodified.
    db.SetElement(0, 0, "A"); // the same bytes still count as a change
    QVERIFY(db.IsModified());
    db.history()->undo();
    QVERIFY(!db.IsModified());
    db.SetElement(0, 0, "B");
    // Saving marks the current history position as clean; undoing past it reads as modified, and
    // redoing back reads as clean again.
    QCOMPARE(db.Save(dir.filePath("x.vxg")), int(DbOk));
    QVERIFY(!db.IsModified());
    db.history()->undo();
    QVERIFY(db.IsModified());
    db.history()->redo();
    QVERIFY(!db.IsModified());
    // Clear leaves the database unmodified and empties the undo history.
    db.Clear();
    QVERIFY(!db.IsModified());
    QVERIFY(!db.history()->canUndo());
}

void TestGraphicDB::saveReportsWrittenSizes() {
    // A file whose section size field lies: after saving, the written size is reported.
    const QByteArray file =
        Bytes().header(13).section("RAWD2000", 99, 1).entries({0, 5}).raw("AAAAA").zeros(3);
    GraphicDB db;
    QCOMPARE(db.LoadBytes(file, false), int(DbOk));
    DbSectionInfo info;
    QVERIFY(db.GetSectionInfo(0, info));
    // Before saving, the reported size comes from the file's own field: 99 × 4 = 396.
    QCOMPARE(info.size, quint64(99 * 4));
    QTemporaryDir dir;
    QCOMPARE(db.Save(dir.filePath("x.vxg")), int(DbOk));
    QVERIFY(db.GetSectionInfo(0, info));
    // After saving, the size and count describe what was actually written.
    QCOMPARE(info.size, quint64(32));
    QCOMPARE(info.count, 1);
}

void TestGraphicDB::newDatabaseHasDefaultHeader() {
    GraphicDB db;
    const DbHeader h = db.GetHeader();
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(h.bytes.data()), 24),
             QByteArray("GDBF2000\0\0\0\0\0\0\0\0\0\1\1\x09\0\0\0\0", 24));
    QTemporaryDir dir;
    QCOMPARE(db.Save(dir.filePath("empty.vxg")), int(DbOk));
    // An empty database saves as its 24-byte header and nothing more.
    QCOMPARE(TestSupport::ReadFile(dir.filePath("empty.vxg")).size(), 24);
}

void TestGraphicDB::failedWriteKeepsStateAndFile() {
    const QByteArray file =
        Bytes().header(13).section("RAWD2000", 99, 1).entries({0, 5}).raw("AAAAA").zeros(3);
    GraphicDB db;
    QCOMPARE(db.LoadBytes(file, false), int(DbOk));
    db.SetElement(0, 0, "BBBBB");
    MemorySink sink;
    // The status returned by the callback passed to SaveTo is what SaveTo returns.
    QCOMPARE(db.SaveTo(sink, [] { return int(DbWriteFailed); }), int(DbWriteFailed));
    QVERIFY(db.IsModified());
    DbSectionInfo info;
    QVERIFY(db.GetSectionInfo(0, info));
    // After the failed write the database is still modified, and the section size still shows the
    // loaded 396 rather than a written size.
    QCOMPARE(info.size, quint64(99 * 4));
    // A path that is a folder cannot be replaced: the folder stays as it was.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("taken.vxg"));
    // Saving to a path that is a folder fails with a negative status, and the folder is left in
    // place.
    QVERIFY(db.Save(dir.filePath("taken.vxg")) < 0);
    QVERIFY(QFileInfo(dir.filePath("taken.vxg")).isDir());
}

// Writing over an element in the loaded file buffer is for a store that read
// the file itself: never into a caller's array, never at another length.
void TestGraphicDB::overwriteOnlyWhereNobodyElseSees_data() {
    QTest::addColumn<bool>("fromFile");
    QTest::addColumn<bool>("replacedFirst");
    QTest::addColumn<int>("element");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("written");
    QTest::newRow("loaded from a file, same length") << true << false << 1 << QByteArray("ZZZ") << true;
    QTest::newRow("another length") << true << false << 1 << QByteArray("ZZZZ") << false;
    QTest::newRow("loaded from the caller's bytes") << false << false << 1 << QByteArray("ZZZ") << false;
    QTest::newRow("element stored since") << true << true << 1 << QByteArray("ZZZ") << false;
    QTest::newRow("empty slot") << true << false << 2 << QByteArray() << false;
    QTest::newRow("no such element") << true << false << 7 << QByteArray("ZZZ") << false;
}

void TestGraphicDB::overwriteOnlyWhereNobodyElseSees() {
    QFETCH(bool, fromFile);
    QFETCH(bool, replacedFirst);
    QFETCH(int, element);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, written);
    // Element 1 holds the 3 bytes "BBB", so only "ZZZ" has its length; slot 2 is empty and index 7
    // is past the end.
    QList<DbSection> sections{DbSection{"RAWD2000", 0, {"AAAA", "BBB", QByteArray(), "CC"}}};
    const QByteArray file = ContainerFormat::Write(DbHeader::Default(), sections, false);
    const QByteArray untouched = file;
    QTemporaryDir dir;
    const QString path = dir.filePath("in.vxg");
    QVERIFY(TestSupport::WriteFile(path, file));
    DbStore db;
    // Load reads the file into the store's own buffer, while LoadBytes is handed the caller's
    // array.
    QCOMPARE(fromFile ? db.Load(path) : db.LoadBytes(file, false), int(DbOk));
    if (replacedFirst)
        QCOMPARE(db.ReplaceElement(0, element, "YYY"), int(DbOk));
    const QByteArray before = db.GetElement(0, element);
    QCOMPARE(db.OverwriteElement(0, element, bytes), written);
    QCOMPARE(db.GetElement(0, element), written ? bytes : before);
    // The caller's array is unchanged in every row, including the row that loaded from it.
    QCOMPARE(file, untouched);
    QCOMPARE(db.GetElement(0, 0), QByteArray("AAAA")); // neighbours keep their bytes
    QCOMPARE(db.GetElement(0, 3), QByteArray("CC"));
    // Saving and loading again must give back whatever the element holds now, overwritten or not.
    QCOMPARE(db.Save(dir.filePath("out.vxg")), int(DbOk));
    DbStore again;
    QCOMPARE(again.Load(dir.filePath("out.vxg")), int(DbOk));
    QCOMPARE(again.GetElement(0, element), db.GetElement(0, element));
}

} // namespace tst_graphicdb

VXG_TEST_GUILESS_MAIN(tst_graphicdb::TestGraphicDB)
#include "tst_graphicdb.moc"
