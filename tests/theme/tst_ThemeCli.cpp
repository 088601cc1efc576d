#include "TestRegistry.h"
#include "TestSupport.h"
#include "ThemeFixtures.h"
#include "db/ContainerFormat.h"

#include <QDir>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_ThemeCli {

using namespace TestSupport;

class TestThemeCli : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_sample;
    QString m_folder;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // A TEXT record as stored: reloc, the UTF-16 units big-endian, the
    // terminator, zero fill to a multiple of four.
    static QByteArray TextRecord(const QString& text) {
        Bytes b;
        b.be32(0);
        for (const QChar c : text)
            b.be16(c.unicode());
        b.be16(0);
        return b.bytes() + QByteArray((4 - b.size() % 4) % 4, '\0');
    }

  private slots:
    void initTestCase() {
        m_sample = path("sample.vxg");
        QCOMPARE(RunTool({"sample", m_sample}), 0);
        m_folder = path("unpacked");
        QByteArray err;
        QCOMPARE(RunTool({"unpack", m_sample, m_folder}, nullptr, &err), 0);
        QVERIFY(QFile::exists(m_folder + "/theme.json"));
    }

    void packGivesTheSameFile() {
        QCOMPARE(RunTool({"pack", m_folder, path("plain.vxg")}), 0);
        QCOMPARE(ReadFile(path("plain.vxg")), ReadFile(m_sample));
        QVERIFY(QFile::exists(path("plain.vxg.inf")));
        QCOMPARE(RunTool({"pack", m_folder, path("packed.vxg.bz2")}), 0);
        QVERIFY(ReadFile(path("packed.vxg.bz2")).startsWith("BZh"));
        QCOMPARE(RunTool({"diff", path("packed.vxg.bz2"), m_sample}), 0);
    }

    void unpackRefusesAFolderInUse() {
        QByteArray err;
        QCOMPARE(RunTool({"unpack", m_sample, m_folder}, nullptr, &err), 2);
        QVERIFY(err.contains("not an empty folder"));
    }

    void brokenFolderWritesNothing() {
        const QString broken = path("broken");
        QCOMPARE(RunTool({"unpack", m_sample, broken}), 0);
        QByteArray manifest = ReadFile(broken + "/theme.json");
        manifest.replace("\"version\": 1,", "\"version\": 1,,");
        QVERIFY(WriteFile(broken + "/theme.json", manifest));
        QByteArray err;
        QCOMPARE(RunTool({"pack", broken, path("never.vxg")}, nullptr, &err), 1);
        QVERIFY2(err.contains("theme.json:3:"), err.constData());
        QVERIFY(!QFile::exists(path("never.vxg")));
    }

    void diffExitsAndSpeaksJson() {
        QByteArray out;
        QCOMPARE(RunTool({"diff", m_sample, m_folder}, &out), 0);
        QVERIFY(out.isEmpty());
        // One text and one texture changed through the folder.
        const QString edited = path("edited");
        QCOMPARE(RunTool({"unpack", m_sample, edited}), 0);
        QByteArray texts = ReadFile(edited + "/TEXT2000/texts.json");
        const int at = texts.indexOf(": \"") + 3;
        texts.insert(at, "New ");
        QVERIFY(WriteFile(edited + "/TEXT2000/texts.json", texts));
        QCOMPARE(RunTool({"diff", m_sample, edited}, &out), 1);
        QVERIFY2(out.contains("TEXT2000:\n  changed "), out.constData());
        QCOMPARE(RunTool({"diff", m_sample, edited, "--json", "--html", path("report")}, &out), 1);
        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(out, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(json["sections"].toArray().size(), 1);
        QCOMPARE(json["sections"][0]["name"].toString(), QString("TEXT2000"));
        QVERIFY(json["sections"][0]["changed"][0]["index"].isDouble());
        QVERIFY(ReadFile(path("report/index.html")).contains("TEXT2000"));
        QCOMPARE(RunTool({"diff", m_sample, path("missing.vxg")}), 2);
        QCOMPARE(RunTool({"diff", m_sample}), 2);
    }

    // diff --json gives values as data: a text as its string, a number as a
    // number, a colour as "#RRGGBBAA"; the report shows a line break as a
    // visible mark, not as "\r".
    void diffGivesValuesAsData() {
        const QString edited = path("typed");
        QCOMPARE(RunTool({"unpack", m_sample, edited}), 0);
        const auto edit = [](const QString& file, const QByteArray& from, const QByteArray& to) {
            const QByteArray text = ReadFile(file);
            QVERIFY2(text.contains(from), from.constData());
            QVERIFY(WriteFile(file, QByteArray(text).replace(from, to)));
        };
        edit(edited + "/TEXT2000/texts.json", "\"Destination\\rreached\"", "\"Arrived\\rhere\"");
        edit(edited + "/CRZO2001/0000.json", "\"Left\": 16,", "\"Left\": 20,");
        const QByteArray colours = ReadFile(edited + "/TXCO2000/colours.json");
        const qsizetype at = colours.indexOf("\"#") + 2;
        edit(edited + "/TXCO2000/colours.json", colours.mid(at - 2, 10), "\"#12345678");
        QByteArray out;
        QCOMPARE(RunTool({"diff", m_sample, edited, "--json", "--html", path("typed-report")}, &out), 1);
        const QJsonDocument json = QJsonDocument::fromJson(out);
        QMap<QString, QJsonObject> fields; // "SECTION field" -> the field
        for (const QJsonValue& section : json["sections"].toArray())
            for (const QJsonValue& change : section["changed"].toArray())
                for (const QJsonValue& field : change["fields"].toArray())
                    fields[section["name"].toString() + ' ' + field["name"].toString()] = field.toObject();
        QCOMPARE(fields["TEXT2000 text"]["old"].toString(), QString("Destination\rreached"));
        QCOMPARE(fields["TEXT2000 text"]["new"].toString(), QString("Arrived\rhere"));
        QVERIFY(fields["CRZO2001 Left"]["old"].isDouble());
        QCOMPARE(fields["CRZO2001 Left"]["old"].toInt(), 16);
        QCOMPARE(fields["CRZO2001 Left"]["new"].toInt(), 20);
        QCOMPARE(fields["TXCO2000 colour"]["new"].toString(), QString("#12345678"));
        QVERIFY(QRegularExpression("^#[0-9A-F]{8}$")
                    .match(fields["TXCO2000 colour"]["old"].toString())
                    .hasMatch());
        const QByteArray html = ReadFile(path("typed-report/index.html"));
        QVERIFY2(html.contains("Destination<span class=\"br\">&#x21B5;</span><br>reached"), html.constData());
        QVERIFY(!html.contains("\\r"));
    }

    // A database whose layout a rewrite does not give back (here padding
    // that is not zero) unpacks, and unpack says what pack will not keep.
    void unpackNamesWhatPackDoesNotKeep() {
        DbSection section{"RAWD2000", 0, {"ABCDE", "WXYZQ"}};
        QList<DbSection> sections{section};
        QByteArray file = ContainerFormat::Write(DbHeader::Default(), sections, false);
        file[file.size() - 1] = 'P';
        const QString original = path("padded.vxg"), folder = path("padded"),
                      packed = path("padded-packed.vxg");
        QVERIFY(WriteFile(original, file));
        QByteArray err;
        QCOMPARE(RunTool({"unpack", original, folder}, nullptr, &err), 0);
        QVERIFY2(
            err.contains("section RAWD2000: padding bytes that are not zero; not kept, pack writes it anew"),
            err.constData());
        QCOMPARE(RunTool({"pack", folder, packed}), 0);
        QVERIFY(ReadFile(packed) != file);
    }

    // A texture at the side limit (8192 x 8192 BMP32bit, 256 MiB once
    // decoded) unpacks to a PNG, and that PNG packs back: the pack's decoder
    // is the guarded one, with the memory limit a picture within the side
    // limit needs, not the reader's default of 128 MiB.
    void largestTextureComesBack() {
        // One grey, which compresses to little.
        TxurHeader header;
        header.type = TextureBmp32;
        header.width = header.height = 8192;
        header.pixelFormat = PixelFormatBgra;
        header.dataSize = 8192 * 8192 * 4;
        QByteArray texture = header.ToBytes() + QByteArray(header.dataSize, '\x40');
        const QString original = path("largest.vxg"), folder = path("largest"),
                      packed = path("largest-packed.vxg");
        QVERIFY(WriteFile(original, ThemeFixtures::Container({{"TXUR2000", {texture}}})));
        texture.clear();
        QByteArray err;
        QCOMPARE(RunTool({"unpack", original, folder}, nullptr, &err), 0);
        QVERIFY(QFile::exists(folder + "/TXUR2000/0000.png"));
        QCOMPARE(RunTool({"pack", folder, packed}, nullptr, &err), 0);
        QVERIFY2(ReadFile(packed) == ReadFile(original), err.constData());
    }

    // Characters of two UTF-16 units are one character in UTF-8; a unit
    // without its other half has no UTF-8 form and travels as its escape.
    void everyCodeUnitSurvives_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("shown"); // in texts.json and in every diff output
        QTest::newRow("emoji") << QString::fromUtf8("Hi 😀") << QByteArray("\"Hi 😀\"");
        QTest::newRow("CJK extension B") << QString::fromUtf8("𠀀") << QByteArray("\"𠀀\"");
        QTest::newRow("lone high") << QString(QChar(0xD83D)) << QByteArray("\"\\uD83D\"");
        QTest::newRow("lone low") << QString(QChar(0xDE00)) + "x" << QByteArray("\"\\uDE00x\"");
        QTest::newRow("mixed") << QString::fromUtf8("a😀") + QChar(0xDE00) + QChar(0xD83D) +
                                      QString::fromUtf8("é𠀀\n")
                               << QByteArray("\"a😀\\uDE00\\uD83Dé𠀀\\n\"");
        QTest::newRow("high at the end")
            << QString::fromUtf8("😀") + QChar(0xD83D) << QByteArray("\"😀\\uD83D\"");
    }

    void everyCodeUnitSurvives() {
        QFETCH(QString, text);
        QFETCH(QByteArray, shown);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
        const QString original = path(tag + ".vxg"), folder = path(tag), packed = path(tag + "-packed.vxg");
        QVERIFY(WriteFile(original, ThemeFixtures::Container({{"TEXT2000", {TextRecord(text)}}})));
        QVERIFY(WriteFile(path("before.vxg"), ThemeFixtures::Container({{"TEXT2000", {TextRecord("Old")}}})));
        QCOMPARE(RunTool({"unpack", original, folder}), 0);
        QCOMPARE(ReadFile(folder + "/TEXT2000/texts.json"), "{\n  \"0000\": " + shown + "\n}\n");
        QCOMPARE(RunTool({"pack", folder, packed}), 0);
        QCOMPARE(ReadFile(packed), ReadFile(original));

        QByteArray out;
        QCOMPARE(RunTool({"diff", path("before.vxg"), folder}, &out), 1);
        QVERIFY2(out.contains("changed 0000: text: \"Old\" -> " + shown + "\n"), out.constData());
        QCOMPARE(
            RunTool({"diff", path("before.vxg"), folder, "--json", "--html", path(tag + "-report")}, &out),
            1);
        // The JSON string is the text's own literal, escapes and all.
        QVERIFY2(out.contains("\"new\": " + shown + "}"), out.constData());
        const QString html =
            QString::fromUtf8(shown).toHtmlEscaped().replace("\\n", "<span class=\"br\">&#x21B5;</span><br>");
        QVERIFY(ReadFile(path(tag + "-report/index.html")).contains(html.toUtf8()));
    }

    void htmlShowsChangedTextures() {
        DbStore a;
        QVERIFY(ThemeFixtures::Load(a, {{"TXUR2000", {ThemeFixtures::Texture(TextureDxt5, 8, 8, 1)}}}));
        QVERIFY(WriteFile(path("a.vxg"), ThemeFixtures::Written(a)));
        QVERIFY(WriteFile(
            path("b.vxg"),
            ThemeFixtures::Container({{"TXUR2000", {ThemeFixtures::Texture(TextureDxt5, 8, 8, 2)}}})));
        QByteArray out;
        QCOMPARE(RunTool({"diff", path("a.vxg"), path("b.vxg"), "--html", path("pictures")}, &out), 1);
        QVERIFY2(out.contains("changed 0000: pixels: "), out.constData());
        const QByteArray html = ReadFile(path("pictures/index.html"));
        QVERIFY(html.contains("p0-old.png") && html.contains("p0-new.png") &&
                html.contains("p0-difference.png"));
        QVERIFY(QFile::exists(path("pictures/p0-difference.png")));
    }

    // The report folder may hold links someone else put there: a report
    // file's name that is a link is replaced, the file it points to stays as
    // it was. A folder that is itself a link is followed once and named.
    void reportNeverWritesThroughALink_data() {
        QTest::addColumn<QString>(
            "linked"); // the name made a link to a file outside; empty: the folder itself
        QTest::newRow("index.html") << "index.html";
        QTest::newRow("a picture") << "p0-old.png";
        QTest::newRow("the folder itself") << "";
    }
    void reportNeverWritesThroughALink() {
        QFETCH(QString, linked);
        DbStore a;
        QVERIFY(ThemeFixtures::Load(a, {{"TXUR2000", {ThemeFixtures::Texture(TextureDxt5, 8, 8, 1)}}}));
        QVERIFY(WriteFile(path("la.vxg"), ThemeFixtures::Written(a)));
        QVERIFY(WriteFile(
            path("lb.vxg"),
            ThemeFixtures::Container({{"TXUR2000", {ThemeFixtures::Texture(TextureDxt5, 8, 8, 2)}}})));
        const QString tag = linked.isEmpty() ? QStringLiteral("folder") : linked;
        const QString report = path("linked-" + tag), outside = path("outside-" + tag);
        QVERIFY(WriteFile(outside, "not to be overwritten"));
        QString target = report;
        if (linked.isEmpty()) {
            target = path("real-" + tag);
            QVERIFY(QDir().mkpath(target));
            QVERIFY(QFile::link(target, report));
        } else {
            QVERIFY(QDir().mkpath(report));
            QVERIFY(QFile::link(outside, report + '/' + linked));
        }
        QByteArray err;
        QCOMPARE(RunTool({"diff", path("la.vxg"), path("lb.vxg"), "--html", report}, nullptr, &err), 1);
        QCOMPARE(ReadFile(outside), QByteArray("not to be overwritten"));
        QVERIFY(ReadFile(target + "/index.html").contains("p0-old.png"));
        QVERIFY(!QFileInfo(target + "/" + (linked.isEmpty() ? "index.html" : linked)).isSymLink());
        if (linked.isEmpty())
            QVERIFY2(err.contains(report.toUtf8() + " is a symbolic link; the report is written in " +
                                  target.toUtf8()),
                     err.constData());
    }
};

} // namespace tst_ThemeCli

VXG_TEST_GUILESS_MAIN(tst_ThemeCli::TestThemeCli)
#include "tst_ThemeCli.moc"
