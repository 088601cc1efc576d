/*
 * Checks the descriptor that a save writes beside a data file, at the data path plus ".inf". Its
 * first four hex digits are the checksum of everything from offset 4 on, the next four are the
 * data file's checksum, and the rest keeps its lines except that the SIZE: line is rewritten. A
 * 16-bit checksum is tested against a known value and against a one-bit-at-a-time model, including
 * when fed in pieces. The update is tested on new, edited, malformed, empty and missing inputs.
 */
#include "TestRegistry.h"
#include "TestSupport.h"
#include "descriptor/DescriptorFile.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_descriptor {

namespace {
// Splits on '\n' only, so lines from a CRLF descriptor keep their trailing '\r', which the
// expected values include.
QList<QByteArray> lines(const QByteArray& text) {
    return text.split('\n');
}

// The checksum one bit at a time, as the updater defines it.
uint16_t bitwiseCrc(uint16_t crc, const char* data, qint64 length) {
    for (qint64 i = 0; i < length; ++i) {
        // Each byte goes into the high half, and the top bit is tested before each shift, so bits
        // are taken most significant first.
        crc ^= uint16_t(uint8_t(data[i]) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = uint16_t(crc & 0x8000 ? (crc << 1) ^ DescriptorFile::CrcPolynomial : crc << 1);
    }
    return crc;
}
} // namespace

class TestDescriptor : public QObject {
    Q_OBJECT
  private slots:
    void crcCheckValue();
    void crcEqualsBitwiseOnAnyLengthAndAlignment();
    void firstSaveCreatesDescriptor();
    void secondSaveKeepsOtherLines();
    void refreshRules_data();
    void refreshRules();
    void changedDataChangesBothChecksums();
    void unreadableDataLeavesDescriptorAlone();
};

void TestDescriptor::crcCheckValue() {
    QCOMPARE(DescriptorFile::DescriptorCrc("123456789"), uint16_t(0x29B1));
    QCOMPARE(DescriptorFile::DescriptorCrc(QByteArray()), DescriptorFile::CrcStart);
}

void TestDescriptor::crcEqualsBitwiseOnAnyLengthAndAlignment() {
    // A fixed seed makes every failing round repeat on the next run.
    QRandomGenerator rng(15);
    QByteArray data(4096, Qt::Uninitialized);
    for (char& c : data)
        c = char(rng.bounded(256));
    for (int round = 0; round < 400; ++round) {
        // Offsets up to 63 start the data at every alignment a word-wise routine could care about.
        const int offset = int(rng.bounded(64));
        // The first 40 rounds cover each length from 0 to 39, so every short tail is tried before
        // the random lengths.
        const int length = round < 40 ? round : int(rng.bounded(4000));
        const char* p = data.constData() + offset;
        const uint16_t expected = bitwiseCrc(DescriptorFile::CrcStart, p, length);
        QCOMPARE(DescriptorFile::CrcUpdate(DescriptorFile::CrcStart, p, length), expected);
        // Continued in two pieces, as a save feeds it block by block, each
        // way this processor has.
        const int cut = length ? int(rng.bounded(length)) : 0;
        for (const DescriptorFile::CrcWay way : DescriptorFile::CrcWays()) {
            const uint16_t first = DescriptorFile::CrcUpdate(way, DescriptorFile::CrcStart, p, cut);
            QCOMPARE(DescriptorFile::CrcUpdate(way, first, p + cut, length - cut), expected);
        }
    }
}

void TestDescriptor::firstSaveCreatesDescriptor() {
    QTemporaryDir dir;
    const QString data = dir.filePath("MAPGFX.vxg");
    const QByteArray bytes(1234567, 'v');
    QVERIFY(TestSupport::WriteFile(data, bytes));
    QVERIFY(DescriptorFile::UpdateDescriptor(data));
    const QByteArray inf = TestSupport::ReadFile(data + ".inf");
    // 89 bytes is the template with SIZE:0 widened by six digits to SIZE:1234567.
    QCOMPARE(inf.size(), 89);
    QCOMPARE(lines(inf)[4], QByteArray("SIZE:1234567\r"));
    // The data checksum is written in lower-case hex, padded with zeros to four digits.
    QCOMPARE(inf.mid(4, 4),
             QByteArray::number(DescriptorFile::DescriptorCrc(bytes), 16).rightJustified(4, '0'));
    // The leading checksum covers offset 4 onwards, so it also covers the data checksum.
    QCOMPARE(inf.left(4),
             QByteArray::number(DescriptorFile::DescriptorCrc(inf.mid(4)), 16).rightJustified(4, '0'));
    QCOMPARE(inf.mid(8), DescriptorFile::NewContent.mid(8).replace("SIZE:0", "SIZE:1234567"));
}

void TestDescriptor::secondSaveKeepsOtherLines() {
    QTemporaryDir dir;
    // A compressed name still gets ".inf" appended to the whole name.
    const QString data = dir.filePath("theme.vxg.bz2");
    QVERIFY(TestSupport::WriteFile(data, "first"));
    QVERIFY(DescriptorFile::UpdateDescriptor(data));
    QByteArray inf = TestSupport::ReadFile(data + ".inf");
    // Simulates another program's edit, which the next save must keep.
    inf.replace("ENTRY:NO", "ENTRY:YES");
    QVERIFY(TestSupport::WriteFile(data + ".inf", inf));
    QVERIFY(TestSupport::WriteFile(data, "second, longer"));
    QVERIFY(DescriptorFile::UpdateDescriptor(data));
    const QByteArray again = TestSupport::ReadFile(data + ".inf");
    QCOMPARE(lines(again)[4], QByteArray("SIZE:14\r"));
    QCOMPARE(lines(again)[5], QByteArray("ENTRY:YES\r"));
    // "first" is 5 bytes and "second, longer" is 14, so the size line is the only difference.
    QCOMPARE(again.mid(8).replace("SIZE:14", "SIZE:5"), inf.mid(8));
}

void TestDescriptor::refreshRules_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("afterChecksums"); // the result from offset 8 on
    // With no SIZE: line none is added; a key inside a line is not matched; LF breaks are kept; a
    // last line without a break is rewritten to its end; a text shorter than eight bytes is
    // replaced by the template.
    QTest::newRow("no SIZE line") << QByteArray("00000000\r\nVER:1\r\n") << QByteArray("\r\nVER:1\r\n");
    QTest::newRow("key only at line start")
        << QByteArray("00000000\r\nX SIZE:1\r\nSIZE:2\r\n") << QByteArray("\r\nX SIZE:1\r\nSIZE:7\r\n");
    QTest::newRow("LF line breaks") << QByteArray("00000000\nSIZE:2\nEND") << QByteArray("\nSIZE:7\nEND");
    QTest::newRow("last line without break")
        << QByteArray("00000000\r\nSIZE:123") << QByteArray("\r\nSIZE:7");
    QTest::newRow("too short: starts afresh")
        << QByteArray("0000") << DescriptorFile::NewContent.mid(8).replace("SIZE:0", "SIZE:7");
}

