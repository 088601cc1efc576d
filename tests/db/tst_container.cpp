/*
 * Checks how GraphicDB and ContainerFormat read and write the section container: header,
 * per-section head, offset table and padded data, in both the plain layout and the MAPGFX layout.
 * Test files are built byte by byte with the Bytes helper and loaded through GraphicDB::LoadBytes
 * or ContainerFormat::Read and ReadLayout. Written files are compared byte for byte, and reading
 * them back must give the same content. Other rows cover damaged or truncated input, the notes a
 * load leaves about what a rewrite would change, and choosing MAPGFX from the file name. Each slot
 * pair here is a Qt data-driven test: the _data slot adds rows and the matching slot fetches one
 * row per run.
 */
#include "TestRegistry.h"
#include "TestSupport.h"
#include "db/ContainerFormat.h"
#include "db/DbStatus.h"
#include "db/GraphicDB.h"
#include "db/MemorySource.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <QTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_container {

using Lengths = QList<int>;

// Holds the test slots. QTest runs each private slot, and each one that has a _data twin once per
// row that twin adds.
class TestContainer : public QObject {
    Q_OBJECT
  private slots:
    void readsLayouts_data();
    void readsLayouts();
    void rejectsDamagedFiles_data();
    void rejectsDamagedFiles();
    void layoutReadAgreesWithWholeRead_data();
    void layoutReadAgreesWithWholeRead();
    void writesLayouts_data();
    void writesLayouts();
    void asWrittenIsWhatAReadBackGives_data();
    void asWrittenIsWhatAReadBackGives();
    void roundTripIsByteIdentical_data();
    void roundTripIsByteIdentical();
    void normalisesGapsAndZeroLengthSlots();
    void namesWhatARewriteDoesNotKeep_data();
    void namesWhatARewriteDoesNotKeep();
    void mapgfxOddLengthKeepsFollowingElements();
    void mapgfxIsToldByTheLastPathComponent_data();
    void mapgfxIsToldByTheLastPathComponent();
    void failedLoadLeavesNoSections();
    void unopenableFileLeavesDatabaseUntouched();
};

// ---- Reading ---------------------------------------------------------------

namespace {

// A stream that cannot tell its size, as a bzip2 stream being unpacked.
class StreamSource : public MemorySource {
  public:
    using MemorySource::MemorySource;
    // Returning -1 is the only change from MemorySource. ReadLayout then gets no size to check
    // against up front and has to find truncation while it reads.
    qint64 remaining() const override { return -1; }
};

} // namespace

