/*
 * Tests TextFile, which exchanges a text section with a UTF-16 little-endian file that starts with
 * the FF FE mark and holds one line per filled element: a key, a tab, the text, and CR LF. Export
 * skips empty slots and replaces any old file whole. Parse and Import accept keys of one to four
 * hexadecimal digits followed by a tab. Import refuses a file without the mark, refuses everything
 * when any line is refused, and stores what it imports as one undo step. Uncarried names the
 * stored texts that an export and re-import would not give back.
 */
#include "TestRegistry.h"
#include "TextFixtures.h"
#include "text/TextFile.h"
#include "text/TextRecord.h"

#include <QTemporaryDir>
#include <QTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_TextFile {

using namespace TextFixtures;

class tst_TextFile : public QObject {
    Q_OBJECT
  private slots:
    void exportSkipsEmptySlots();
    void exportReplacesFileAtomically();
    void exportReportsUncreatableFile();
    void parse_data();
    void parse();
    void refusesWithoutMark_data();
    void refusesWithoutMark();
    void importStoresAndUndoesAsOneStep();
    void importReportsUnreadableFile();
    void importReportsEachProblem_data();
    void importReportsEachProblem();
    void notUnicodeSaysWhatTheFileIs_data();
    void notUnicodeSaysWhatTheFileIs();
    void roundTripKeepsEveryText();
    void uncarriedTexts_data();
    void uncarriedTexts();

  private:
    // Prefixes the byte order mark to the UTF-16 little-endian form of the lines.
    static QByteArray file(const QString& lines) { return QByteArray("\xFF\xFE", 2) + Utf16Le(lines); }
};

void tst_TextFile::exportSkipsEmptySlots() {
    GraphicDB db;
    QVERIFY(MakeDatabase(db, {{"TEXT2000",
                               {TextRecord::TextToFile("AB|C"),
                                TextRecord::TextToFile(""),
                                {},
                                TextRecord::TextToFile(QString::fromUtf8("Ωμέγα"))}}}));
    // The empty text in slot 1 still gets a line, while the empty record in slot 2 gets none; keys
    // are four uppercase hexadecimal digits.
    const QByteArray expected = file(QString::fromUtf8("0000\tAB|C\r\n0001\t\r\n0003\tΩμέγα\r\n"));
    QCOMPARE(TextFile::Export(db, 0), expected);
}

void tst_TextFile::exportReplacesFileAtomically() {
    GraphicDB db;
    QVERIFY(MakeDatabase(db, {{"TEXT2000", {TextRecord::TextToFile("x")}}}));
    QTemporaryDir dir;
    const QString path = dir.filePath("TEXT.txt");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // An old file that is longer than the new content must not leave its tail behind.
    old.write(QByteArray(100, 'z'));
    old.close();
    QString error;
    QVERIFY(TextFile::Export(db, 0, path, error));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), file("0000\tx\r\n"));
}

void tst_TextFile::exportReportsUncreatableFile() {
    GraphicDB db;
    QVERIFY(MakeDatabase(db, {{"TEXT2000", {TextRecord::TextToFile("x")}}}));
    QTemporaryDir dir;
    const QString path = dir.filePath("missing/TEXT.txt");
    QString error;
    QVERIFY(!TextFile::Export(db, 0, path, error));
    QCOMPARE(error, "Error creating export file : " + path + "\nNo such file or directory");
}

