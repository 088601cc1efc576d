/*
 * Checks ImageRecord's byte layout: a 20-byte header with the entry count in byte 5, one 4-byte
 * offset per entry from byte 20, then 12-byte entries, each multi-byte field big-endian. Tests
 * build records with Create, set fields and entries and resize them. They also parse raw bytes
 * from Raw to see that reading a damaged record keeps to what lies inside its bytes.
 */
#include "TestRegistry.h"
#include "db/ByteBuffer.h"
#include "texture/ImageRecord.h"

#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_imagerecord {

namespace {

// A record in file order written field by field, for layouts the editor would never produce.
QByteArray Raw(int count, const QList<uint32_t>& offsets, int totalSize) {
    // Bytes not set below stay zero, so an offset slot past the given list but inside totalSize
    // reads as 0 and points at the header.
    ByteBuffer out(QByteArray(totalSize, '\0'));
    out.setU8(5, uint8_t(count));
    for (int i = 0; i < offsets.size(); ++i)
        out.setU32(20 + 4 * i, offsets[i]);
    return out.bytes();
}

} // namespace

class TestImageRecord : public QObject {
    Q_OBJECT
  private slots:
    // Size is 20 header bytes plus 16 per entry, 4 of offset and 12 of entry: 20 + 3 × 16 = 68.
    // nreloc is count + 1, and entry i sits at 20 + 4 × 3 + 12 × i.
    void threeEntriesLayout() {
        const ImageRecord record = ImageRecord::Create(3);
        QCOMPARE(record.bytes().size(), 68);
        QCOMPARE(record.count(), 3);
        QCOMPARE(record.nreloc(), uint16_t(4));
        QCOMPARE(record.entryOffset(0), 32u);
        QCOMPARE(record.entryOffset(1), 44u);
        QCOMPARE(record.entryOffset(2), 56u);
        QCOMPARE(record.entries().size(), 3);
    }

    void fieldsAreBigEndianAtTheirOffsets() {
        ImageRecord record = ImageRecord::Create(1);
        record.setFlags(3);
        record.setTime(0x1234);
        record.setWidth(800);
        record.setHeight(480);
        record.setHStretch(4);
        record.setVStretch(1);
        ImageEntry e;
        e.left = 0x0102;
        e.right = 0x0304;
        e.top = 0x0506;
        e.bottom = 0x0708;
        e.texture = 0x090A;
        e.extra = {0xAB, 0xCD};
        QVERIFY(record.setEntry(0, e));
        // In the header, word 2 holds nreloc 2, byte 4 the flags and byte 5 the count. Then come
        // time, width 800, height 480, the two stretch bytes, two zero bytes and, at byte 16, the
        // table offset 20. The lone offset is 24, and the entry stores left, right, top, bottom,
        // texture and the two extra bytes in that order.
        const QByteArray expected = QByteArray::fromHex("0010 0002 0301 1234 0320 01e0 0401 0000 00000014"
                                                        "00000018"
                                                        "0102 0304 0506 0708 090a abcd");
        QCOMPARE(record.bytes().toHex(), expected.toHex());
        QCOMPARE(ImageRecord(record.bytes()).entry(0), std::optional<ImageEntry>(e));
    }