void TestContainer::readsLayouts_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("mapgfx");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<Lengths>("lengths");

    // Traced from these rows, header(n) takes the whole file's length in 4-byte words, and
    // section(name, n, count) takes the section's length in words and its slot count. Here 6 words
    // is the 24-byte header alone.
    QTest::newRow("header only") << QByteArray(Bytes().header(6)) << false << QByteArray() << Lengths{};
    // 10 words is the 24-byte header plus the 16-byte section head: name, size and count.
    QTest::newRow("section without slots") << QByteArray(Bytes().header(10).section("ACLK2000", 4, 0))
                                           << false << QByteArray("ACLK2000") << Lengths{};
    // A MAPGFX section with no slots gets no trailing word. The header is 24 + 16 + 16 bytes,
    // which is 14 words, so the next section starts straight after the first head.
    QTest::newRow("mapgfx section without slots, next follows at once")
        << QByteArray(Bytes().header(14).section("ACLK2000", 4, 0).section("BKGD2000", 4, 0)) << true
        << QByteArray("BKGD2000") << Lengths{};
    QTest::newRow("all slots empty")
        << QByteArray(Bytes().header(13).section("TEXT2000", 7, 2).entries({0xFFFFFFFF, 0xFFFFFFFF, 0}))
        << false << QByteArray("TEXT2000") << Lengths{0, 0};
    // In MAPGFX a section with slots carries 4 extra zero bytes after its data. 24 + 16 + 12 + 4 =
    // 56 bytes, which is 14 words.
    QTest::newRow("all slots empty, mapgfx word")
        << QByteArray(
               Bytes().header(14).section("TEXT2000", 8, 2).entries({0xFFFFFFFF, 0xFFFFFFFF, 0}).zeros(4))
        << true << QByteArray("TEXT2000") << Lengths{0, 0};
    // 0xFFFFFFFF marks an empty slot, and each length runs to the next real offset. 0 to 5 gives
    // 5, then the empty slot, then 5 to 8 gives 3.
    QTest::newRow("5, empty, 3")
        << QByteArray(
               Bytes().header(16).section("RAWD2000", 10, 3).entries({0, 0xFFFFFFFF, 5, 8}).raw("AAAAABBB"))
        << false << QByteArray("RAWD2000") << Lengths{5, 0, 3};
    // Five data bytes are padded with three zeros to the next 4-byte boundary, and the padding
    // does not become part of the element.
    QTest::newRow("odd data gets padding")
        << QByteArray(Bytes().header(14).section("RAWD2000", 8, 1).entries({0, 5}).raw("AAAAA").zeros(3))
        << false << QByteArray("RAWD2000") << Lengths{5};
    // MAPGFX offsets count 4-byte words, so {0, 1, 3} gives elements of 4 and 8 bytes.
    QTest::newRow("mapgfx offsets count words")
        << QByteArray(
               Bytes().header(17).section("RAWD2000", 11, 2).entries({0, 1, 3}).raw("AAAABBBBBBBB").zeros(4))
        << true << QByteArray("RAWD2000") << Lengths{4, 8};
    // The header's total covers only the header, so the section bytes after it are never read and
    // the database ends up with no section.
    QTest::newRow("total smaller than file stops early")
        << QByteArray(Bytes().header(6).section("RAWD2000", 4, 0)) << false << QByteArray() << Lengths{};
    // The file stops before the three padding zeros that the odd-length element would need, and it
    // still loads.
    QTest::newRow("padding cut by end of file is no error")
        << QByteArray(Bytes().header(13).section("RAWD2000", 7, 1).entries({0, 5}).raw("AAAAA")) << false
        << QByteArray("RAWD2000") << Lengths{5};
}

void TestContainer::readsLayouts() {
    QFETCH(QByteArray, file);
    QFETCH(bool, mapgfx);
    QFETCH(QByteArray, name);
    QFETCH(Lengths, lengths);
    GraphicDB db;
    QCOMPARE(db.LoadBytes(file, mapgfx), int(DbOk));
    // With no sections, last is -1. Rows that expect that give an empty name to compare with, and
    // the test returns before it looks at elements.
    const int last = db.GetSectionCount() - 1;
    QCOMPARE(db.GetSectionName(last), name);
    if (name.isEmpty())
        return;
    QCOMPARE(db.GetElementCount(last), lengths.size());
    for (int i = 0; i < lengths.size(); ++i)
        QCOMPARE(db.GetElement(last, i).size(), lengths[i]);
}

void TestContainer::rejectsDamagedFiles_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("status");
    // good is 56 bytes: header 0–23, section head 24–39, table 40–47, data 48–52 and padding
    // 53–55. Each cut below ends inside one of these parts.
    const QByteArray good =
        Bytes().header(14).section("RAWD2000", 8, 1).entries({0, 5}).raw("AAAAA").zeros(3);

    QTest::newRow("empty file") << QByteArray() << int(DbTooShort);
    QTest::newRow("short header") << good.left(23) << int(DbTooShort);
    // Only the 8-byte magic at the start is swapped out; the rest of the file stays good.
    QTest::newRow("bad magic") << QByteArray("GDBF2001").append(good.mid(8)) << int(DbBadMagic);
    QTest::newRow("short section header") << good.left(30) << int(DbTooShort);
    QTest::newRow("short table") << good.left(44) << int(DbTooShort);
    QTest::newRow("short data") << good.left(50) << int(DbTooShort);
    // The header claims 40 words, 160 bytes, for a file of 56 bytes.
    QTest::newRow("total larger than file")
        << QByteArray(Bytes().header(40).raw(good.mid(24))) << int(DbTooShort);
    // The count claims 0xFFFFFFFF slots while only two table entries follow. This is reported as a
    // short file.
    QTest::newRow("huge slot count")
        << QByteArray(Bytes().header(100).section("RAWD2000", 7, 0xFFFFFFFF).entries({0, 5}))
        << int(DbTooShort);
    // The last table entry marks where the data ends, so the empty-slot marker there is rejected.
    QTest::newRow("end entry missing")
        << QByteArray(Bytes().header(13).section("RAWD2000", 7, 1).entries({0, 0xFFFFFFFF}).raw("AAAA"))
        << int(DbTooShort);
    // Offsets that run backwards, 8 then 0, are reported as a short file too.
    QTest::newRow("decreasing offsets")
        << QByteArray(Bytes().header(14).section("RAWD2000", 8, 2).entries({8, 0, 4}).raw("AAAA"))
        << int(DbTooShort);
}

