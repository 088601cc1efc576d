/*
 * Checks how TextColourRecord reads and writes the colour held in bytes 4 to 7 of a record as red,
 * green, blue and alpha, and how TextColourRole turns an element index into a description. Reading
 * divides out alpha with integer arithmetic, and alpha 0 or a record too short for alpha gives no
 * colour, shown as an empty string. Writing changes only those four bytes and refuses a record too
 * short to hold them.
 */
#include "TestRegistry.h"
#include "text/TextColourRecord.h"
#include "text/TextColourRole.h"

#include <QTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_TextColour {

class tst_TextColour : public QObject {
    Q_OBJECT
  private slots:
    void read_data();
    void read();
    void writeKeepsOtherBytes_data();
    void writeKeepsOtherBytes();
    void shortRecordIsLeftAlone();
    void roles_data();
    void roles();
};

namespace {
// Four fixed lead bytes come before the colour, so the colour always sits at offset 4.
QByteArray colourRecord(quint8 r, quint8 g, quint8 b, quint8 a) {
    QByteArray out("\x12\x34\x56\x78", 4);
    out.append(char(r)).append(char(g)).append(char(b)).append(char(a));
    return out;
}
} // namespace

void tst_TextColour::read_data() {
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("text");
    QTest::newRow("opaque") << colourRecord(0x40, 0x80, 0xC0, 0xFF) << "#4080C0";
    QTest::newRow("alpha 0 is no colour") << colourRecord(0x40, 0x80, 0xC0, 0) << "";
    // 65536 / 0x80 = 512 and 0x20 * 512 / 256 = 0x40, so halving alpha doubles each stored
    // component.
    QTest::newRow("half alpha un-premultiplied") << colourRecord(0x20, 0x40, 0x10, 0x80) << "#408020";
    // 65536 / 3 = 21845; 2 * 21845 / 256 = 170
    QTest::newRow("integer division") << colourRecord(2, 1, 0, 3) << "#AA5500";
    // 0xFF * 512 / 256 = 0x1FE, and only its low byte 0xFE is kept.
    QTest::newRow("low 8 bits kept") << colourRecord(0xFF, 0, 0, 0x80) << "#FE0000";
    // Six bytes end before the alpha byte, so no colour is read.
    QTest::newRow("too short") << QByteArray("\0\0\0\0\x40\x80", 6) << "";
}

void tst_TextColour::read() {
    QFETCH(QByteArray, record);
    QFETCH(QString, text);
    QCOMPARE(TextColourRecord::ColourText(TextColourRecord::ReadColour(record)), text);
}

void tst_TextColour::writeKeepsOtherBytes_data() {
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QByteArray>("stored");
    // A valid colour is stored with alpha 255, and an invalid QColor is stored as four zero bytes.
    QTest::newRow("colour with alpha 255") << QColor(0x11, 0x22, 0x33) << QByteArray("\x11\x22\x33\xFF", 4);
    QTest::newRow("no colour as zeros") << QColor() << QByteArray(4, '\0');
}

void tst_TextColour::writeKeepsOtherBytes() {
    QFETCH(QColor, colour);
    QFETCH(QByteArray, stored);
    // The four "tail" bytes after the colour must survive the write unchanged, and so must the
    // lead bytes.
    QByteArray record = colourRecord(1, 2, 3, 0) + QByteArray("tail");
    QVERIFY(TextColourRecord::WriteColour(record, colour));
    QCOMPARE(record, QByteArray("\x12\x34\x56\x78", 4) + stored + "tail");
}

void tst_TextColour::shortRecordIsLeftAlone() {
    // Five bytes cannot hold the colour, so WriteColour returns false and leaves the record
    // exactly as it was.
    QByteArray record("\0\0\0\0\x40", 5);
    const QByteArray before = record;
    QVERIFY(!TextColourRecord::WriteColour(record, QColor(Qt::red)));
    QCOMPARE(record, before);
}

void tst_TextColour::roles_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("description");
    QTest::newRow("0") << 0 << "Title of popup window or frame";
    QTest::newRow("2") << 2 << "Not used";
    QTest::newRow("7") << 7 << "Temperature and time in main page";
    QTest::newRow("8") << 8 << "Not used";
    QTest::newRow("17") << 17 << "Not used";
    QTest::newRow("18") << 18 << "Used but unknown by me";
    QTest::newRow("19") << 19 << "Zoom/Scale value in map view";
    QTest::newRow("21") << 21 << "Little left map window background";
    QTest::newRow("22") << 22 << "unknown";
    QTest::newRow("25") << 25 << "unknown";
    // Indexes past the table and negative ones both give "unknown".
    QTest::newRow("negative") << -1 << "unknown";
}

void tst_TextColour::roles() {
    QFETCH(int, index);
    QFETCH(QString, description);
    QCOMPARE(TextColourRole::Description(index), description);
}

} // namespace tst_TextColour

VXG_TEST_GUILESS_MAIN(tst_TextColour::tst_TextColour)
#include "tst_TextColour.moc"
