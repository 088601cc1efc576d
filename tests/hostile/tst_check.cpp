// The integrity check: clean on the sample, and one problem for each kind of
// damage a head unit would trip over.
#include "TestRegistry.h"
#include "FakeViewHost.h"
#include "TestSupport.h"
#include "app/gui/CheckDatabaseDlg.h"
#include "db/ContainerFormat.h"
#include "db/GraphicDB.h"
#include "sample/SampleDatabase.h"
#include "texture/TextureEncoder.h"
#include "check/DatabaseCheck.h"
#include "descriptor/DatabaseSave.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_check {

namespace {

// Big-endian helpers: Be16(0x1234) gives the bytes 12 34, and Be32 is two Be16 values, high half
// first.
QByteArray Be16(uint16_t v) {
    return QByteArray(1, char(v >> 8)) + char(v);
}
QByteArray Be32(uint32_t v) {
    return Be16(uint16_t(v >> 16)) + Be16(uint16_t(v));
}

// A valid 2 x 2 texture from the real encoder, which the damage rows patch or cut. Per the
// expected messages, it has a 40-byte header and 16 bytes of data.
QByteArray Texture() {
    TxurHeader header;
    header.width = 2;
    header.height = 2;
    QImage picture(2, 2, QImage::Format_ARGB32_Premultiplied);
    picture.fill(qRgba(1, 2, 3, 255));
    return *TextureEncoder::EncodeTexture(header, picture);
}

// Overwrites field.size() bytes at offset in place, so the element's length does not change.
QByteArray TextureWith(int offset, const QByteArray& field) {
    return Texture().replace(offset, field.size(), field);
}

// Four zero bytes followed by 16-bit big-endian code units. The sound fixture ends its units with
// a zero unit.
QByteArray Text(const QByteArray& units) {
    return Be32(0) + units;
}

// A one-entry archive. A 16-byte header holds the entry count at 12. One 60-byte entry follows,
// with the name at its start, the offset at 48 and the size 4 at 52. The 4 data bytes come last,
// for 80 bytes in all.
QByteArray Archive(uint32_t offset) {
    QByteArray out(16 + 60, '\0');
    out.replace(12, 4, Be32(1));
    out.replace(16, 5, "a.bin");
    out.replace(16 + 48, 4, Be32(offset));
    out.replace(16 + 52, 4, Be32(4));
    return out + "1234";
}

// 80 zero bytes except the background image number at 36. The sound fixture uses 1 and 0xFFFF
// there.
QByteArray Clock(uint16_t background) {
    return QByteArray(80, '\0').replace(36, 2, Be16(background));
}

// One entry on `texture`, left..right, top..bottom.
QByteArray Image(int left, int right, int top, int bottom, int texture) {
    // A 24-byte header followed by one 12-byte entry, 36 bytes in all. The texture number is the
    // fifth 16-bit field of the entry, so cutting to 30 leaves the entry partly outside.
    QByteArray out =
        Be16(16) + Be16(2) + QByteArray("\0\1", 2) + Be16(0) + Be16(8) + Be16(8) + Be32(0) + Be32(20);
    out += Be32(24);
    return out + Be16(left) + Be16(right) + Be16(top) + Be16(bottom) + Be16(texture) + Be16(0);
}

// A font table with one block tying `page` to base font `baseFont`.
QByteArray FontTable(int page, int baseFont) {
    // The table starts at 12, so the fourth header word is slot 0. It points past all 256
    // four-byte slots to the block at 1036. The other 255 slots hold 0xFFFFFFFF.
    QByteArray table = Be32(0) + Be32(0) + Be32(12) + Be32(12 + 1024);
    for (int k = 1; k < 256; ++k)
        table += Be32(0xFFFFFFFFu);
    return table + Be16(page) + Be16(baseFont);
}

// A base font of an 8 x 4 texture whose only character, 'A', is 3 texels
// wide at x 2: header, table at 28, the entry at 1052, the texture at 1060.
QByteArray BaseFont() {
    // A 28-byte header. It holds the texture's byte count 8 x 4 = 32 at 12, the texture offset
    // 1060 at 20 and the table offset 28 at 24. The damage rows patch the fields at 20 and 24.
    QByteArray header = Be16(0) + Be16(0) + Be16(4) + Be16(8) + char(4) + char(3) + Be16(0);
    header += Be32(8 * 4) + Be32(5121) + Be32(1060) + Be32(28);
    QByteArray table;
    // 256 slots fill bytes 28 to 1051. Only 'A' points to the 8-byte entry at 1052, so the texture
    // begins at 1060 and the element is 1092 bytes long.
    for (int c = 0; c < 256; ++c)
        table += Be32(c == 'A' ? 1052 : 0xFFFFFFFFu);
    // Byte 3 of the entry is the width 3, and the 16-bit value at 4 is the x position 2.
    const QByteArray entry = QByteArray(3, '\0') + char(3) + Be16(2) + Be16(0);
    return header + table + entry + QByteArray(8 * 4, '\x80');
}

QByteArray BaseFontWith(int offset, const QByteArray& field) {
    return BaseFont().replace(offset, field.size(), field);
}

// Indices into Sound() in its order. Font is one past the end, for the section that
// findsEachDamage appends.
enum Section { Txur, Imag, Text_, Txco, Rawd, Aclk, Bfnt, Font };

// A database the check passes. It has one section per kind, in the order of Section. Texture slot
// 1 is empty, and the colour element is a zero word followed by one colour.
QList<DbSection> Sound() {
    const QList<QPair<QByteArray, QList<QByteArray>>> layout = {
        {"TXUR2000", {Texture(), {}}},
        {"IMAG2000", {QByteArray(40, '\0'), QByteArray(40, '\0')}},
        {"TEXT2000", {Text(Be16('H') + Be16('i') + Be16(0)), {}}},
        {"TXCO2000", {Be32(0) + Be32(0xFF8000FF)}},
        {"RAWD2000", {Archive(64)}},
        {"ACLK2000", {Clock(1), Clock(0xFFFF)}},
        {"BFNT2000", {BaseFont()}},
    };
    QList<DbSection> sections;
    for (const auto& [name, elements] : layout) {
        DbSection section;
        section.name = name;
        section.elements = elements;
        sections.append(section);
    }
    return sections;
}

bool Load(GraphicDB& db, QList<DbSection> sections) {
    // The sections go through the real container writer and are loaded back; a status of 0 means
    // the load succeeded.
    return db.LoadBytes(ContainerFormat::Write(DbHeader::Default(), sections, false), false) == 0;
}

} // namespace