void TestContainer::rejectsDamagedFiles() {
    QFETCH(QByteArray, file);
    QFETCH(int, status);
    GraphicDB db;
    QCOMPARE(db.LoadBytes(file, false), status);
    // A rejected load must leave no partly read sections behind.
    QCOMPARE(db.GetSectionCount(), 0);
}

// ---- Writing ---------------------------------------------------------------

// Describing a file reads only its tables, yet must check it exactly as a
// whole load does: every prefix of a three-section file (MAPGFX too) gives
// the same status, and on success the same header, names, sizes and counts.
void TestContainer::layoutReadAgreesWithWholeRead_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("mapgfx");
    QTest::addColumn<bool>("sized");
    const QByteArray plain = Bytes()
                                 .header(32)
                                 .section("RAWD2000", 10, 3)
                                 .entries({0, 0xFFFFFFFF, 5, 8})
                                 .raw("AAAAABBB")
                                 .section("ACLK2000", 4, 0)
                                 .section("TEXT2000", 8, 1)
                                 .entries({0, 13})
                                 .raw("Hello, world!")
                                 .zeros(3);
    const QByteArray mapgfx =
        Bytes().header(17).section("RAWD2000", 11, 2).entries({0, 1, 3}).raw("AAAABBBBBBBB").zeros(4);
    // For a sized source and a stream source, rows cover every prefix of plain from 0 bytes to the
    // whole file. They also cover the MAPGFX file whole and cut at 40 bytes, just past its section
    // head.
    for (const bool sized : {true, false}) {
        for (qsizetype n = 0; n <= plain.size(); ++n)
            QTest::addRow("%s, first %d bytes", sized ? "file" : "stream", int(n))
                << plain.left(n) << false << sized;
        QTest::addRow("%s, mapgfx", sized ? "file" : "stream") << mapgfx << true << sized;
        QTest::addRow("%s, mapgfx cut short", sized ? "file" : "stream") << mapgfx.left(40) << true << sized;
    }
}

void TestContainer::layoutReadAgreesWithWholeRead() {
    QFETCH(QByteArray, file);
    QFETCH(bool, mapgfx);
    QFETCH(bool, sized);
    ContainerFormat::Content whole, layout;
    // The whole read's status and content are the reference the layout read must match.
    const int expected = ContainerFormat::Read(file, mapgfx, whole);
    std::unique_ptr<ByteSource> in =
        sized ? std::make_unique<MemorySource>(file) : std::make_unique<StreamSource>(file);
    QCOMPARE(ContainerFormat::ReadLayout(*in, mapgfx, layout), expected);
    // On failure only the status is compared, because neither content is defined then.
    if (expected != DbOk)
        return;
    QCOMPARE(layout.header.bytes, whole.header.bytes);
    QCOMPARE(layout.sections.size(), whole.sections.size());
    for (qsizetype i = 0; i < whole.sections.size(); ++i) {
        QCOMPARE(layout.sections[i].name, whole.sections[i].name);
        QCOMPARE(layout.sections[i].size, whole.sections[i].size);
        QCOMPARE(layout.sections[i].count(), whole.sections[i].count());
        // A layout read keeps slot counts but fills in no element bytes.
        for (const DbElement& e : layout.sections[i].elements)
            QVERIFY(e.isEmpty());
    }
}