void TestDescriptor::refreshRules() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, afterChecksums);
    // A fixed data checksum means the test needs no data file, and it must appear as "beef" at
    // offset 4.
    const uint16_t dataCrc = 0xBEEF;
    const QByteArray after = DescriptorFile::Refreshed(before, &dataCrc, "SIZE:", "7");
    QCOMPARE(after.mid(8), afterChecksums);
    QCOMPARE(after.mid(4, 4), QByteArray("beef"));
}

void TestDescriptor::changedDataChangesBothChecksums() {
    QTemporaryDir dir;
    const QString data = dir.filePath("a.vxg");
    QVERIFY(TestSupport::WriteFile(data, "abcd"));
    QVERIFY(DescriptorFile::UpdateDescriptor(data));
    const QByteArray first = TestSupport::ReadFile(data + ".inf");
    QVERIFY(TestSupport::WriteFile(data, "abce"));
    QVERIFY(DescriptorFile::UpdateDescriptor(data));
    const QByteArray second = TestSupport::ReadFile(data + ".inf");
    // One changed byte changes both checksums, while the equal size keeps every later byte the
    // same.
    QVERIFY(first.left(4) != second.left(4));
    QVERIFY(first.mid(4, 4) != second.mid(4, 4));
    QCOMPARE(first.mid(8), second.mid(8));
    // An empty data file still gets four hexadecimal digits.
    QVERIFY(TestSupport::WriteFile(data, ""));
    QVERIFY(DescriptorFile::UpdateDescriptor(data));
    // An empty file's checksum is the start value, so the start value is 0xFFFF.
    QCOMPARE(TestSupport::ReadFile(data + ".inf").mid(4, 4), QByteArray("ffff"));
}

void TestDescriptor::unreadableDataLeavesDescriptorAlone() {
    QTemporaryDir dir;
    const QString data = dir.filePath("missing.vxg");
    // With no data file to read, the update fails and writes no descriptor at all.
    QVERIFY(!DescriptorFile::UpdateDescriptor(data));
    QVERIFY(!QFile::exists(data + ".inf"));
}

} // namespace tst_descriptor

VXG_TEST_GUILESS_MAIN(tst_descriptor::TestDescriptor)
#include "tst_descriptor.moc"