class tst_check : public QObject {
    Q_OBJECT

  private slots:
    // The bundled sample must yield no problems. On failure, the first problem is printed.
    void sampleIsClean() {
        GraphicDB db;
        QCOMPARE(db.LoadBytes(SampleDatabase::Build(false), false), 0);
        const auto problems = DatabaseCheck::Run(db);
        QVERIFY2(problems.isEmpty(),
                 qPrintable(problems.isEmpty() ? QString() : CheckReport::LineOf(problems[0])));
    }

    void soundFixtureIsClean() {
        GraphicDB db;
        QVERIFY(Load(db, Sound()));
        QCOMPARE(DatabaseCheck::Run(db).size(), 0);
    }

    // Each row replaces one element of Sound() and gives the one problem the check must report,
    // word for word.
    void findsEachDamage_data() {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("element");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("what");
        QTest::newRow("texture header cut")
            << int(Txur) << 0 << Texture().left(20) << "20 bytes, shorter than the 40-byte texture header";
        QTest::newRow("unknown texture type")
            << int(Txur) << 0 << TextureWith(8, Be32(0x1234)) << "unknown texture type 0x1234";
        // The width is at 28: 9000 exceeds the 8192-pixel limit while the height stays 2.
        QTest::newRow("texture size beyond the limit") << int(Txur) << 0 << TextureWith(28, Be16(9000))
                                                       << "size 9000 x 2: larger than 8192 pixels a side";
        // The data size is at 24: 15 instead of the 2 x 2 x 4 = 16 bytes that BMP32bit needs.
        QTest::newRow("data size not the type's")
            << int(Txur) << 0 << TextureWith(24, Be32(15))
            << "data size 15 does not match BMP32bit of 2 x 2 (16 bytes)";
        // 40 header bytes plus 8 of the 16 data bytes.
        QTest::newRow("texture data cut")
            << int(Txur) << 0 << Texture().left(48) << "holds 8 bytes of data; its header claims 16";
        QTest::newRow("text without terminator")
            << int(Text_) << 0 << Text(Be16('H') + Be16('i')) << "text without a terminator";
        QTest::newRow("colour cut") << int(Txco) << 0 << Be32(0) + "\xFF\x80"
                                    << "6 bytes, too short to hold a colour (8)";
        QTest::newRow("raw entry outside")
            << int(Rawd) << 0 << Archive(70)
            << "entry 0 \"a.bin\" (offset 70, size 4) lies outside the element";
        // The count at 12 is raised to 9, but the element is only long enough for one 60-byte
        // entry.
        QTest::newRow("raw table longer than the element")
            << int(Rawd) << 0 << Archive(64).replace(12, 4, Be32(9))
            << "the entry table claims 9 entries; the element holds 1";
        QTest::newRow("image names a missing texture")
            << int(Imag) << 0 << Image(0, 1, 0, 1, 5)
            << "entry 0 names texture 0005, which does not exist or is empty";
        // Element 1 of IMAG names texture 1, the empty slot in Sound().
        QTest::newRow("image names an empty texture slot")
            << int(Imag) << 1 << Image(0, 1, 0, 1, 1)
            << "entry 0 names texture 0001, which does not exist or is empty";
        QTest::newRow("image rectangle outside its texture")
            << int(Imag) << 0 << Image(0, 3, 0, 1, 0)
            << "entry 0: rectangle 0,0 to 3,1 lies outside texture 0000 of 2 x 2";
        QTest::newRow("image entry outside the element")
            << int(Imag) << 0 << Image(0, 1, 0, 1, 0).left(30) << "entry 0 lies outside the element";
        QTest::newRow("base font table outside the element")
            << int(Bfnt) << 0 << BaseFontWith(24, Be32(60000))
            << "the character table (offset 60000) lies outside the element";
        // 28 + 0x41 * 4 = 288 is the slot of 'A' in the character table.
        QTest::newRow("base font entry outside the element")
            << int(Bfnt) << 0 << BaseFontWith(28 + 'A' * 4, Be32(5000))
            << "character 0x41 has its entry outside the element";
        // The 8 bytes also give 'B' the entry offset 1090. Its 8-byte entry would end at 1098,
        // past the 1092-byte element, and both characters are reported as a single problem.
        QTest::newRow("base font entries outside the element")
            << int(Bfnt) << 0 << BaseFontWith(28 + 'A' * 4, Be32(5000) + Be32(1090))
            << "2 characters (the first 0x41) have their entry outside the element";
        // At 1056 is the x position: 7 plus the width 3 ends at 10, past the 8-texel width.
        QTest::newRow("glyph rectangle outside the font texture")
            << int(Bfnt) << 0 << BaseFontWith(1052 + 4, Be16(7))
            << "character 0x41 has a glyph rectangle outside the 8 x 4 font texture";
        QTest::newRow("font texture outside the element")
            << int(Bfnt) << 0 << BaseFontWith(20, Be32(2000))
            << "the font texture (offset 2000, 8 x 4) lies outside the element";
        // Page 4 is tied to base font 3, but Sound() holds only base font 0.
        QTest::newRow("font block names a missing base font")
            << int(Font) << 0 << FontTable(4, 3) << "page 0x04 names base font 0003, which does not exist";
        QTest::newRow("widget names a missing image")
            << int(Aclk) << 1 << Clock(9)
            << "field \"BackgroundImage\" refers to image 0009, which does not exist";
        // Clock(2) needs IMAG slot 2, which findsEachDamage adds empty for this row only.
        QTest::newRow("widget names an empty image slot")
            << int(Aclk) << 0 << Clock(2)
            << "field \"BackgroundImage\" refers to image 0002, which does not exist";
    }
    void findsEachDamage() {
        QFETCH(int, section);
        QFETCH(int, element);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, what);
        QList<DbSection> sections = Sound();
        if (section == Aclk && element == 0)
            sections[Imag].elements.append(QByteArray()); // slot 2 exists but is empty
        // FONT2000 is not in Sound(), so the font row appends it at index Font.
        if (section == Font)
            sections.append(DbSection{"FONT2000", 0, {bytes}});
        else
            sections[section].elements[element] = bytes;
        GraphicDB db;
        QVERIFY(Load(db, sections));
        const auto problems = DatabaseCheck::Run(db);
        // Exactly one problem: the damage must not set off reports elsewhere in the sound
        // database.
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems[0].section, section);
        QCOMPARE(problems[0].sectionName, sections[section].name);
        QCOMPARE(problems[0].element, element);
        QCOMPARE(problems[0].what, what);
    }

    void commandListsProblemsAndFails_data() {
        QTest::addColumn<bool>("damaged");
        QTest::newRow("sound") << false;
        QTest::newRow("damaged") << true;
    }
    void commandListsProblemsAndFails() {
        QFETCH(bool, damaged);
        QList<DbSection> sections = Sound();
        // A single unit with no terminator is the only damage.
        if (damaged)
            sections[Text_].elements[0] = Text(Be16('x'));
        GraphicDB db;
        QVERIFY(Load(db, sections));
        QTemporaryDir dir;
        const QString path = dir.filePath("theme.vxg");
        QCOMPARE(DatabaseSave::Save(db, path, false).status, 0);
        QByteArray out;
        // The tool exits with 1 when it finds problems and 0 otherwise. With --json, it lists the
        // problems under "problems".
        QCOMPARE(TestSupport::RunTool({"check", path, "--json"}, &out), damaged ? 1 : 0);
        const QJsonArray problems = QJsonDocument::fromJson(out).object()["problems"].toArray();
        QCOMPARE(problems.size(), damaged ? 1 : 0);
        if (damaged) {
            QCOMPARE(problems[0].toObject(),
                     (QJsonObject{
                         {"section", "TEXT2000"}, {"element", 0}, {"what", "text without a terminator"}}));
            // Without --json, each problem is one line: the section name, the element as four
            // digits, and the text.
            QCOMPARE(TestSupport::RunTool({"check", path}, &out), 1);
            QCOMPARE(out, QByteArray("TEXT2000 0000: text without a terminator\n"));
        }
    }

    // The descriptor beside the file must match it; a missing one is no problem.
    void descriptorMustMatchTheFile() {
        GraphicDB db;
        QVERIFY(Load(db, Sound()));
        QTemporaryDir dir;
        const QString path = dir.filePath("theme.vxg");
        QCOMPARE(DatabaseSave::Save(db, path, false).status, 0);
        QCOMPARE(DatabaseCheck::Run(db, path).size(), 0);
        // Four appended bytes make the file differ from its descriptor. A problem of the file as a
        // whole carries section -1 and element -1.
        QVERIFY(TestSupport::WriteFile(path, TestSupport::ReadFile(path) + "0000"));
        auto problems = DatabaseCheck::Run(db, path);
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems[0].section, -1);
        QCOMPARE(problems[0].element, -1);
        QVERIFY2(problems[0].what.startsWith("the descriptor gives the checksum"),
                 qPrintable(problems[0].what));
        // Saving wrote the descriptor as path + ".inf". Once it is removed, the check reports
        // nothing.
        QVERIFY(QFile::remove(path + ".inf"));
        QCOMPARE(DatabaseCheck::Run(db, path).size(), 0);
    }

    void dialogListsProblemsAndGoesToThem() {
        FakeViewHost host;
        // Section -1 marks a problem of the file itself, which the table shows as "(file)".
        const QList<CheckReport::Problem> problems = {{2, "TEXT2000", 1, "text without a terminator"},
                                                      {-1, {}, -1, "the descriptor is too short"}};
        CheckDatabaseDlg dialog(host, problems);
        auto* table = dialog.findChild<QTableWidget*>("acProblems");
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->item(0, 0)->text(), QString("TEXT2000"));
        QCOMPARE(table->item(0, 1)->text(), QString("0001"));
        QCOMPARE(table->item(1, 0)->text(), QString("(file)"));
        // GoTo(0) selects TEXT2000 element 1, the host node TEXT_0001. GoTo(1) selects nothing, so
        // only one node is recorded.
        dialog.GoTo(0);
        dialog.GoTo(1); // the file has no node: nothing to select
        QCOMPARE(host.selectedNodes, QStringList{"TEXT_0001"});
    }
};

} // namespace tst_check

VXG_TEST_MAIN(tst_check::tst_check)
#include "tst_check.moc"