void tst_TextFile::parse_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<int>>("elements");
    QTest::addColumn<QStringList>("texts");
    const QString longText(5000, u'w');
    // Hexadecimal keys are accepted in either case.
    QTest::newRow("upper-case digits") << file("0012\tHello\r\n") << QList<int>{0x12} << QStringList{"Hello"};
    QTest::newRow("lower-case digits") << file("001a\tHello\r\n") << QList<int>{0x1A} << QStringList{"Hello"};
    QTest::newRow("bare line feed keeps every unit")
        << file("0002\tHello\n") << QList<int>{2} << QStringList{"Hello"};
    // Refused lines are left out of the result, yet Parse still returns true.
    QTest::newRow("no digits refused") << file("wxyz\tHi\r\n") << QList<int>{} << QStringList{};
    QTest::newRow("short key, empty text")
        << file("01\t\r\n0003\tok\r\n") << QList<int>{1, 3} << QStringList{"", "ok"};
    // "0004\t\r\n" is seven UTF-16 units and gives an empty text.
    QTest::newRow("seven units: empty text") << file("0004\t\r\n") << QList<int>{4} << QStringList{""};
    QTest::newRow("last line without a line end kept whole")
        << file("0001\ta\r\n0002\tb") << QList<int>{1, 2} << QStringList{"a", "b"};
    QTest::newRow("key without leading zeros")
        << file("10\tHello ten\r\n") << QList<int>{0x10} << QStringList{"Hello ten"};
    QTest::newRow("short keys, LF ends, no end on the last")
        << file("1\tone\n0A\tten\n00b\televen") << QList<int>{1, 10, 11}
        << QStringList{"one", "ten", "eleven"};
    // Parse drops only the bad line; Import, tested below, refuses the whole file instead.
    QTest::newRow("spreadsheet exponent refused")
        << file("0.00E+00\tzero\n0001\tone\n") << QList<int>{1} << QStringList{"one"};
    QTest::newRow("sign, space, fraction refused")
        << file("+10\ta\n 10\tb\n1.5\tc\n10 \td\n") << QList<int>{} << QStringList{};
    QTest::newRow("no tab refused") << file("0001 text\n0002") << QList<int>{} << QStringList{};
    // Both lines naming element 0x100 are dropped, not just the later one.
    QTest::newRow("element named twice refused")
        << file("0100\ta\r\n100\tb\r\n0002\tc\r\n") << QList<int>{2} << QStringList{"c"};
    // Only the final CR LF ends a line, so "\r\r\n" leaves "\r" as the text, and a last line
    // without a line feed keeps its carriage return.
    QTest::newRow("stored carriage return comes back")
        << file("0000\t\r\r\n0001\t\r") << QList<int>{0, 1} << QStringList{"\r", "\r"};
    QTest::newRow("long line read in full")
        << file("0005\t" + longText + "\r\n") << QList<int>{5} << QStringList{longText};
    QTest::newRow("surrogate pairs kept")
        << file(QString::fromUtf8("0006\t😀𝄞\r\n")) << QList<int>{6} << QStringList{QString::fromUtf8("😀𝄞")};
    // Twelve and five digits both exceed the four allowed.
    QTest::newRow("more than four digits refused")
        << file("123456789ABC\t\r\n00010\tx\r\n") << QList<int>{} << QStringList{};
    // A single byte after the last whole UTF-16 unit does not stop parsing.
    QTest::newRow("odd trailing byte ignored")
        << file("0001\ta\r\n") + 'x' << QList<int>{1} << QStringList{"a"};
    QTest::newRow("mark only") << file("") << QList<int>{} << QStringList{};
}

void tst_TextFile::parse() {
    QFETCH(QByteArray, bytes);
    QFETCH(QList<int>, elements);
    QFETCH(QStringList, texts);
    QList<TextFile::Line> lines;
    QVERIFY(TextFile::Parse(bytes, lines));
    QCOMPARE(lines.size(), elements.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QCOMPARE(lines[i].element, elements[i]);
        QCOMPARE(lines[i].text, texts[i]);
    }
}

void tst_TextFile::refusesWithoutMark_data() {
    QTest::addColumn<QByteArray>("bytes");
    // FE FF is the big-endian mark, so it counts as no mark here.
    QTest::newRow("big-endian mark") << QByteArray("\xFE\xFF\0"
                                                   "0",
                                                   4);
    QTest::newRow("utf-8") << QByteArray("0001\tHello\r\n");
    QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF"
                                                   "0001\tx\r\n");
    // One byte or none is too short to hold the two-byte mark.
    QTest::newRow("one byte") << QByteArray("\xFF");
    QTest::newRow("empty") << QByteArray();
}

void tst_TextFile::refusesWithoutMark() {
    QFETCH(QByteArray, bytes);
    GraphicDB db;
    QVERIFY(MakeDatabase(db, {{"TEXT2000", {TextRecord::TextToFile("keep")}}}));
    QString error;
    QVERIFY(!TextFile::Import(db, 0, bytes, error));
    QVERIFY2(error.startsWith("Import file is not a valid unicode text file\n"), qPrintable(error));
    QVERIFY(error.endsWith(TextFile::Expected));
    QCOMPARE(TextRecord::TextToHost(db.GetElement(0, 0)), QString("keep"));
    // The refusal happens before anything is written, so the database is not even marked modified.
    QVERIFY(!db.IsModified());
}

void tst_TextFile::importStoresAndUndoesAsOneStep() {
    GraphicDB db;
    // Element 2 is an empty record and element 9 does not exist; the line naming it is passed over
    // while the rest is still imported.
    QVERIFY(MakeDatabase(db, {{"TEXT2000", {TextRecord::TextToFile("a"), TextRecord::TextToFile("b"), {}}}}));
    QString error;
    QVERIFY(TextFile::Import(db, 0, file("0000\tone|two\r\n0002\tthree\r\n0009\tnowhere\r\n"), error));
    QCOMPARE(db.GetElement(0, 0), TextRecord::TextToFile("one|two"));
    QCOMPARE(db.GetElement(0, 1), TextRecord::TextToFile("b"));
    QCOMPARE(db.GetElement(0, 2), TextRecord::TextToFile("three"));
    QCOMPARE(db.GetElementCount(0), 3); // element 9 does not exist and is not created
    QVERIFY(db.IsModified());
    // One undo reverts both stored texts, bringing element 2 back to empty.
    db.history()->undo();
    QCOMPARE(db.GetElement(0, 0), TextRecord::TextToFile("a"));
    QVERIFY(db.GetElement(0, 2).isEmpty());
}