void TestContainer::writesLayouts_data() {
    QTest::addColumn<bool>("mapgfx");
    QTest::addColumn<QList<QByteArray>>("elements");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("no slots") << false << QList<QByteArray>{}
                              << QByteArray(Bytes().header(10).section("RAWD2000", 4, 0));
    QTest::newRow("no slots, mapgfx")
        << true << QList<QByteArray>{} << QByteArray(Bytes().header(10).section("RAWD2000", 4, 0));
    QTest::newRow("all empty")
        << false << QList<QByteArray>{{}, {}}
        << QByteArray(Bytes().header(13).section("RAWD2000", 7, 2).entries({0xFFFFFFFF, 0xFFFFFFFF, 0}));
    QTest::newRow("all empty, mapgfx")
        << true << QList<QByteArray>{{}, {}}
        << QByteArray(
               Bytes().header(14).section("RAWD2000", 8, 2).entries({0xFFFFFFFF, 0xFFFFFFFF, 0}).zeros(4));
    QTest::newRow("5, empty, 3")
        << false << QList<QByteArray>{"AAAAA", {}, "BBB"}
        << QByteArray(
               Bytes().header(16).section("RAWD2000", 10, 3).entries({0, 0xFFFFFFFF, 5, 8}).raw("AAAAABBB"));
    QTest::newRow("odd length pads")
        << false << QList<QByteArray>{"AAAAA"}
        << QByteArray(Bytes().header(14).section("RAWD2000", 8, 1).entries({0, 5}).raw("AAAAA").zeros(3));
    QTest::newRow("mapgfx words")
        << true << QList<QByteArray>{"AAAA", "BBBBBBBB"}
        << QByteArray(
               Bytes().header(17).section("RAWD2000", 11, 2).entries({0, 1, 3}).raw("AAAABBBBBBBB").zeros(4));
}

void TestContainer::writesLayouts() {
    QFETCH(bool, mapgfx);
    QFETCH(QList<QByteArray>, elements);
    QFETCH(QByteArray, expected);
    DbSection s;
    s.name = "RAWD2000";
    s.elements = elements;
    QList<DbSection> sections{s};
    // The header is taken from the expected bytes, so only the sections have to come out of Write
    // to match.
    const QByteArray written =
        ContainerFormat::Write(DbHeader::FromBytes(expected.constData()), sections, mapgfx);
    // Comparing spaced hex makes a mismatch readable in the failure message.
    QCOMPARE(written.toHex(' '), expected.toHex(' '));
    // Write takes the sections by reference and stores each one's written size in bytes. With one
    // section that is everything after the header; for "5, empty, 3" it is 64 − 24 = 40.
    QCOMPARE(sections[0].size, quint64(written.size() - DbHeader::Size));
}

void TestContainer::asWrittenIsWhatAReadBackGives_data() {
    QTest::addColumn<bool>("mapgfx");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QList<QByteArray>>("elements");
    for (const bool mapgfx : {false, true}) {
        const char* layout = mapgfx ? ", mapgfx" : "";
        // Every case runs in both layouts. "TXT" checks a name shorter than the eight bytes the
        // section names above use.
        QTest::addRow("no slots%s", layout) << mapgfx << QByteArray("RAWD2000") << QList<QByteArray>{};
        QTest::addRow("all empty%s", layout) << mapgfx << QByteArray("RAWD2000") << QList<QByteArray>{{}, {}};
        QTest::addRow("odd lengths%s", layout)
            << mapgfx << QByteArray("TEXT2000") << QList<QByteArray>{"AAAAA", {}, "BBB", "C"};
        QTest::addRow("short name%s", layout) << mapgfx << QByteArray("TXT") << QList<QByteArray>{"AAAAAA"};
    }
}

