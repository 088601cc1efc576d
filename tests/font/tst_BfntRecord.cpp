/*
 * Checks BfntRecord and FontRecord, the readers of base font and FONT elements, against elements
 * laid out by hand with FontFixtures, so that offsets, order and damage can be set directly. A
 * record must follow the texture, table and entry offsets its header gives rather than assume a
 * fixed layout. It must report any offset or size that leaves the element as damage, while still
 * serving every glyph that is whole, and decode texels as premultiplied alpha in a chosen colour.
 * The last tests read FONT blocks and look up a base font's Unicode page through a database.
 */
#include "TestRegistry.h"
#include "FontFixtures.h"
#include "font/BfntRecord.h"
#include "font/FontRecord.h"

#include <QTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_BfntRecord {

using namespace FontFixtures;

class tst_BfntRecord : public QObject {
    Q_OBJECT
  private slots:
    void readsThroughTheOffsets_data();
    void readsThroughTheOffsets();
    void undefinedSlots();
    void decodeGlyphPremultiplies();
    void damagedOffsets_data();
    void damagedOffsets();
    void shortElements_data();
    void shortElements();
    void fontBlocks();
    void unicodePage_data();
    void unicodePage();
};

void tst_BfntRecord::readsThroughTheOffsets_data() {
    QTest::addColumn<QByteArray>("element");
    // Entries out of character order, texture not at 1052, table not at 28.
    const QList<HandGlyph> glyphs = {{0x41, 3, 5, 1}, {0x20, 2, 1, 1}, {0xFF, 4, 9, 2}};
    QTest::newRow("built layout") << HandBfnt(4, 1, 16, 8, 1052, 28, 1052 + 128, glyphs);
    QTest::newRow("texture first") << HandBfnt(4, 1, 16, 8, 28, 200, 1300, glyphs);
    QTest::newRow("entries before the table") << HandBfnt(4, 1, 16, 8, 2000, 300, 100, glyphs);
}

void tst_BfntRecord::readsThroughTheOffsets() {
    QFETCH(QByteArray, element);
    const BfntRecord record(element);
    QCOMPARE(record.bytes(), element); // the copy is never rewritten in place
    QVERIFY(!record.isDamaged());
    // The slots come back in slot order, even though the entries were written as 0x41, 0x20, 0xFF.
    QCOMPARE(record.definedSlots(), (QList<int>{0x20, 0x41, 0xFF}));
    const auto a = BfntCharInfo(record, 0x41);
    QVERIFY(a);
    QCOMPARE(a->width, 3);
    QCOMPARE(a->x, 5);
    QCOMPARE(a->y, 1);
    // The 4 × 4 glyph at (9, 2) must hold the texture's texels Texel(0, 9 + j, 2 + i).
    const QImage glyph = BfntDecodeGlyph(record, 0xFF, Qt::white);
    QCOMPARE(glyph.size(), QSize(4, 4));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            QCOMPARE(qAlpha(glyph.pixel(j, i)), Texel(0, 9 + j, 2 + i));
}

void tst_BfntRecord::undefinedSlots() {
    const BfntRecord record(HandBfnt(4, 1, 16, 8, 1052, 28, 1200, {{0x41, 3, 5, 1}}));
    // -1 in the table marks an undefined slot, which has no info and decodes to a null image.
    QCOMPARE(record.tableEntry(0x42), -1);
    QVERIFY(!record.isDefined(0x42));
    QVERIFY(!record.charInfo(0x42));
    QVERIFY(record.decodeGlyph(0x42, Qt::black).isNull());
    // Slots outside 0 to 255 give no info.
    QVERIFY(!record.charInfo(256));
    QVERIFY(!record.charInfo(-1));
}

void tst_BfntRecord::decodeGlyphPremultiplies() {
    QByteArray element = HandBfnt(1, 0, 4, 1, 1052, 28, 1100, {{7, 4, 0, 0}});
    const QList<int> texels = {0, 100, 200, 255};
    for (int j = 0; j < 4; ++j)
        element[1052 + j] = char(texels[j]);
    // One row of four texels, each of them one glyph column, decoded in orange.
    const QImage glyph = BfntRecord(element).decodeGlyph(7, QColor(255, 128, 0));
    // channel x (a + a / 128) / 256
    const QList<QRgb> expected = {qRgba(0, 0, 0, 0), qRgba(99, 50, 0, 100), qRgba(200, 100, 0, 200),
                                  qRgba(255, 128, 0, 255)};
    // For alpha 200: 200 + 200 / 128 = 201, so red is 255 × 201 / 256 = 200 and green is 128 × 201
    // / 256 = 100. Alpha 100 gives 99 and 50. The stored words are read straight from the scan
    // line.
    for (int j = 0; j < 4; ++j)
        QCOMPARE(reinterpret_cast<const QRgb*>(glyph.constScanLine(0))[j], expected[j]);
}

