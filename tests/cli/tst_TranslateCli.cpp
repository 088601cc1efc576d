/*
 * Drives the command-line tool end to end over the partly translated sample. Each test gets a
 * fresh temporary folder holding a copy of the sample theme, runs a command through RunTool, and
 * checks its exit code, its standard output or error, and any files it wrote. The exit codes
 * expected are 0 when there is nothing to report, 1 when texts or widgets are flagged, entries are
 * skipped or a fill stays incomplete, and 2 for usage errors.
 */
#include "TestRegistry.h"
#include "TestSupport.h"
#include "TranslationFixture.h"
#include "font/BfntRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_TranslateCli {

using namespace TestSupport;

// The translation commands end to end: texts-check, PO export and import,
// font-fill, on the partly translated sample.
class tst_TranslateCli : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void textsCheckExitAndJson();
    void textsCheckPassesOnAFittingTheme();
    void poExportPassesMsgfmtAndRoundTrips();
    void poImportNamesSkippedEntries();
    void fontFillThenCheckListsOnlyTheUnmappedPage();
    void usageErrors_data();
    void usageErrors();

  private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // Replaced in init before every test, which removes the previous folder along with its files.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_theme;
};

void tst_TranslateCli::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_theme = path(QStringLiteral("theme.vxg"));
    QVERIFY(WriteFile(m_theme, TranslationFixture::Bytes()));
}

void tst_TranslateCli::textsCheckExitAndJson() {
    QByteArray out, err;
    // With findings, texts-check exits 1, and --json puts the report on standard output.
    QCOMPARE(RunTool({QStringLiteral("texts-check"), m_theme, QStringLiteral("--json")}, &out, &err), 1);
    const QJsonObject json = QJsonDocument::fromJson(out).object();
    QCOMPARE(json.value("texts").toArray().size(), 3);
    bool wide = false;
    for (const QJsonValue& w : json.value("widgets").toArray())
        wide = wide ||
               (w.toObject().value("element").toString() == "0000" && w.toObject().value("limit") == 120);
    QVERIFY(wide);
    // Without --json, the same findings are printed as lines giving the font, the character, why
    // it is missing, and the wide widget.
    QCOMPARE(RunTool({QStringLiteral("texts-check"), m_theme}, &out, &err), 1);
    QVERIFY(out.contains("TEXT 0001: FONT_0001 cannot draw U+017C"));
    QVERIFY(out.contains("(no block for page 01)"));
    QVERIFY(out.contains("(slot 7C undefined in BFNT 0006)"));
    QVERIFY(out.contains("FXTX2006 0000: text 0000 is about "));
}

void tst_TranslateCli::textsCheckPassesOnAFittingTheme() {
    // Texts every font draws and no fixed-text widget: nothing to report.
    GraphicDB sample;
    QVERIFY(sample.LoadBytes(TranslationFixture::Bytes(), false) == 0);
    QList<DbSection> sections;
    for (int s = 0; s < sample.GetSectionCount(); ++s) {
        DbSection section;
        section.name = sample.GetSectionStoredName(s);
        // Dropping every FXTX section leaves no widget to measure.
        if (section.name.startsWith("FXTX"))
            continue;
        for (int e = 0; e < sample.GetElementCount(s); ++e)
            section.elements.append(section.name.startsWith("TEXT") && e < 5
                                        ? TextRecord::TextToFile(QStringLiteral("OK"))
                                        : sample.GetElement(s, e));
        sections.append(section);
    }
    const QString fitting = path(QStringLiteral("fitting.vxg"));
    QVERIFY(WriteFile(fitting, ContainerFormat::Write(sample.GetHeader(), sections, false)));
    QByteArray out;
    // A theme with nothing to report exits 0 and prints nothing at all.
    QCOMPARE(RunTool({QStringLiteral("texts-check"), fitting}, &out), 0);
    QCOMPARE(out, QByteArray());
}