    void resizeKeepsEntriesAndHeader_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("grow 2 to 4") << 2 << 4;
        QTest::newRow("shrink 4 to 1") << 4 << 1;
        QTest::newRow("same 3") << 3 << 3;
        // 255 is the largest count; 256 is refused in resizeRefusesEmptyAndOversized.
        QTest::newRow("to the most") << 1 << 255;
    }
    void resizeKeepsEntriesAndHeader() {
        QFETCH(int, from);
        QFETCH(int, to);
        ImageRecord record = ImageRecord::Create(from);
        record.setWidth(123);
        record.setTime(500);
        for (int i = 0; i < from; ++i) {
            ImageEntry e;
            e.texture = uint16_t(i + 1);
            e.right = uint16_t(10 * i);
            e.extra = {uint8_t(i), 7};
            record.setEntry(i, e);
        }
        // Header fields and the first min(from, to) entries survive, and added entries read as all
        // zero. The offset table stays at 20, with the entries packed after it.
        QVERIFY(record.resize(to));
        QCOMPARE(record.bytes().size(), 20 + 16 * to);
        QCOMPARE(record.count(), to);
        QCOMPARE(record.nreloc(), uint16_t(to + 1));
        QCOMPARE(record.width(), uint16_t(123));
        QCOMPARE(record.time(), uint16_t(500));
        QCOMPARE(record.entryTable(), 20u);
        for (int i = 0; i < to; ++i) {
            QCOMPARE(record.entryOffset(i), uint32_t(20 + 4 * to + 12 * i));
            const ImageEntry e = *record.entry(i);
            QCOMPARE(int(e.texture), i < from ? i + 1 : 0);
            QCOMPARE(int(e.extra[0]), i < from ? i : 0);
        }
    }

    void resizeRefusesEmptyAndOversized() {
        ImageRecord record = ImageRecord::Create(2);
        const QByteArray before = record.bytes();
        QVERIFY(!record.resize(0));
        QVERIFY(!record.resize(-1));
        QVERIFY(!record.resize(256));
        QCOMPARE(record.bytes(), before);
        // Create(0) gives no bytes at all, not a record with no entries.
        QVERIFY(ImageRecord::Create(0).bytes().isEmpty());
    }

    // An offset is read only when its table slot and all 12 entry bytes lie inside the record.
    // Offset 30 in 36 bytes ends at 42, 999 is past the end, and 0xFFFFFFF0 must not wrap round
    // into range. Offset 0 is accepted and reads the header as an entry.
    void damagedRecordsReadSafely_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("readable");
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("shorter than the header") << QByteArray(7, '\x05') << 0;
        QTest::newRow("count 0") << Raw(0, {}, 20) << 0;
        QTest::newRow("count 2, no offset table") << Raw(2, {}, 20) << 0;
        QTest::newRow("offset far past the end") << Raw(1, {0xFFFFFFF0}, 36) << 0;
        QTest::newRow("entry cut short") << Raw(1, {30}, 36) << 0;
        QTest::newRow("offset into the header") << Raw(1, {0}, 36) << 1;
        QTest::newRow("one good, one bad") << Raw(2, {28, 999}, 40) << 1;
        // Offsets 1..4 are zero: they point at the header, which holds 12 bytes.
        QTest::newRow("count 255 in a small record") << Raw(255, {24}, 40) << 5;
    }
    void damagedRecordsReadSafely() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, readable);
        ImageRecord record(bytes);
        QCOMPARE(record.entries().size(), readable);
        QVERIFY(!record.entry(-1));
        QVERIFY(!record.entry(record.count()));
        QVERIFY(!record.setEntry(record.count(), ImageEntry{}));
        // A damaged record can still be reshaped into a sound one.
        QVERIFY(record.resize(2));
        QCOMPARE(record.entries().size(), 2);
    }

    // Flag codes 0 to 3 have names, and stretch codes 0, 1 and 4; every other code up to 255 is
    // unknown. The same code feeds both lookups.
    void namesOfCodes_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("stretch");
        QTest::newRow("0") << 0 << "none"
                           << "direct";
        QTest::newRow("1") << 1 << "loop"
                           << "third";
        QTest::newRow("2") << 2 << "autostart"
                           << "unknown";
        QTest::newRow("3") << 3 << "loop+autostart"
                           << "unknown";
        QTest::newRow("4") << 4 << "unknown"
                           << "bilinear";
        QTest::newRow("255") << 255 << "unknown"
                             << "unknown";
    }
    void namesOfCodes() {
        QFETCH(int, code);
        QFETCH(QString, flag);
        QFETCH(QString, stretch);
        QCOMPARE(ImageRecord::FlagName(code), flag);
        QCOMPARE(ImageRecord::StretchName(code), stretch);
    }
};

} // namespace tst_imagerecord

VXG_TEST_GUILESS_MAIN(tst_imagerecord::TestImageRecord)
#include "tst_imagerecord.moc"
