/*
 * Checks the conversion between host strings and the stored text record: a 4-byte header written
 * as zeros, 16-bit units high byte first, a two-byte zero terminator, then zero fill to a multiple
 * of four. The helper record() builds the expected bytes for TextToHost and TextToFile. RecordSize
 * is checked against the real output length. A round trip covers accented, Greek, Cyrillic and
 * surrogate-pair text. A '|' on the host side maps to unit 13 in the file, except as the first
 * unit.
 */
#include "TestRegistry.h"
#include "text/TextRecord.h"

#include <QTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_TextRecord {

class tst_TextRecord : public QObject {
    Q_OBJECT
  private slots:
    void toHost_data();
    void toHost();
    void toFile_data();
    void toFile();
    void recordSize_data();
    void recordSize();
    void roundTrip_data();
    void roundTrip();
};

namespace {
// With fill below zero the bytes are padded to a multiple of four, otherwise up to fill;
// {'A','B',13,'C'} gives 4 + 8 + 2 = 14 bytes, padded to 16.
QByteArray record(const QList<quint16>& units, int fill = -1) {
    QByteArray out(4, '\0');
    for (quint16 u : units) {
        out.append(char(u >> 8));
        out.append(char(u & 0xFF));
    }
    out.append(2, '\0');
    while (fill >= 0 ? out.size() < fill : out.size() % 4)
        out.append('\0');
    return out;
}
} // namespace

void tst_TextRecord::toHost_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("line break shown as bar") << record({'A', 'B', 13, 'C'}) << "AB|C";
    // Only a 13 after the first unit turns into '|', so a leading 13 comes back as the raw
    // character.
    QTest::newRow("first unit never mapped") << record({13, 'x', 13}) << QString(QChar(13)) + "x|";
    QTest::newRow("empty text") << record({}) << "";
    QTest::newRow("stops at terminator") << record({'a', 0, 'b'}) << "a";
    // Eight bytes with no terminator: reading stops at the end of the data and still yields both
    // units.
    QTest::newRow("no terminator, ends with bytes") << QByteArray("\0\0\0\0\0h\0i", 8) << "hi";
    QTest::newRow("odd trailing byte ignored") << QByteArray("\0\0\0\0\0h\0", 7) << "h";
    QTest::newRow("shorter than a header") << QByteArray("\0\0", 2) << "";
    QTest::newRow("big-endian units") << record({0x0391, 0x0436}) << QString::fromUtf8("Αж");
}

void tst_TextRecord::toHost() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(TextRecord::TextToHost(bytes), text);
}

void tst_TextRecord::toFile_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("bar stored as line break") << "AB|C" << record({'A', 'B', 13, 'C'});
    QTest::newRow("leading bar kept") << "|a|" << record({'|', 'a', 13});
    QTest::newRow("empty text takes 8 bytes") << "" << QByteArray(8, '\0');
    QTest::newRow("one unit") << "x" << record({'x'}, 8);
    QTest::newRow("two units fill to 12") << "xy" << record({'x', 'y'}, 12);
}

void tst_TextRecord::toFile() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    const QByteArray out = TextRecord::TextToFile(text);
    QCOMPARE(out, bytes);
    QCOMPARE(out.left(4), QByteArray(4, '\0')); // reloc and nreloc written as 0
}

void tst_TextRecord::recordSize_data() {
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("size");
    QTest::newRow("0") << 0 << 8;
    QTest::newRow("1") << 1 << 8;
    QTest::newRow("2") << 2 << 12;
    QTest::newRow("3") << 3 << 12;
    QTest::newRow("4") << 4 << 16;
    // 255 units take 4 + 510 + 2 = 516 bytes, already a multiple of four, so no fill is added.
    QTest::newRow("255") << 255 << 516;
}

void tst_TextRecord::recordSize() {
    QFETCH(int, units);
    QFETCH(int, size);
    QCOMPARE(TextRecord::RecordSize(units), size);
    // The computed size must match what TextToFile actually writes for the same number of units.
    QCOMPARE(TextRecord::TextToFile(QString(units, u'a')).size(), size);
}

void tst_TextRecord::roundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("accents") << QString::fromUtf8("Café déjà vu|ÀÉÎ");
    QTest::newRow("greek and cyrillic") << QString::fromUtf8("Ελληνικά|Русский");
    QTest::newRow("beyond the basic plane") << QString::fromUtf8("note 𝄞 and 😀|end");
}

void tst_TextRecord::roundTrip() {
    QFETCH(QString, text);
    QCOMPARE(TextRecord::TextToHost(TextRecord::TextToFile(text)), text);
}

} // namespace tst_TextRecord

VXG_TEST_GUILESS_MAIN(tst_TextRecord::tst_TextRecord)
#include "tst_TextRecord.moc"
