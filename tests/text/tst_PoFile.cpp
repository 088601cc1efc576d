/*
 * Tests export of text sections to gettext PO files and import back from them. Export is checked
 * entry by entry, with and without a source theme supplying the msgids, and by running msgfmt
 * --check on the result. Import is checked for which entries it takes, which it skips and with
 * what exact problem text, and which whole files it refuses while leaving the database and its
 * history untouched. The translated sample fixture gives a full byte-for-byte round trip. Small
 * tables cover the texts a PO file cannot carry and the file names taken as PO.
 */
#include "TestRegistry.h"
#include "TextFixtures.h"
#include "TranslationFixture.h"
#include "text/PoFile.h"
#include "text/TextSection.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_PoFile {

namespace {

// A fixed language and a fixed UTC time instead of the clock, so every export gets the same
// options.
const PoFile::ExportOptions Polish{QStringLiteral("pl"), QDateTime(QDate(2024, 6, 1), QTime(12, 0), Qt::UTC)};

// What `msgfmt --check` says about the file; empty when it passes silently.
QString Msgfmt(const QByteArray& po) {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("out.po")));
    if (!file.open(QIODevice::WriteOnly) || file.write(po) != po.size())
        return QStringLiteral("cannot write");
    file.close();
    QProcess msgfmt;
    msgfmt.start(QStringLiteral("msgfmt"), {QStringLiteral("--check"), QStringLiteral("-o"),
                                            QStringLiteral("/dev/null"), file.fileName()});
    // A missing msgfmt program makes the wait fail at once, which is reported rather than counted
    // as a pass.
    if (!msgfmt.waitForFinished(-1))
        return QStringLiteral("msgfmt did not run");
    const QString said = QString::fromUtf8(msgfmt.readAllStandardError()).trimmed();
    // A failing exit is prefixed with its code, so the comparison failure shows both the code and
    // msgfmt's words.
    return msgfmt.exitCode() == 0 ? said : QStringLiteral("exit %1: ").arg(msgfmt.exitCode()) + said;
}

QByteArray Export(const GraphicDB& theme, const GraphicDB* source = nullptr, QStringList* notes = nullptr) {
    QByteArray po;
    QString error;
    // A failed export only warns; the test then fails on its checks of the returned bytes.
    if (!PoFile::Export(theme, source, Polish, po, notes, error))
        qWarning() << error;
    return po;
}

// A database of these stored texts (13 a line break), element i text i.
bool Texts(GraphicDB& db, const QStringList& texts) {
    QList<QByteArray> elements;
    for (const QString& t : texts)
        elements.append(t.isNull() ? QByteArray() : TextFixtures::StoredTextRecord(t));
    return TextFixtures::MakeDatabase(db, {{"TEXT2000", elements}});
}

// The minimal header entry declaring UTF-8; import rows are appended to it.
const QByteArray Header = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";

} // namespace

class tst_PoFile : public QObject {
    Q_OBJECT
  private slots:
    void exportPassesMsgfmt();
    void exportEntries();
    void sourceTheme();
    void roundTripIsByteIdentical();
    void import_data();
    void import();
    void refusedFiles_data();
    void refusedFiles();
    void uncarried();
    void names_data();
    void names();
};

void tst_PoFile::exportPassesMsgfmt() {
    GraphicDB db;
    QVERIFY(TranslationFixture::Load(db));
    const QByteArray po = Export(db);
    QVERIFY(!po.isEmpty());
    QCOMPARE(Msgfmt(po), QString());
    QVERIFY(po.contains("\"Language: pl\\n\""));
    QVERIFY(po.contains("charset=UTF-8"));
}

void tst_PoFile::exportEntries() {
    GraphicDB db;
    // Element 0 holds a stored break, element 1 no record, element 2 a bar in first position, and
    // element 3 an empty text.
    QVERIFY(Texts(db, {QStringLiteral("A\rB"), QString(), QStringLiteral("|x"), QStringLiteral("")}));
    const QByteArray po = Export(db);
    // The \r becomes "\n" and splits the string over lines; with no source, msgstr repeats the
    // theme's own text.
    QVERIFY(po.contains("msgctxt \"0000\"\nmsgid \"\"\n\"A\\n\"\n\"B\"\nmsgstr \"\"\n\"A\\n\"\n\"B\"\n"));
    QVERIFY(po.contains("msgctxt \"0002\"\nmsgid \"|x\"\nmsgstr \"|x\"\n"));
    QVERIFY(!po.contains("msgctxt \"0001\""));
    QVERIFY(!po.contains("msgctxt \"0003\"")); // no text to translate
    QCOMPARE(Msgfmt(po), QString());
}