void tst_BfntRecord::damagedOffsets_data() {
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QList<int>>("readable");
    // Slots 1 and 2 have their entries at 1200 and 1208. Each case below damages one offset and
    // lists the slots that stay readable.
    const QByteArray good = HandBfnt(4, 1, 16, 8, 1052, 28, 1200, {{1, 2, 1, 1}, {2, 2, 4, 1}});
    QByteArray entryPastEnd = good;
    {
        ByteBuffer b(good);
        // Only 4 bytes remain at the end for slot 2's 8-byte entry.
        b.setU32(28 + 2 * 4, uint32_t(good.size() - 4)); // entry runs off the end
        entryPastEnd = b.bytes();
    }
    QTest::newRow("entry past the end") << entryPastEnd << QList<int>{1};
    {
        ByteBuffer b(good);
        b.setU32(28 + 1 * 4, 0x80000000u); // negative, not -1
        QTest::newRow("negative entry") << b.bytes() << QList<int>{2};
    }
    {
        ByteBuffer b(good);
        // Slot 1 at x 15 with width 2 would reach past the 16-column texture.
        b.setU16(1200 + 4, 15); // x + width past the texture's width
        QTest::newRow("glyph outside the texture") << b.bytes() << QList<int>{2};
    }
    {
        ByteBuffer b(good);
        // The 128-byte texture cannot fit in the last 10 bytes, so no glyph is readable.
        b.setU32(20, good.size() - 10); // texture at the very end
        QTest::newRow("texture outside the element") << b.bytes() << QList<int>{};
    }
    {
        ByteBuffer b(good);
        b.setU32(24, 0xFFFFFFF0u);
        QTest::newRow("table outside the element") << b.bytes() << QList<int>{};
    }
    {
        ByteBuffer b(good);
        b.setU16(4, 0xFFFF); // texture claims more rows than the element holds
        b.setU16(1200 + 6, 7000);
        // Reach is judged by the element's bytes rather than the claimed height: slot 1 at row
        // 7000 fails, while slot 2 at row 1 stays readable.
        QTest::newRow("glyph rows past the element") << b.bytes() << QList<int>{2};
    }
}

void tst_BfntRecord::damagedOffsets() {
    QFETCH(QByteArray, element);
    QFETCH(QList<int>, readable);
    const BfntRecord record(element);
    QVERIFY(record.isDamaged());
    for (int c = 0; c < 256; ++c) {
        // charInfo and decodeGlyph must agree, slot by slot, on which glyphs survive.
        QCOMPARE(bool(record.charInfo(c)), readable.contains(c));
        QCOMPARE(record.decodeGlyph(c, Qt::black).isNull(), !readable.contains(c));
    }
}

void tst_BfntRecord::shortElements_data() {
    QTest::addColumn<QByteArray>("element");
    QTest::newRow("empty") << QByteArray();
    // 14 bytes is half of the 28-byte header that HandBfnt writes.
    QTest::newRow("half a header") << QByteArray(14, '\x7F');
    // All 28 header bytes and nothing after them, so the table at 28 starts exactly at the end.
    QTest::newRow("header only") << HandBfnt(4, 1, 16, 8, 1052, 28, 1200, {{1, 2, 1, 1}}).left(28);
}

void tst_BfntRecord::shortElements() {
    QFETCH(QByteArray, element);
    const BfntRecord record(element);
    QVERIFY(record.isDamaged());
    QVERIFY(record.definedSlots().isEmpty());
    QVERIFY(record.decodeGlyph(1, Qt::black).isNull());
}

void tst_BfntRecord::fontBlocks() {
    const QByteArray element = FontElement({{0x04, 3}, {0x03, 2}});
    const QList<FontBlock> blocks = FontRecord(element).blocks();
    QCOMPARE(blocks.size(), 2);
    QCOMPARE(blocks[0].page, 4);
    QCOMPARE(blocks[0].baseFont, 3);
    QVERIFY(!FontRecord(element).isDamaged());
    ByteBuffer damaged(element);
    // Offset 12 is table slot 0, which points to the first block; the second block is still read.
    damaged.setU32(12, 0x7FFFFFF0u); // first block far outside
    QCOMPARE(FontRecord(damaged.bytes()).blocks().size(), 1);
    QVERIFY(FontRecord(damaged.bytes()).isDamaged());
    // 20 bytes end inside the table, so no block is read.
    QVERIFY(FontRecord(element.left(20)).blocks().isEmpty());
}

void tst_BfntRecord::unicodePage_data() {
    QTest::addColumn<QByteArray>("fontSection");
    QTest::addColumn<int>("baseFont");
    QTest::addColumn<int>("page");
    // Element 1 maps page 3 to base font 1 before element 2 maps page 7 to it, so the answer is
    // page 3 shifted up, 0x0300.
    QTest::newRow("first element wins") << QByteArray("FONT2007") << 1 << 0x0300;
    // Element 1 maps pages 4 and 6 to base font 2, and the earlier block gives 0x0400.
    QTest::newRow("first block in order") << QByteArray("FONT2000") << 2 << 0x0400;
    QTest::newRow("only the second element") << QByteArray("FONT2000") << 3 << 0x0500;
    QTest::newRow("not listed") << QByteArray("FONT2007") << 4 << 0;
    // FONT2000 and FONT2007 sections are searched, but with FONT2006 even base font 1 gets 0.
    QTest::newRow("version 2006") << QByteArray("FONT2006") << 1 << 0;
}

void tst_BfntRecord::unicodePage() {
    QFETCH(QByteArray, fontSection);
    QFETCH(int, baseFont);
    QFETCH(int, page);
    GraphicDB db;
    // FONT element 0 is empty, so all the blocks come from elements 1 and 2.
    QVERIFY(MakeDatabase(
        db, {{"BFNT2000", {QByteArray(), QByteArray(), QByteArray(), QByteArray(), QByteArray()}},
             {fontSection,
              {QByteArray(), FontElement({{0x03, 1}, {0x04, 2}, {0x06, 2}}),
               FontElement({{0x07, 1}, {0x05, 3}})}}}));
    QCOMPARE(FindUnicodeHighByte(db, baseFont), page);
}

} // namespace tst_BfntRecord

VXG_TEST_MAIN(tst_BfntRecord::tst_BfntRecord)
#include "tst_BfntRecord.moc"