void tst_TranslateCli::poExportPassesMsgfmtAndRoundTrips() {
    const QString po = path(QStringLiteral("pl.po"));
    QCOMPARE(RunTool({QStringLiteral("texts-export"), m_theme, po, QStringLiteral("--language"),
                      QStringLiteral("pl")}),
             0);
    QProcess msgfmt;
    // Needs msgfmt on the PATH; --check must accept the file without any warning on standard
    // error.
    msgfmt.start(QStringLiteral("msgfmt"),
                 {QStringLiteral("--check"), QStringLiteral("-o"), QStringLiteral("/dev/null"), po});
    QVERIFY(msgfmt.waitForFinished(-1));
    QCOMPARE(msgfmt.exitCode(), 0);
    QCOMPARE(msgfmt.readAllStandardError(), QByteArray());
    const QString back = path(QStringLiteral("back.vxg"));
    QCOMPARE(RunTool({QStringLiteral("texts-import"), m_theme, po, QStringLiteral("-o"), back}), 0);
    // Importing the unchanged export writes a file byte for byte equal to the theme, so the round
    // trip loses nothing.
    QCOMPARE(ReadFile(back), ReadFile(m_theme));
}

void tst_TranslateCli::poImportNamesSkippedEntries() {
    const QString po = path(QStringLiteral("in.po"));
    // A header, a translated entry for text 0005, and a fuzzy entry for text 0006.
    QVERIFY(WriteFile(po, "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                          "msgctxt \"0005\"\nmsgid \"a\"\nmsgstr \"Nawigacja\"\n\n"
                          "#, fuzzy\nmsgctxt \"0006\"\nmsgid \"b\"\nmsgstr \"F\"\n"));
    const QString out = path(QStringLiteral("out.vxg"));
    QByteArray err;
    // A skipped entry makes the import exit 1, yet the output is still written with the other
    // entry applied.
    QCOMPARE(RunTool({QStringLiteral("texts-import"), m_theme, po, QStringLiteral("-o"), out}, nullptr, &err),
             1);
    QVERIFY(err.contains("entry \"0006\": fuzzy; skipped"));
    GraphicDB db;
    QCOMPARE(db.LoadBytes(ReadFile(out), false), 0);
    QCOMPARE(TextRecord::StoredText(db.GetElement(db.FindSection("TEXT"), 5)), QStringLiteral("Nawigacja"));
}

void tst_TranslateCli::fontFillThenCheckListsOnlyTheUnmappedPage() {
    const QString filled = path(QStringLiteral("filled.vxg"));
    QByteArray out, err;
    // The fill exits 1 because the page of one code point has no FONT block, yet it still writes
    // the filled theme.
    QCOMPARE(RunTool({QStringLiteral("font-fill"), m_theme, QStringLiteral("--family"),
                      QStringLiteral("DejaVu Sans"), QStringLiteral("-o"), filled},
                     &out, &err),
             1);
    QVERIFY(out.startsWith("BFNT 0006: added U+0105"));
    // Standard error holds exactly that one line and nothing else.
    QCOMPARE(err, QByteArray("No FONT block maps the page of U+1F08 \xe1\xbc\x88\n"));
    QCOMPARE(RunTool({QStringLiteral("texts-check"), filled}, &out), 1);
    QVERIFY(out.contains("TEXT 0001: FONT_0001 cannot draw"));
    // FONT_0000 no longer misses anything of text 0001, while FONT_0001 still does.
    QVERIFY(!out.contains("TEXT 0001: FONT_0000"));
    for (const QByteArray& line : out.split('\n'))
        if (line.contains(" cannot draw "))
            QVERIFY2(!line.contains("undefined") && line.contains("no block for page"), line.constData());
}

void tst_TranslateCli::usageErrors_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("texts-check without file") << QStringList{"texts-check"};
    QTest::newRow("texts-check unknown flag") << QStringList{"texts-check", "THEME", "--xml"};
    QTest::newRow("source for a text file")
        << QStringList{"texts-export", "THEME", "x.txt", "--source", "THEME"};
    QTest::newRow("bad language") << QStringList{"texts-export", "THEME", "x.po", "--language", "p l"};
    QTest::newRow("import without -o") << QStringList{"texts-import", "THEME", "x.po"};
    QTest::newRow("fill without family") << QStringList{"font-fill", "THEME", "-o", "x.vxg"};
    QTest::newRow("fill negative trim")
        << QStringList{"font-fill", "THEME", "--family", "DejaVu Sans", "--trim-top", "-1", "-o", "x.vxg"};
}

void tst_TranslateCli::usageErrors() {
    QFETCH(QStringList, args);
    // THEME stands for the sample copy, so the file itself is valid and only the arguments are
    // wrong.
    args.replaceInStrings(QStringLiteral("THEME"), m_theme);
    QCOMPARE(RunTool(args), 2);
}

} // namespace tst_TranslateCli

VXG_TEST_MAIN(tst_TranslateCli::tst_TranslateCli)
#include "tst_TranslateCli.moc"
