/*
 * Checks field decoding and storing, integer scanning, range text and hex dumps on raw buffers,
 * with no file or window involved. Each case builds a field descriptor through field() and a
 * ByteBuffer over literal bytes, then compares the decoded text or colour, or the bytes after a
 * store. Stores take cells built by FromText, FromInteger or FromColour, or the cell a decode
 * returned, so a value can be read and written back and checked for round trips. Dump cases check
 * both the row split used by the views and the printed line format.
 */
#include "TestRegistry.h"
#include "catalog/FieldRange.h"
#include "catalog/FieldValue.h"
#include "catalog/FormatScanner.h"
#include "catalog/HexDump.h"
#include "db/ByteBuffer.h"

#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_FieldValue {

// Decoding and storing of single fields, the integer scan and the dump rows.
class TestFieldValue : public QObject {
    Q_OBJECT

    static FieldDesc field(int kind, int offset, int size, const char* format) {
        // The name is the same for every case, since no check here depends on it.
        return FieldDesc{kind, offset, size, format, "Field"};
    }

  private slots:
    // Integers are read high byte first, so FFFE is 65534. A 2-byte value is shown unsigned and a
    // 4-byte one signed, so FFFFFFFE is -2. A format width is a minimum, so 1234 under %02X keeps
    // all four digits. A size of 3 and a field running past the buffer show empty text, while the
    // constant row shows 0 with no bytes at all.
    void decodeInteger_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("shown");
        QTest::newRow("2 bytes unsigned") << QByteArray::fromHex("FFFE") << 1 << 2 << "%d"
                                          << "65534";
        QTest::newRow("4 bytes signed") << QByteArray::fromHex("FFFFFFFE") << 1 << 4 << "%d"
                                        << "-2";
        QTest::newRow("1 byte unsigned") << QByteArray::fromHex("F0") << 1 << 1 << "%d"
                                         << "240";
        QTest::newRow("hex byte") << QByteArray::fromHex("0A") << -1 << 1 << "%02X"
                                  << "0A";
        QTest::newRow("hex word") << QByteArray::fromHex("001A") << 4 << 2 << "%04X"
                                  << "001A";
        QTest::newRow("hex long") << QByteArray::fromHex("0000ABCD") << -1 << 4 << "%08X"
                                  << "0000ABCD";
        QTest::newRow("wider than format") << QByteArray::fromHex("1234") << 1 << 2 << "%02X"
                                           << "1234";
        QTest::newRow("odd size") << QByteArray::fromHex("123456") << 1 << 3 << "%d"
                                  << "";
        QTest::newRow("past the end") << QByteArray::fromHex("12") << 1 << 2 << "%d"
                                      << "";
        QTest::newRow("constant") << QByteArray() << -6 << 0 << "%d"
                                  << "0";
    }
    void decodeInteger() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, kind);
        QFETCH(int, size);
        QFETCH(QString, format);
        QFETCH(QString, shown);
        const QByteArray fmt = format.toLatin1();
        QCOMPARE(FieldValue::Decode(field(kind, 0, size, fmt.constData()), ByteBuffer(bytes)).text, shown);
    }

    // ScanInt skips leading blanks, accepts a sign and a 0x prefix for hex, and reads every digit
    // that follows regardless of the width. It stops at the first character that is not a digit of
    // the format's base and ignores the rest. Values wrap to 32 bits: 4294967297 is 2^32 + 1 and
    // scans as 1, and FFFFFFFE scans as -2. With no digit at all, or with a format that is not an
    // integer one, there is no result.
    void scan_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("scans");
        QTest::addColumn<int>("value");
        QTest::newRow("width does not limit digits") << "%02X"
                                                     << "0104" << true << 0x0104;
        QTest::newRow("decimal negative") << "%d"
                                          << "-5" << true << -5;
        QTest::newRow("decimal plus sign") << "%d"
                                           << "+7" << true << 7;
        QTest::newRow("blanks and trailing text") << "%d"
                                                  << "  42abc" << true << 42;
        QTest::newRow("hex prefix") << "%X"
                                    << "0x1F" << true << 31;
        QTest::newRow("prefix wider than width") << "%02X"
                                                 << "0x12" << true << 0x12;
        QTest::newRow("full 32 bits") << "%08X"
                                      << "FFFFFFFE" << true << -2;
        QTest::newRow("lower-case hex") << "%04X"
                                        << "beef" << true << 0xBEEF;
        QTest::newRow("decimal stops at hex digit") << "%d"
                                                    << "12AB" << true << 12;
        QTest::newRow("wraps to 32 bits") << "%d"
                                          << "4294967297" << true << 1;
        QTest::newRow("no digits") << "%d"
                                   << "abc" << false << 0;
        QTest::newRow("empty") << "%04X"
                               << "" << false << 0;
        QTest::newRow("sign only") << "%d"
                                   << "-" << false << 0;
        QTest::newRow("text format") << "%.4s"
                                     << "12" << false << 0;
    }
    void scan() {
        QFETCH(QString, format);
        QFETCH(QString, text);
        QFETCH(bool, scans);
        QFETCH(int, value);
        const QByteArray fmt = format.toLatin1();
        const auto result = FormatScanner::ScanInt(fmt.constData(), text);
        QCOMPARE(result.has_value(), scans);
        if (scans)
            QCOMPARE(result->value, value);
    }

    // The buffer is filled with AA and the field starts at offset 1, so the AA bytes around the
    // result show that nothing outside the field changes. Values are cut to the field's size, high
    // byte first: 70000 is 0x11170, so a word keeps 11 70. Text that scans to nothing stores 0 and
    // still counts as success.
    void storeInteger_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("negative word") << 2 << "%d"
                                       << "-5" << QByteArray::fromHex("AAFFFBAA");
        QTest::newRow("word keeps low bits") << 2 << "%d"
                                             << "70000" << QByteArray::fromHex("AA1170AA");
        QTest::newRow("hex byte") << 1 << "%02X"
                                  << "7F" << QByteArray::fromHex("AA7FAAAA");
        QTest::newRow("long") << 4 << "%d"
                              << "-2" << QByteArray::fromHex("AAFFFFFFFE");
        QTest::newRow("hex long") << 4 << "%08X"
                                  << "12345678" << QByteArray::fromHex("AA12345678");
        QTest::newRow("nothing scans stores 0") << 2 << "%d"
                                                << "x" << QByteArray::fromHex("AA0000AA");
    }
    void storeInteger() {
        QFETCH(int, size);
        QFETCH(QString, format);
        QFETCH(QString, cell);
        QFETCH(QByteArray, stored);
        const QByteArray fmt = format.toLatin1();
        ByteBuffer element(QByteArray(stored.size(), char(0xAA)));
        QVERIFY(FieldValue::Store(field(1, 1, size, fmt.constData()), FieldValue::FromText(cell), element));
        QCOMPARE(element.bytes(), stored);
    }

    void integerRoundTrip_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("entered");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("2-byte %02X keeps every digit")
            << 2 << "%02X" << QByteArray::fromHex("1234") << 0x0104 << QByteArray::fromHex("0104");
        QTest::newRow("4-byte %02X keeps every digit") << 4 << "%02X" << QByteArray::fromHex("00001234")
                                                       << int(0xFFFFFFFE) << QByteArray::fromHex("FFFFFFFE");
        QTest::newRow("1-byte hex") << 1 << "%02X" << QByteArray::fromHex("7F") << 0xAB
                                    << QByteArray::fromHex("AB");
        QTest::newRow("2-byte decimal")
            << 2 << "%d" << QByteArray::fromHex("FFFE") << 300 << QByteArray::fromHex("012C");
    }
    void integerRoundTrip() {
        // What the dialog offers is scanned from the cell, and what it returns
        // is formatted back into the cell and scanned again when stored: both
        // must give back the whole value the field holds.
        QFETCH(int, size);
        QFETCH(QString, format);
        QFETCH(QByteArray, bytes);
        QFETCH(int, entered);
        QFETCH(QByteArray, stored);
        const QByteArray fmt = format.toLatin1();
        const FieldDesc f = field(1, 0, size, fmt.constData());
        ByteBuffer element(bytes);
        const FieldCell shown = FieldValue::Decode(f, element);
        // Storing the cell that a decode produced must leave the bytes as they were.
        QVERIFY(FieldValue::Store(f, shown, element));
        QCOMPARE(element.bytes(), bytes);
        // The entered value goes in as an integer, the way the dialog returns it. For the 4-byte
        // row, int(0xFFFFFFFE) is -2 and must still come out as FFFFFFFE.
        QVERIFY(FieldValue::Store(f, FieldValue::FromInteger(f, entered), element));
        QCOMPARE(element.bytes(), stored);
    }

    // Decimal ranges run from the signed minimum to the unsigned maximum of the field size, except
    // for 4 bytes, where both ends are signed. Hexadecimal ranges use two digits per byte of the
    // field, whatever the format width.
    void ranges_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("1-byte decimal") << 1 << "%d"
                                        << "-128 to 255";
        QTest::newRow("1-byte hex") << 1 << "%02X"
                                    << "0x00 to 0xFF (hexadecimal)";
        QTest::newRow("2-byte decimal") << 2 << "%d"
                                        << "-32768 to 65535";
        QTest::newRow("2-byte hex with short format") << 2 << "%02X"
                                                      << "0x0000 to 0xFFFF (hexadecimal)";
        QTest::newRow("4-byte decimal") << 4 << "%d"
                                        << "-2147483648 to 2147483647";
        QTest::newRow("4-byte hex") << 4 << "%08X"
                                    << "0x00000000 to 0xFFFFFFFF (hexadecimal)";
    }
    void ranges() {
        QFETCH(int, size);
        QFETCH(QString, format);
        QFETCH(QString, text);
        const QByteArray fmt = format.toLatin1();
        QCOMPARE(FieldRange::Of(field(1, 0, size, fmt.constData())).Text(), text);
    }

    // The element is the four bytes 01 02 03 04, at offsets 0 to 3. An integer at 3 of size 2, a
    // colour at 2 and text at 4 all reach past offset 3, and neither size 3 nor the constant row
    // can be stored. In each case Store returns false and no byte changes.
    void refusesFieldOutsideElement_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("size");
        QTest::newRow("integer straddles end") << 1 << 3 << 2;
        QTest::newRow("colour past end") << 3 << 2 << 4;
        QTest::newRow("text past end") << 5 << 4 << 4;
        QTest::newRow("unsupported size") << 1 << 0 << 3;
        QTest::newRow("constant") << 6 << 0 << 0;
    }
    void refusesFieldOutsideElement() {
        QFETCH(int, kind);
        QFETCH(int, offset);
        QFETCH(int, size);
        const QByteArray original = QByteArray::fromHex("01020304");
        ByteBuffer element(original);
        // The cell carries both a text and a colour, so the refusal has to come from the field,
        // not from an empty cell.
        FieldCell cell{QStringLiteral("1"), QColor(Qt::red)};
        QVERIFY(!FieldValue::Store(field(kind, offset, size, "%d"), cell, element));
        QCOMPARE(element.bytes(), original);
    }

    // Colours are stored as R, G, B and alpha, with the channels premultiplied. Decoding scales
    // each channel by 65536 / alpha and then divides by 256. For 40 20 10 80, 65536 / 128 = 512
    // and 0x40 * 512 / 256 = 128, which gives #804020.
    void decodeColour_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("shown");
        QTest::newRow("premultiplied") << QByteArray::fromHex("40201080") << QColor(128, 64, 32) << "#804020";
        // 65536 / 200 = 327 first; 100 * 327 / 256 = 127 (not 128).
        QTest::newRow("integer division first")
            << QByteArray::fromHex("646464C8") << QColor(127, 127, 127) << "#7F7F7F";
        QTest::newRow("opaque") << QByteArray::fromHex("112233FF") << QColor(17, 34, 51) << "#112233";
        // Zero alpha means no colour whatever the other bytes hold: an invalid QColor and empty
        // text.
        QTest::newRow("no colour") << QByteArray::fromHex("00000000") << QColor() << "";
        QTest::newRow("alpha zero hides rgb") << QByteArray::fromHex("FFFFFF00") << QColor() << "";
        // With alpha 1 the factor is 65536, and 0xFF * 65536 / 256 = 0xFF00, of which only the low
        // byte 00 is kept.
        QTest::newRow("channel kept to 8 bits")
            << QByteArray::fromHex("FF000001") << QColor(0, 0, 0) << "#000000";
        // Three bytes cannot hold a 4-byte colour, so the field decodes to nothing.
        QTest::newRow("short element") << QByteArray::fromHex("112233") << QColor() << "";
    }
    void decodeColour() {
        QFETCH(QByteArray, bytes);
        QFETCH(QColor, colour);
        QFETCH(QString, shown);
        const FieldCell cell = FieldValue::Decode(field(3, 0, 4, "%08X"), ByteBuffer(bytes));
        QCOMPARE(cell.colour, colour);
        QCOMPARE(cell.text, shown);
    }

    // Stores the channels as given with alpha 255, ignoring the colour's own alpha. An invalid
    // colour is stored as four zero bytes.
    void storeColour_data() {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("red") << QColor(255, 0, 0) << QByteArray::fromHex("FF0000FF");
        QTest::newRow("alpha always 255") << QColor(1, 2, 3, 10) << QByteArray::fromHex("010203FF");
        QTest::newRow("no colour") << QColor() << QByteArray::fromHex("00000000");
    }
    void storeColour() {
        QFETCH(QColor, colour);
        QFETCH(QByteArray, stored);
        ByteBuffer element(QByteArray::fromHex("11223344"));
        QVERIFY(FieldValue::Store(field(3, 0, 4, "%08X"), FieldValue::FromColour(colour), element));
        QCOMPARE(element.bytes(), stored);
    }

    // A 4-byte text field at offset 1, between the markers x and y. Decoding stops at the first
    // zero byte, shorter input is padded with zeros, longer input is cut at four characters, and
    // the markers must survive.
    void text_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("four characters") << QByteArray("xTXT1y") << "TXT1"
                                         << "MNU2" << QByteArray("xMNU2y");
        QTest::newRow("shorter is zero padded") << QByteArray("xTXT1y") << "TXT1"
                                                << "AB" << QByteArray("xAB\0\0y", 6);
        QTest::newRow("longer is cut") << QByteArray("xTXT1y") << "TXT1"
                                       << "ABCDEF" << QByteArray("xABCDy");
        QTest::newRow("ends at zero") << QByteArray("xT\0X1y", 6) << "T"
                                      << "T" << QByteArray("xT\0\0\0y", 6);
    }
    void text() {
        QFETCH(QByteArray, before);
        QFETCH(QString, shown);
        QFETCH(QString, entered);
        QFETCH(QByteArray, after);
        const FieldDesc f = field(5, 1, 4, "%.4s");
        ByteBuffer element(before);
        QCOMPARE(FieldValue::Decode(f, element).text, shown);
        QVERIFY(FieldValue::Store(f, FieldValue::FromText(entered), element));
        QCOMPARE(element.bytes(), after);
    }

    // Rows hold 16 bytes each. 80 bytes give rows at 0 to 64, 17 bytes give a second row holding
    // one byte, and no bytes give no rows.
    void dumpRows_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<QList<int>>("offsets");
        QTest::addColumn<int>("lastRowBytes");
        QTest::newRow("80 bytes") << 80 << QList<int>{0, 16, 32, 48, 64} << 16;
        QTest::newRow("17 bytes") << 17 << QList<int>{0, 16} << 1;
        QTest::newRow("empty") << 0 << QList<int>{} << 0;
    }
    void dumpRows() {
        QFETCH(int, length);
        QFETCH(QList<int>, offsets);
        QFETCH(int, lastRowBytes);
        const QList<HexDumpRow> rows = HexDump::Rows(QByteArray(length, 'A'));
        QList<int> got;
        for (const HexDumpRow& r : rows)
            got.append(r.offset);
        QCOMPARE(got, offsets);
        if (!rows.isEmpty())
            QCOMPARE(rows.last().text.count(QLatin1Char('A')), lastRowBytes);
    }

    // The hex column has three characters per byte and an extra space between groups of four. The
    // text column shows letters as themselves and 00, 7F and 80 as dots, with a space between
    // groups.
    void dumpLayout() {
        QByteArray bytes = QByteArray::fromHex("4142007F") + QByteArray("EFGHIJKLMNOP");
        bytes[15] = char(0x80);
        const QList<HexDumpRow> rows = HexDump::Rows(bytes);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].hex, QStringLiteral("41 42 00 7F  45 46 47 48  49 4A 4B 4C  4D 4E 4F 80 "));
        QCOMPARE(rows[0].text, QStringLiteral("AB.. EFGH IJKL MNO."));
    }

    // The printed dump: offsets widen past four digits, short last rows keep
    // the text column where it is.
    void printedRows_data() {
        // The third argument is the row number, so the printed offset is row * 16: row 0x1000
        // starts at 0x10000. The offset and its spaces take eight characters for four or five
        // digits, and a seven-digit offset is still followed by two spaces. A full hex part is 51
        // characters followed by three spaces. The 5-byte row's hex part is 16 characters, so 35
        // fill spaces plus those three make the 38 before its text.
        QTest::addColumn<qsizetype>("row");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("first") << qsizetype(0)
                               << QByteArray("0000    41 41 41 41  41 41 41 41  41 41 41 41  41 41 41 41    "
                                             "AAAA AAAA AAAA AAAA\n");
        QTest::newRow("five digits") << qsizetype(0x1000)
                                     << QByteArray(
                                            "10000   41 41 41 41  41 41 41 41  41 41 41 41  41 41 41 41    "
                                            "AAAA AAAA AAAA AAAA\n");
        QTest::newRow("seven digits, short")
            << qsizetype(0x100000)
            << QByteArray("1000000  41 41 41 41  41 ") + QByteArray(36 + 2, ' ') + QByteArray("AAAA A\n");
    }
    void printedRows() {
        QFETCH(qsizetype, row);
        QFETCH(QByteArray, line);
        // The bytes end right after the printed row. For the short case that is 0x100000 full rows
        // plus 5 bytes; otherwise it is row + 1 full rows, so the requested row is the last one.
        const qsizetype size = row == 0x100000 ? row * 16 + 5 : (row + 1) * 16;
        const QByteArray bytes(size, 'A');
        QByteArray printed;
        // Appends the line for that one row, newline included.
        HexDump::AppendPrinted(printed, bytes, row);
        QCOMPARE(printed, line);
    }
};

} // namespace tst_FieldValue

VXG_TEST_GUILESS_MAIN(tst_FieldValue::TestFieldValue)
#include "tst_FieldValue.moc"