void tst_TextFile::importReportsUnreadableFile() {
    GraphicDB db;
    QVERIFY(MakeDatabase(db, {{"TEXT2000", {TextRecord::TextToFile("a")}}}));
    QTemporaryDir dir;
    const QString path = dir.filePath("none.txt");
    QString error;
    QVERIFY(!TextFile::Import(db, 0, path, error));
    QCOMPARE(error, "Error reading import file : " + path + "\nNo such file or directory");
}

void tst_TextFile::importReportsEachProblem_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("problems");
    QTest::addColumn<QStringList>("texts"); // elements 0, 1, 2 afterwards
    // A blank line in the file reports no problem.
    QTest::newRow("clean") << file("0000\tnew\r\n\r\n") << QStringList{} << QStringList{"new", "b", "c"};
    QTest::newRow("odd trailing byte")
        << file("0001\tnew\r\n") + 'x' << QStringList{"line 2: the file ends with a single byte"}
        << QStringList{"a", "new", "c"};
    QTest::newRow("missing element") << file("0001\tnew\r\n0009\tlost\r\n")
                                     << QStringList{"line 2: there is no element 0009 in this section"}
                                     << QStringList{"a", "new", "c"};
    // An extra zero byte after the mark shifts every unit by one byte, so no line feed unit is
    // found and the length becomes odd; both problems are reported and nothing is stored.
    QTest::newRow("shifted by one byte")
        << QByteArray("\xFF\xFE", 2) + '\0' + file("0001\tnew\r\n").mid(2)
        << QStringList{"line 1: no line feed found; the file seems shifted by one byte",
                       "line 1: the file ends with a single byte"}
        << QStringList{"a", "b", "c"};
    // The U+0000 is reported, yet element 2 is still written and reads back as "ab".
    QTest::newRow("embedded U+0000") << file(QString("0002\tab") + QChar(0) + "cd\r\n")
                                     << QStringList{"line 1: holds a U+0000 character"}
                                     << QStringList{"a", "b", "ab"};
    QTest::newRow("no final line feed")
        << file("0000\tx\r\n0001\ty") << QStringList{} << QStringList{"x", "y", "c"};
    const QString refused = "1 line refused, so no text was imported";
    const QString noKey = "does not start with one to four hexadecimal digits and a tab; refused";
    QTest::newRow("short line") << file("01\r\n0002\tz\r\n")
                                << QStringList{"line 0: " + refused, "line 1: " + noKey}
                                << QStringList{"a", "b", "c"};
    QTest::newRow("no digits") << file("wxyz\tHi\r\n")
                               << QStringList{"line 0: " + refused, "line 1: " + noKey}
                               << QStringList{"a", "b", "c"};
    QTest::newRow("bare line feed") << file("0001\tHello\n") << QStringList{}
                                    << QStringList{"a", "Hello", "c"};
    QTest::newRow("key without leading zeros")
        << file("2\tHello two\n") << QStringList{} << QStringList{"a", "b", "Hello two"};
    QTest::newRow("through a spreadsheet: keys as numbers, LF ends")
        << file("0\tzero\n1\tone\n0.00E+00\tlost\n") << QStringList{"line 0: " + refused, "line 3: " + noKey}
        << QStringList{"a", "b", "c"};
    // Both lines naming element 1 are refused, each naming the other, and the summary counts two.
    QTest::newRow("element named twice")
        << file("0001\tx\r\n1\ty\r\n0002\tz\r\n")
        << QStringList{"line 0: 2 lines refused", "line 1: element 0001 is also named on line 2; refused",
                       "line 2: element 0001 is also named on line 1; refused"}
        << QStringList{"a", "b", "c"};
}

void tst_TextFile::importReportsEachProblem() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, problems);
    QFETCH(QStringList, texts);
    GraphicDB db;
    QVERIFY(MakeDatabase(
        db, {{"TEXT2000",
              {TextRecord::TextToFile("a"), TextRecord::TextToFile("b"), TextRecord::TextToFile("c")}}}));
    QString error;
    TextFile::Problems found;
    // Import returns true in every row, even when lines are refused; what went wrong arrives only
    // through found.
    QVERIFY(TextFile::Import(db, 0, bytes, error, &found));
    QVERIFY2(found.size() == problems.size(), qPrintable(found.join('\n')));
    for (qsizetype i = 0; i < problems.size(); ++i)
        QVERIFY2(found[i].startsWith(problems[i]), qPrintable(found[i]));
    for (int i = 0; i < texts.size(); ++i)
        QCOMPARE(TextRecord::TextToHost(db.GetElement(0, i)), texts[i]);
}