// A theme folder is packed without writing the container: what it gets in
// memory must be what a file written from it would load as.
void TestContainer::asWrittenIsWhatAReadBackGives() {
    QFETCH(bool, mapgfx);
    QFETCH(QByteArray, name);
    QFETCH(QList<QByteArray>, elements);
    ContainerFormat::Content built;
    built.header = DbHeader::FromBytes(QByteArray(Bytes().header(0)).constData());
    // Sizes start at 0, so AsWritten has to fill them in just as a read of the written file would.
    built.sections = {DbSection{name, 0, elements}, DbSection{"ACLK2000", 0, {"12345678"}}};
    // Write gets a copy because it updates the sizes it is given. built keeps its zero sizes until
    // AsWritten.
    QList<DbSection> sections = built.sections;
    const QByteArray file = ContainerFormat::Write(built.header, sections, mapgfx);
    ContainerFormat::Content read;
    QCOMPARE(ContainerFormat::Read(file, mapgfx, read), int(DbOk));
    // AsWritten changes built in place, and from here its header and sizes must equal those read
    // from the file.
    QVERIFY(ContainerFormat::AsWritten(built, mapgfx));
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(built.header.bytes.data()), DbHeader::Size).toHex(),
             QByteArray(reinterpret_cast<const char*>(read.header.bytes.data()), DbHeader::Size).toHex());
    QCOMPARE(built.sections.size(), read.sections.size());
    for (qsizetype i = 0; i < read.sections.size(); ++i) {
        QCOMPARE(built.sections[i].name, read.sections[i].name);
        QCOMPARE(built.sections[i].size, read.sections[i].size);
        QCOMPARE(built.sections[i].elements, read.sections[i].elements);
    }
    // A file that Write produced leaves nothing in unkept.
    QVERIFY(read.unkept.isEmpty());
}

void TestContainer::roundTripIsByteIdentical_data() {
    QTest::addColumn<bool>("mapgfx");
    QTest::newRow("standard") << false;
    QTest::newRow("mapgfx") << true;
}

void TestContainer::roundTripIsByteIdentical() {
    QFETCH(bool, mapgfx);
    // The sections mix full and empty slots, and b has no slots at all, so all the table cases
    // come back together.
    DbSection a{"TXUR2000", 0, {QByteArray(40, 'x'), {}, QByteArray(12, 'y')}};
    DbSection b{"ACLK2000", 0, {}};
    DbSection c{"TEXT2000", 0, {{}, QByteArray(8, 't'), {}}};
    QList<DbSection> sections{a, b, c};
    const QByteArray first = ContainerFormat::Write(DbHeader::Default(), sections, mapgfx);
    GraphicDB db;
    QCOMPARE(db.LoadBytes(first, mapgfx), int(DbOk));
    QTemporaryDir dir;
    // The file name picks the layout on Save and Load, so a MAPGFX database is saved under a
    // MAPGFX name.
    const QString path = dir.filePath(mapgfx ? "MAPGFX.vxg" : "theme.vxg");
    QCOMPARE(db.Save(path), int(DbOk));
    QCOMPARE(TestSupport::ReadFile(path), first);
    GraphicDB again;
    QCOMPARE(again.Load(path), int(DbOk));
    // Load from a path takes the layout from the name alone, so this checks that the name above
    // was recognised.
    QCOMPARE(again.IsMapgfx(), mapgfx);
    // Saving the database loaded from disk must give the same bytes again, so a second round trip
    // changes nothing.
    QCOMPARE(again.Save(path), int(DbOk));
    QCOMPARE(TestSupport::ReadFile(path), first);
}