void tst_PoFile::sourceTheme() {
    GraphicDB source, theme;
    // Text 1 ends in a break only in the source, and the theme has a fourth text that the source
    // lacks. These are the two cases expected to yield notes.
    QVERIFY(Texts(source, {QStringLiteral("Hello"), QStringLiteral("Line\r"), QStringLiteral("One")}));
    QVERIFY(Texts(theme, {QString::fromUtf8("Cześć"), QStringLiteral("Linia"), QStringLiteral("Jeden"),
                          QStringLiteral("Extra")}));
    QStringList notes;
    const QByteArray po = Export(theme, &source, &notes);
    QVERIFY(po.contains("msgctxt \"0000\"\nmsgid \"Hello\"\nmsgstr \"Cze\xc5\x9b\xc4\x87\"\n"));
    // Break at the end in the source only: written untranslated, so msgfmt passes.
    QVERIFY(po.contains("msgctxt \"0001\"\nmsgid \"Line\\n\"\nmsgstr \"\"\n"));
    // With no source text, the theme's own text serves as msgid.
    QVERIFY(po.contains("msgctxt \"0003\"\nmsgid \"Extra\"\nmsgstr \"Extra\"\n"));
    QCOMPARE(notes.size(), 2);
    QVERIFY(notes[0].startsWith(QStringLiteral("0001: ")));
    QVERIFY(notes[1].startsWith(QStringLiteral("0003: the source has no text")));
    QCOMPARE(Msgfmt(po), QString());
    // Importing it back changes nothing: the untranslated entry keeps its text.
    GraphicDB again;
    // A fresh copy of the theme, so the import is compared against texts that were never touched.
    QVERIFY(Texts(again, {QString::fromUtf8("Cześć"), QStringLiteral("Linia"), QStringLiteral("Jeden"),
                          QStringLiteral("Extra")}));
    QString error;
    QVERIFY(PoFile::Import(again, po, error));
    QCOMPARE(TextSection::StoredTexts(again), TextSection::StoredTexts(theme));
}

void tst_PoFile::roundTripIsByteIdentical() {
    GraphicDB db, target;
    QVERIFY(TranslationFixture::Load(db));
    QVERIFY(TranslationFixture::Load(target));
    // The target's texts differ, so the import has to write every one back.
    const int section = target.FindSection("TEXT");
    // Each stored text is overwritten with "x" (SetElement returns 0 on success), so equality
    // afterwards proves the import wrote them all.
    for (int e : TextSection::StoredTexts(target).keys())
        QCOMPARE(target.SetElement(section, e, TextRecord::TextToFile(QStringLiteral("x"))), 0);
    QString error;
    QStringList problems;
    QVERIFY2(PoFile::Import(target, Export(db), error, &problems), qPrintable(error));
    QCOMPARE(problems, QStringList());
    // Compares every element of the section byte for byte; the section index from target fits db
    // because both load the same fixture.
    for (int e = 0; e < db.GetElementCount(section); ++e)
        QCOMPARE(target.GetElement(section, e), db.GetElement(section, e));
}

// Each row is appended to Header and imported into texts "a" and "b"; text0 and text1 are the
// texts expected afterwards, and problems lists the exact messages expected.
void tst_PoFile::import_data() {
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<QString>("text0");
    QTest::addColumn<QString>("text1");
    QTest::addColumn<QStringList>("problems");
    QTest::newRow("translated, line break")
        << QByteArray("msgctxt \"0000\"\nmsgid \"a\"\nmsgstr \"X\\nY\"\n") << "X\rY"
        << "b" << QStringList{};
    QTest::newRow("lower-case context, literal bar")
        << QByteArray("msgctxt \"0001\"\nmsgid \"b\"\nmsgstr \"p|q\"\n") << "a"
        << "p|q" << QStringList{};
    QTest::newRow("empty msgstr keeps the text")
        << QByteArray("msgctxt \"0000\"\nmsgid \"a\"\nmsgstr \"\"\n") << "a"
        << "b" << QStringList{};
    QTest::newRow("fuzzy skipped") << QByteArray("#, fuzzy\nmsgctxt \"0000\"\nmsgid \"a\"\nmsgstr \"F\"\n")
                                   << "a"
                                   << "b" << QStringList{"entry \"0000\": fuzzy; skipped"};
    QTest::newRow("obsolete skipped")
        << QByteArray("#~ msgctxt \"0000\"\n#~ msgid \"a\"\n#~ msgstr \"O\"\n") << "a"
        << "b" << QStringList{"entry \"0000\": obsolete; skipped"};
    // A skipped entry does not stop a later valid one from being taken: text 1 becomes "B".
    QTest::newRow("context not an index")
        << QByteArray(
               "msgctxt \"menu\"\nmsgid \"a\"\nmsgstr \"M\"\nmsgctxt \"0001\"\nmsgid \"b\"\nmsgstr \"B\"\n")
        << "a"
        << "B"
        << QStringList{"entry \"menu\": the context is not a text index (four hexadecimal digits); skipped"};
    QTest::newRow("no context") << QByteArray("msgid \"a\"\nmsgstr \"N\"\n") << "a"
                                << "b"
                                << QStringList{
                                       "entry without msgctxt (msgid \"a\"): the context is not a text "
                                       "index (four hexadecimal digits); skipped"};
    QTest::newRow("no such text") << QByteArray("msgctxt \"0009\"\nmsgid \"a\"\nmsgstr \"N\"\n") << "a"
                                  << "b" << QStringList{"entry \"0009\": there is no text 0009; skipped"};
    QTest::newRow("plural") << QByteArray(
                                   "msgctxt \"0000\"\nmsgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"P\"\n")
                            << "a"
                            << "b"
                            << QStringList{"entry \"0000\": has plural forms, which texts do not; skipped"};
    // Two entries naming one text with different msgids drop both. The same msgid twice is refused
    // as a whole file in refusedFiles.
    QTest::newRow("one text named twice")
        << QByteArray(
               "msgctxt \"0000\"\nmsgid \"a\"\nmsgstr \"1\"\nmsgctxt \"0000\"\nmsgid \"z\"\nmsgstr \"2\"\n")
        << "a"
        << "b" << QStringList{"text 0000 is named by 2 entries; none of them is taken"};
}