void tst_TextFile::notUnicodeSaysWhatTheFileIs_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("seems");
    QTest::newRow("big-endian") << QByteArray("\xFE\xFF\0"
                                              "0",
                                              4)
                                << "The file is UTF-16 big-endian.";
    QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF"
                                                   "0001\tx\r\n")
                                     << "The file is UTF-8.";
    QTest::newRow("empty") << QByteArray() << "The file is empty.";
}

void tst_TextFile::notUnicodeSaysWhatTheFileIs() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, seems);
    // The message puts what the file was taken for between NotUnicode and Expected, one per line.
    QCOMPARE(TextFile::NotUnicodeMessage(bytes),
             TextFile::NotUnicode + '\n' + seems + '\n' + TextFile::Expected);
}

// Bars given to TextToFile become line breaks in the records, and the export writes them back as
// bars; the texts cover several scripts, surrogate pairs, a leading bar and an empty text.
void tst_TextFile::roundTripKeepsEveryText() {
    const QStringList texts{QString::fromUtf8("Crème brûlée|à la carte"),
                            QString::fromUtf8("Καλημέρα"),
                            QString::fromUtf8("Здравствуйте|мир"),
                            QString::fromUtf8("😀 𝄞"),
                            "|lead",
                            ""};
    QList<QByteArray> records;
    for (const QString& t : texts)
        records.append(TextRecord::TextToFile(t));
    GraphicDB source;
    QVERIFY(MakeDatabase(source, {{"TEXT2000", records}}));
    QTemporaryDir dir;
    const QString path = dir.filePath("TEXT.txt");
    QString error;
    QVERIFY(TextFile::Export(source, 0, path, error));

    GraphicDB target;
    QVERIFY(
        MakeDatabase(target, {{"TEXT2000", QList<QByteArray>(texts.size(), TextRecord::TextToFile("old"))}}));
    QVERIFY(TextFile::Import(target, 0, path, error));
    for (int i = 0; i < texts.size(); ++i)
        QCOMPARE(target.GetElement(0, i), source.GetElement(0, i));
}

void tst_TextFile::uncarriedTexts_data() {
    QTest::addColumn<QString>("stored"); // the record's code units as they are
    QTest::addColumn<QString>("named");
    const QString bar = QStringLiteral("a literal \"|\"");
    QTest::newRow("plain") << "Hello"
                           << "";
    QTest::newRow("line break") << "A\rB"
                                << ""; // shown and written as "|", read back as a line break
    QTest::newRow("bar as first character") << "|ab"
                                            << "";
    QTest::newRow("line feed") << "a\nb"
                               << "0000: a line feed (U+000A)";
    QTest::newRow("carriage return first") << "\rab"
                                           << "0000: a carriage return (U+000D)";
    QTest::newRow("literal bar") << "a|b"
                                 << "0000: " + bar;
    // The carriage return in the middle is carried and not named; only the line feed and the
    // literal bar are.
    QTest::newRow("all of them") << "a|b\nc\rd"
                                 << "0000: a line feed (U+000A), " + bar;
}

void tst_TextFile::uncarriedTexts() {
    QFETCH(QString, stored);
    QFETCH(QString, named);
    GraphicDB db;
    // Element 0 holds the codes exactly as given; element 1 is empty and element 2 is carried, so
    // only element 0 can be named.
    QVERIFY(MakeDatabase(db, {{"TEXT2000", {StoredTextRecord(stored), {}, TextRecord::TextToFile("fine")}}}));
    QCOMPARE(TextFile::Uncarried(db, 0), named.isEmpty() ? QStringList() : QStringList{named});
    // What is named is what an export and import would change (a leading
    // carriage return comes back here, but is named for the other readers of the file).
    // An import that cannot read the file as written refuses it and says so.
    const QByteArray exported = TextFile::Export(db, 0);
    QString error;
    TextFile::Problems problems;
    QVERIFY(TextFile::Import(db, 0, exported, error, &problems));
    // A leading carriage return comes back unchanged yet is still named, so it is left out here;
    // for every other row, the text coming back unchanged with no problems must hold exactly when
    // nothing is named.
    if (!stored.startsWith(u'\r'))
        QCOMPARE(TextRecord::StoredText(db.GetElement(0, 0)) == stored && problems.isEmpty(),
                 named.isEmpty());
}

} // namespace tst_TextFile

VXG_TEST_GUILESS_MAIN(tst_TextFile::tst_TextFile)
#include "tst_TextFile.moc"