void TestContainer::normalisesGapsAndZeroLengthSlots() {
    // Slot 0 claims 8 bytes though 5 were meant; slot 1 has the same offset as
    // slot 2 and is therefore empty.
    const QByteArray file =
        Bytes().header(17).section("RAWD2000", 11, 3).entries({0, 8, 8, 12}).raw("AAAAAxyzBBBB");
    GraphicDB db;
    QCOMPARE(db.LoadBytes(file, false), int(DbOk));
    // The reader cannot tell that 5 bytes were meant, so the gap bytes stay with slot 0.
    QCOMPARE(db.GetElement(0, 0), QByteArray("AAAAAxyz"));
    // Slot 1 has the same offset as slot 2, so it has zero length and loads as absent.
    QVERIFY(!db.HasElement(0, 1));
    QCOMPARE(db.GetElement(0, 2), QByteArray("BBBB"));
    QCOMPARE(db.LoadNotes(),
             QStringList{"section RAWD2000: 1 slot(s) of no bytes with an offset of their own, "
                         "written as empty slots"});
    QTemporaryDir dir;
    QCOMPARE(db.Save(dir.filePath("n.vxg")), int(DbOk));
    // On save only slot 1's entry changes, to the empty marker. The offsets and data bytes stay as
    // they were.
    const QByteArray expected =
        Bytes().header(17).section("RAWD2000", 11, 3).entries({0, 0xFFFFFFFF, 8, 12}).raw("AAAAAxyzBBBB");
    QCOMPARE(TestSupport::ReadFile(dir.filePath("n.vxg")).toHex(' '), expected.toHex(' '));
}

// A file that loads but that a rewrite does not give back byte for byte
// says where: unpack passes that on, so a packed copy that differs there is
// expected. A file we wrote says nothing.
void TestContainer::namesWhatARewriteDoesNotKeep_data() {
    QTest::addColumn<bool>("mapgfx");
    QTest::addColumn<int>("offset");   // of the byte changed; -1: none
    QTest::addColumn<int>("value");    // the byte's new value; added to a 32-bit entry for the table rows
    QTest::addColumn<QString>("said"); // empty: nothing
    // Header 24 bytes; the section's name, size and count 16; a table of 3
    // entries from 40; "ABCDE" and "WXYZQ" from 52; padding at 62 and 63.
    QTest::newRow("as written") << false << -1 << 0 << "";
    QTest::newRow("as written, MAPGFX") << true << -1 << 0 << "";
    QTest::newRow("padding not zero")
        << false << 63 << int('P') << "section RAWD2000: padding bytes that are not zero";
    // 0x80 goes into byte 32, the high byte of the size in words. 10 becomes 0x8000000A, and times
    // 4 that is 8589934632 bytes.
    QTest::newRow("a garbage high byte in the size")
        << false << 32 << 0x80 << "section RAWD2000: its size field says 8589934632 bytes, it takes 40";
    QTest::newRow("offsets from 4") << false << 40 << 4 << "section RAWD2000: its offsets start at 4, not 0";
    // Adding −1 wraps to subtracting 1, so the end entry goes from 10 to 9. The Q at byte 61 then
    // sits where padding belongs and is not zero.
    QTest::newRow("an end offset one short")
        << false << 48 << -1 << "section RAWD2000: padding bytes that are not zero";
}

void TestContainer::namesWhatARewriteDoesNotKeep() {
    QFETCH(bool, mapgfx);
    QFETCH(int, offset);
    QFETCH(int, value);
    QFETCH(QString, said);
    DbSection s{"RAWD2000", 0, {"ABCDE", "WXYZQ"}};
    QList<DbSection> sections{s};
    QByteArray file = ContainerFormat::Write(DbHeader::Default(), sections, mapgfx);
    // Changing an entry and every one after it keeps the later offsets in step. "offsets from 4"
    // turns {0, 5, 10} into {4, 9, 14}.
    if (offset >= 40 && offset < 52) { // a table entry, and each after it
        for (int at = offset; at < 52; at += 4)
            qToBigEndian(qFromBigEndian<quint32>(file.constData() + at) + quint32(value), file.data() + at);
    } else if (offset >= 0) {
        // Outside the table the byte is ORed with the value rather than added to.
        file[offset] = char(file[offset] | value);
    }
    GraphicDB db;
    QCOMPARE(db.LoadBytes(file, mapgfx), int(DbOk));
    // Each change gives exactly one note, and a file as written gives none.
    QCOMPARE(db.LoadNotes(), said.isEmpty() ? QStringList() : QStringList{said});
    QTemporaryDir dir;
    QCOMPARE(db.Save(dir.filePath(mapgfx ? "MAPGFX.vxg" : "t.vxg")), int(DbOk));
    // The rewrite gives back the original bytes exactly when no note was made.
    QCOMPARE(TestSupport::ReadFile(dir.filePath(mapgfx ? "MAPGFX.vxg" : "t.vxg")) == file, said.isEmpty());
}