void tst_PoFile::import() {
    QFETCH(QByteArray, entries);
    QFETCH(QString, text0);
    QFETCH(QString, text1);
    QFETCH(QStringList, problems);
    GraphicDB db;
    QVERIFY(Texts(db, {QStringLiteral("a"), QStringLiteral("b")}));
    QString error;
    QStringList found;
    QVERIFY2(PoFile::Import(db, Header + entries, error, &found), qPrintable(error));
    QCOMPARE(found, problems);
    QCOMPARE(TextSection::StoredTexts(db).value(0), text0);
    QCOMPARE(TextSection::StoredTexts(db).value(1), text1);
}

// Each error is a substring expected in the reason for refusing the whole file.
void tst_PoFile::refusedFiles_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("error");
    QTest::newRow("syntax error") << Header + "msgctxt \"0000\"\nmsgid \"a\nmsgstr \"X\"\n"
                                  << "The file is no PO file gettext can read";
    QTest::newRow("duplicate entry")
        << Header +
               "msgctxt \"0000\"\nmsgid \"a\"\nmsgstr \"1\"\nmsgctxt \"0000\"\nmsgid \"a\"\nmsgstr \"2\"\n"
        << "duplicate message definition";
    QTest::newRow("another charset")
        << QByteArray("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-2\\n\"\n\n"
                      "msgctxt \"0000\"\nmsgid \"a\"\nmsgstr \"\xa3\"\n")
        << "msgconv";
    // One byte over PoFile::MaxFileSize; the content never matters.
    QTest::newRow("too large") << QByteArray(PoFile::MaxFileSize + 1, '#') << "larger than";
}

void tst_PoFile::refusedFiles() {
    QFETCH(QByteArray, file);
    QFETCH(QString, error);
    GraphicDB db;
    QVERIFY(Texts(db, {QStringLiteral("a")}));
    QString why;
    QVERIFY(!PoFile::Import(db, file, why));
    QVERIFY2(why.contains(error), qPrintable(why));
    // A refused file changes no text and leaves no history entry.
    QCOMPARE(TextSection::StoredTexts(db).value(0), QStringLiteral("a"));
    QCOMPARE(db.history()->count(), 0);
}

void tst_PoFile::uncarried() {
    GraphicDB db;
    // Text 0 has a line feed rather than the stored \r break, text 1 has a bar and a trailing
    // break, and text 2 has a lone high surrogate. Only texts 0 and 2 are reported.
    QVERIFY(Texts(db, {QStringLiteral("a\nb"), QStringLiteral("ok|\r"), QString(QChar(0xD800)) + u'x'}));
    QCOMPARE(PoFile::Uncarried(db),
             (QStringList{"0000: a line feed (U+000A)", "0002: half a surrogate pair"}));
}

void tst_PoFile::names_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("po");
    // Both .po and .pot count, in any case, but only as the last suffix.
    QTest::newRow("po") << "pl.po" << true;
    QTest::newRow("pot upper") << "THEME.POT" << true;
    QTest::newRow("text") << "TEXT.txt" << false;
    QTest::newRow("po inside") << "a.po.txt" << false;
}

void tst_PoFile::names() {
    QFETCH(QString, name);
    QFETCH(bool, po);
    QCOMPARE(PoFile::IsPoName(name), po);
}

} // namespace tst_PoFile

// Registers under the file's base name "tst_PoFile", to run under a QApplication.
VXG_TEST_MAIN(tst_PoFile::tst_PoFile)
#include "tst_PoFile.moc"
