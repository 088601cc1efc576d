/*
 * Runs the built command-line tool as a child process against a small catalog file written once in
 * initTestCase, and checks its JSON table list, its decoded element output, and how its set
 * command writes or refuses an edit. vxgtool is the one way each test reaches the tool: it waits
 * for the process to end and keeps the exit status, standard output and standard error. element
 * and value read one element back as JSON and pick out a field's shown text. Set calls that should
 * succeed write to a separate output file and are checked through the same element command, so
 * every data row starts from the same input bytes.
 */
#include "TestRegistry.h"
#include "CatalogFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_CatalogCli {

// The tables, element and set commands, run as the user runs them.
class TestCatalogCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the catalog built in initTestCase. It lives inside m_dir, so it goes away with the
    // temporary directory, and every test reads it as input.
    QString m_file;

    // Result of one tool run: the exit code and everything the process wrote to stdout and stderr.
    struct Run {
        int status;
        QByteArray out;
        QByteArray err;
    };
    // Starts the tool at VXGTOOL_PATH with args and waits with no time limit, so a tool that hangs
    // also hangs the test. Output is read only after the process has finished.
    static Run vxgtool(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(VXGTOOL_PATH), args);
        p.waitForFinished(-1);
        return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
    }
    // Runs the element command with --json and parses stdout. If the output is not a JSON object,
    // the result is an empty object, and value then reports every field as missing.
    QJsonObject element(const QString& file, const QString& section, const QString& index) {
        const Run r = vxgtool({"element", file, section, index, "--json"});
        return QJsonDocument::fromJson(r.out).object();
    }
    // Looks up a field by name in the element's fields array and returns its value as text. The
    // <missing> sentinel keeps an absent field apart from a field whose value is shown as empty
    // text, such as a colour with no value.
    static QString value(const QJsonObject& element, const QString& name) {
        for (const QJsonValue& f : element["fields"].toArray())
            if (f["name"].toString() == name)
                return f["value"].toString();
        return QStringLiteral("<missing>");
    }

  private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_file = m_dir.filePath("cli.vxg");
        // An 80-byte element that is all zero except for the four bytes placed at offset 8. The
        // dump check in elementShowsDecodedValues expects them there.
        QByteArray aclk = CatalogFixture::With(80, 8, QByteArray::fromHex("40201080"));
        // Offset 48 is where X is read, and FFFE decodes there as the unsigned 65534.
        aclk.replace(48, 2, QByteArray::fromHex("FFFE"));
        QByteArray cbtn = CatalogFixture::With(48, 16, "TXT1");
        QFile f(m_file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Four sections in this order: ACLK2000 with a full element and an empty one, CBTN2000,
        // ZZZZ2000 whose code no table lists, and a 40-byte zero EDTB2000 element. Position 2 is
        // the ZZZZ section, which elementOfUnknownTypeAndEmptySlot addresses by number.
        f.write(CatalogFixture::Container({{"ACLK2000", {aclk, {}}},
                                           {"CBTN2000", {cbtn}},
                                           {"ZZZZ2000", {aclk}},
                                           {"EDTB2000", {QByteArray(40, 0)}}}));
    }

    // The table list needs no catalog file. The test expects 40 entries: a first entry with no
    // version, the unsupported placeholder last, and the 2006 check-button table at position 4.
    void tablesJson() {
        const Run r = vxgtool({"tables", "--json"});
        QCOMPARE(r.status, 0);
        const QJsonArray tables = QJsonDocument::fromJson(r.out).array();
        QCOMPARE(tables.size(), 40);
        QCOMPARE(tables.first()["code"].toString(), QStringLiteral("ACLK"));
        QVERIFY(tables.first()["version"].isNull());
        QCOMPARE(tables.last()["code"].toString(), QStringLiteral("_UNKNOWN"));
        QCOMPARE(tables.last()["description"].toString(),
                 QStringLiteral("Not yet supported in this version"));
        const QJsonObject cbtn2006 = tables[4].toObject();
        QCOMPARE(cbtn2006["code"].toString(), QStringLiteral("CBTN"));
        QCOMPARE(cbtn2006["version"].toString(), QStringLiteral("2006"));
    }

    // The index 0x0 is given in hexadecimal. The 80 bytes give five dump rows at offsets 0 to 64.
    // In the text column, the byte 0x20 shows as a space and 0x10 and 0x80 show as dots, with a
    // space between groups of four.
    void elementShowsDecodedValues() {
        const QJsonObject o = element(m_file, "ACLK", "0x0");
        QCOMPARE(o["section"].toString(), QStringLiteral("ACLK2000"));
        QCOMPARE(o["fields"].toArray().size(), 23);
        // The bytes 40 20 10 80 are stored with alpha 0x80, so each channel is scaled back up:
        // 0x40 becomes 0x80, 0x20 becomes 0x40 and 0x10 becomes 0x20.
        QCOMPARE(value(o, "BigHandInternalColor"), QStringLiteral("#804020"));
        // An empty string, not <missing>: the field exists but holds no colour.
        QCOMPARE(value(o, "BigHandBorderColor"), QString());
        QCOMPARE(value(o, "X"), QStringLiteral("65534"));
        const QJsonArray dump = o["dump"].toArray();
        QCOMPARE(dump.size(), 5);
        QCOMPARE(dump[4]["offset"].toInt(), 64);
        QCOMPARE(dump[0]["hex"].toString(),
                 QStringLiteral("00 00 00 00  00 00 00 00  40 20 10 80  00 00 00 00 "));
        QCOMPARE(dump[0]["text"].toString(), QStringLiteral(".... .... @ .. ...."));
    }

    // Section 2 is ZZZZ2000, given by position. An unknown code still gets two rows describing its
    // reloc data. The empty slot of ACLK yields neither fields nor dump rows.
    void elementOfUnknownTypeAndEmptySlot() {
        const QJsonObject unknown = element(m_file, "2", "0");
        QCOMPARE(unknown["fields"].toArray().size(), 2);
        QCOMPARE(unknown["fields"][0]["name"].toString(),
                 QStringLiteral("UNSUPPORTED SECTION: reloc table offset"));
        const QJsonObject empty = element(m_file, "ACLK", "1");
        QVERIFY(empty["fields"].toArray().isEmpty());
        QVERIFY(empty["dump"].toArray().isEmpty());
    }

    // Each row edits element 0 of one section and gives what that element then shows. -5 in a
    // 2-byte decimal field reads back as 65531 (65536 - 5). none clears a colour to empty text.
    // Hex input comes back in upper case. A 2-byte field with format %02X shows 0104 as 104,
    // because the width is only a minimum.
    void setChangesOneField_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown");
        QTest::newRow("decimal word") << "ACLK"
                                      << "X"
                                      << "-5"
                                      << "65531";
        QTest::newRow("image reference") << "ACLK"
                                         << "CenterImage"
                                         << "01A0"
                                         << "01A0";
        QTest::newRow("colour") << "ACLK"
                                << "BigHandBorderColor"
                                << "#FF0000"
                                << "#FF0000";
        QTest::newRow("no colour") << "ACLK"
                                   << "BigHandInternalColor"
                                   << "none"
                                   << "";
        QTest::newRow("text") << "CBTN"
                              << "TextIndexModule"
                              << "MNU2"
                              << "MNU2";
        QTest::newRow("hex byte") << "CBTN"
                                  << "Style"
                                  << "7f"
                                  << "7F";
        QTest::newRow("hex word shown as %02X") << "EDTB"
                                                << "SelectedColor"
                                                << "0104"
                                                << "104";
    }
    void setChangesOneField() {
        QFETCH(QString, section);
        QFETCH(QString, field);
        QFETCH(QString, input);
        QFETCH(QString, shown);
        const QString out = m_dir.filePath("out.vxg");
        // The edit goes to out.vxg, which each row overwrites, so m_file stays the input of every
        // row.
        const Run r = vxgtool({"set", m_file, section, "0", field, input, "-o", out});
        // On failure, the tool's stderr becomes the failure message.
        QVERIFY2(r.status == 0, r.err.constData());
        QCOMPARE(value(element(out, section, "0"), field), shown);
    }

    // Exit status 2 is expected only for an index that does not parse, and 1 for every refused
    // edit. Limits follow the field: Style is one hexadecimal byte, so 100 means 0x100. X is a
    // 2-byte word, so 65536 is one past its range. SelectedColor's 10000 is read as 0x10000.
    void setRefuses_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::newRow("read-only field") << QStringList{"ACLK", "0", "reloc", "1"} << 1;
        QTest::newRow("unknown field") << QStringList{"ACLK", "0", "Nope", "1"} << 1;
        QTest::newRow("not in the format") << QStringList{"ACLK", "0", "X", "12x"} << 1;
        QTest::newRow("bad colour") << QStringList{"ACLK", "0", "BigHandBorderColor", "red"} << 1;
        QTest::newRow("text too long") << QStringList{"CBTN", "0", "TextIndexModule", "ABCDE"} << 1;
        QTest::newRow("empty slot") << QStringList{"ACLK", "1", "X", "1"} << 1;
        QTest::newRow("index out of range") << QStringList{"ACLK", "9", "X", "1"} << 1;
        QTest::newRow("no such section") << QStringList{"QQQQ", "0", "X", "1"} << 1;
        QTest::newRow("bad index") << QStringList{"ACLK", "0x", "X", "1"} << 2;
        QTest::newRow("hex byte too big") << QStringList{"CBTN", "0", "Style", "100"} << 1;
        QTest::newRow("decimal word too big") << QStringList{"ACLK", "0", "X", "65536"} << 1;
        QTest::newRow("hex word too big") << QStringList{"EDTB", "0", "SelectedColor", "10000"} << 1;
    }
    void setRefuses() {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        const QString out = m_dir.filePath("refused.vxg");
        // Removed first, so the check after the run sees only what this run wrote.
        QFile::remove(out);
        const Run r = vxgtool(QStringList{"set", m_file} + args + QStringList{"-o", out});
        QCOMPARE(r.status, status);
        QVERIFY(!r.err.isEmpty());
        // A refused edit must report on stderr and leave no output file behind.
        QVERIFY(!QFile::exists(out));
    }

    // The message repeats the input as typed and gives the field's range in the same form
    // FieldRange uses for a one-byte hexadecimal field.
    void setOutOfRangeNamesTheRange() {
        const Run r =
            vxgtool({"set", m_file, "CBTN", "0", "Style", "100", "-o", m_dir.filePath("never.vxg")});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("100 does not fit field Style, which holds 0x00 to 0xFF (hexadecimal)."),
                 r.err.constData());
    }

    // Without -o, the set command is a usage error with status 2, the same as a malformed index.
    void setWithoutOutputIsAUsageError() {
        QCOMPARE(vxgtool({"set", m_file, "ACLK", "0", "X", "1"}).status, 2);
    }
};

} // namespace tst_CatalogCli

VXG_TEST_GUILESS_MAIN(tst_CatalogCli::TestCatalogCli)
#include "tst_CatalogCli.moc"
