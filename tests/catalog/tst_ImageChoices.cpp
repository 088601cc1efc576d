/*
 * Checks the label ImageChoices::List gives each image record, above all for records whose count,
 * entry offset or length would send a reader past the end. Records are built by hand, loaded into
 * a GraphicDB through CatalogFixture, and describes runs once for each row of describes_data.
 */
#include "TestRegistry.h"
#include "CatalogFixture.h"
#include "catalog/ImageChoices.h"

#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_ImageChoices {

// The image list of the image reference dialog never reads outside a record,
// whatever the record's count and entry offset say.
class TestImageChoices : public QObject {
    Q_OBJECT

    static QByteArray image(int width, int height, int count, quint32 entryOffset, int texture, int length) {
        // Builds a zero-filled record with the count at byte 5, big-endian width and height at 8
        // and 10, the entry offset over bytes 20 to 23, and the texture 8 bytes into the entry.
        // Writes that would pass the end are dropped, so (100, 50, 1, 24, 0x1A, 36) puts 0x001A at
        // bytes 32 and 33.
        QByteArray b(length, '\0');
        auto put16 = [&b](int at, int v) {
            if (at + 2 <= b.size())
                b[at] = char(v >> 8), b[at + 1] = char(v);
        };
        if (b.size() > 5)
            b[5] = char(count);
        put16(8, width);
        put16(10, height);
        put16(20, int(entryOffset >> 16));
        put16(22, int(entryOffset & 0xFFFF));
        put16(int(entryOffset) + 8, texture);
        return b;
    }

  private slots:
    void describes_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("text");
        QTest::newRow("one entry") << image(100, 50, 1, 24, 0x1A, 36) << "IMAG0000 (100x50) TXUR001A";
        QTest::newRow("no entries") << image(8, 8, 0, 24, 0x1A, 36) << "IMAG0000 (8x8) no texture";
        QTest::newRow("entry past the end")
            << image(8, 8, 1, 0x7FFFFFF0, 0, 36) << "IMAG0000 (8x8) no texture";
        // At offset 27 the texture would sit at bytes 35 and 36 of a 36-byte record, one byte too
        // far, so no texture may be read.
        QTest::newRow("entry straddles the end") << image(8, 8, 1, 27, 0, 36) << "IMAG0000 (8x8) no texture";
        QTest::newRow("shorter than a header") << image(8, 8, 1, 24, 0, 12) << "IMAG0000 (8x8) no texture";
        // This record is too short even for width and height, so the label shows 0x0.
        QTest::newRow("two bytes") << QByteArray(2, '\1') << "IMAG0000 (0x0) no texture";
    }
    void describes() {
        QFETCH(QByteArray, record);
        QFETCH(QString, text);
        GraphicDB db;
        QVERIFY(CatalogFixture::Load(db, {{"IMAG2000", {record}}}));
        const QList<ImageChoices::Choice> choices = ImageChoices::List(db);
        QCOMPARE(choices.size(), 1);
        QCOMPARE(choices[0].text, text);
    }

    void skipsEmptySlotsAndKeepsIndices() {
        GraphicDB db;
        QVERIFY(CatalogFixture::Load(
            db, {{"RAWD2000", {QByteArray(4, 'r')}},
                 {"IMAG2000", {{}, image(1, 2, 1, 24, 3, 36), {}, image(4, 5, 1, 24, 6, 36)}}}));
        const QList<ImageChoices::Choice> choices = ImageChoices::List(db);
        QCOMPARE(choices.size(), 2);
        QCOMPARE(choices[0].index, 1);
        QCOMPARE(choices[1].index, 3);
        QCOMPARE(choices[1].text, QStringLiteral("IMAG0003 (4x5) TXUR0006"));
    }
};

} // namespace tst_ImageChoices

VXG_TEST_GUILESS_MAIN(tst_ImageChoices::TestImageChoices)
#include "tst_ImageChoices.moc"