void TestContainer::mapgfxOddLengthKeepsFollowingElements() {
    DbSection s{"RAWD2000", 0, {"ABCDE", "WXYZ"}};
    QList<DbSection> sections{s};
    const QByteArray written = ContainerFormat::Write(DbHeader::Default(), sections, true);
    GraphicDB db;
    QCOMPARE(db.LoadBytes(written, true), int(DbOk));
    // MAPGFX lengths count whole words, so the 5-byte element reads back as 8 bytes with its
    // padding zeros. The next element still starts at word 2 and keeps its bytes.
    QCOMPARE(db.GetElement(0, 0), QByteArray("ABCDE\0\0\0", 8));
    QCOMPARE(db.GetElement(0, 1), QByteArray("WXYZ"));
}

void TestContainer::mapgfxIsToldByTheLastPathComponent_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("mapgfx");
    // As these rows show, the last path component must begin with mapgfx in any case. A folder
    // with that name or a prefix before it does not count.
    QTest::newRow("lower") << "mapgfx.vxg" << true;
    QTest::newRow("mixed") << "MapGfx_EU.vxg" << true;
    // Backslashes separate components too, whatever the platform running the test.
    QTest::newRow("backslash folder") << "D:\\upd\\MAPGFX.VXG" << true;
    QTest::newRow("slash folder") << "/tmp/MAPGFX.vxg" << true;
    QTest::newRow("folder named mapgfx") << "/tmp/MAPGFX/theme.vxg" << false;
    QTest::newRow("short") << "MAPGF.vxg" << false;
    QTest::newRow("prefixed") << "X_MAPGFX.vxg" << false;
}

void TestContainer::mapgfxIsToldByTheLastPathComponent() {
    QFETCH(QString, path);
    QFETCH(bool, mapgfx);
    QCOMPARE(ContainerFormat::IsMapgfxPath(path), mapgfx);
}

void TestContainer::failedLoadLeavesNoSections() {
    QTemporaryDir dir;
    QVERIFY(TestSupport::WriteFile(dir.filePath("good.vxg"), Bytes().header(10).section("ACLK2000", 4, 0)));
    // The bad file's header claims 40 words, 160 bytes, while the whole file is 40 bytes long.
    QVERIFY(TestSupport::WriteFile(dir.filePath("bad.vxg"), Bytes().header(40).section("ACLK2000", 4, 0)));
    GraphicDB db;
    QCOMPARE(db.Load(dir.filePath("good.vxg")), int(DbOk));
    QCOMPARE(db.Load(dir.filePath("bad.vxg")), int(DbTooShort));
    // The failed load also clears the sections the earlier good load gave.
    QCOMPARE(db.GetSectionCount(), 0);
}

void TestContainer::unopenableFileLeavesDatabaseUntouched() {
    QTemporaryDir dir;
    QVERIFY(TestSupport::WriteFile(dir.filePath("good.vxg"), Bytes().header(10).section("ACLK2000", 4, 0)));
    GraphicDB db;
    QCOMPARE(db.Load(dir.filePath("good.vxg")), int(DbOk));
    QCOMPARE(db.Load(dir.filePath("missing.vxg")), int(DbCannotOpen));
    // Failing to open the file is reported before anything is read, so the earlier good load stays
    // in place.
    QCOMPARE(db.GetSectionCount(), 1);
    // A path whose folder does not exist cannot be created, and Save returns DbCannotCreate.
    QCOMPARE(db.Save(dir.filePath("no/such/folder/x.vxg")), int(DbCannotCreate));
}

} // namespace tst_container

// TestContainer declares Q_OBJECT in this source file, so the moc output included on the next line
// has to be compiled here.
VXG_TEST_GUILESS_MAIN(tst_container::TestContainer)
#include "tst_container.moc"
