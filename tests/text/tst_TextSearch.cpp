/*
 * Checks the two text searches, which return the unit index of the first match or -1, and the
 * fixed-length search history. The table gives each needle and haystack pair the expected index
 * from FindText and from FindTextNoCase. The history slots check that Entries always holds
 * SearchHistory::Size strings, newest first. They also check that Add reports only new strings and
 * that the oldest entry is dropped once the list is full.
 */
#include "TestRegistry.h"
#include "text/SearchHistory.h"
#include "text/TextSearch.h"

#include <QTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_TextSearch {

class tst_TextSearch : public QObject {
    Q_OBJECT
  private slots:
    void find_data();
    void find();
    void historyKeepsFirstUseOrder();
    void historyDropsOldest();
};

void tst_TextSearch::find_data() {
    QTest::addColumn<QString>("needle");
    QTest::addColumn<QString>("haystack");
    QTest::addColumn<int>("exact");
    QTest::addColumn<int>("noCase");
    QTest::newRow("case differs") << "ab"
                                  << "xAB" << -1 << 1;
    QTest::newRow("same case") << "AB"
                               << "xAB" << 1 << 1;
    QTest::newRow("first of two") << "lo"
                                  << "lolo" << 0 << 0;
    // An empty needle matches at 0 in a non-empty haystack but not at all in an empty one.
    QTest::newRow("empty haystack") << ""
                                    << "" << -1 << -1;
    QTest::newRow("empty needle") << ""
                                  << "abc" << 0 << 0;
    QTest::newRow("needle longer") << "abcd"
                                   << "abc" << -1 << -1;
    QTest::newRow("at the end") << "c"
                                << "abc" << 2 << 2;
    QTest::newRow("latin accents") << QString::fromUtf8("é") << QString::fromUtf8("CAFÉ") << -1 << 3;
    QTest::newRow("greek") << QString::fromUtf8("σίγμα") << QString::fromUtf8("ΣΊΓΜΑ") << -1 << 0;
    QTest::newRow("cyrillic") << QString::fromUtf8("мир") << QString::fromUtf8("МИР") << -1 << 0;
    // Units from 2048 on compare exactly: fullwidth letters keep their case.
    QTest::newRow("fullwidth exact") << QString::fromUtf8("ａ") << QString::fromUtf8("Ａ") << -1 << -1;
    // The emoji is a surrogate pair, so it is found at unit index 1, right after the single 'a'.
    QTest::newRow("surrogates exact") << QString::fromUtf8("😀") << QString::fromUtf8("a😀") << 1 << 1;
}

void tst_TextSearch::find() {
    QFETCH(QString, needle);
    QFETCH(QString, haystack);
    QFETCH(int, exact);
    QFETCH(int, noCase);
    QCOMPARE(TextSearch::FindText(needle, haystack), qsizetype(exact));
    QCOMPARE(TextSearch::FindTextNoCase(needle, haystack), qsizetype(noCase));
}

void tst_TextSearch::historyKeepsFirstUseOrder() {
    SearchHistory history;
    QCOMPARE(history.Entries().size(), SearchHistory::Size);
    QVERIFY(history.Add("one"));
    QVERIFY(history.Add("two"));
    // Adding a string already present returns false and leaves it where it was, so "one" stays
    // behind "two"; unused slots read as empty strings.
    QVERIFY(!history.Add("one"));
    QCOMPARE(history.Entries().mid(0, 3), (QStringList{"two", "one", ""}));
    QCOMPARE(history.Entries().size(), SearchHistory::Size);
}

void tst_TextSearch::historyDropsOldest() {
    SearchHistory history;
    for (int i = 0; i < 21; ++i)
        history.Add(QString::number(i));
    QCOMPARE(history.Entries().size(), SearchHistory::Size);
    QCOMPARE(history.Entries().first(), QString("20"));
    // After 21 adds the list is full and "0", the first added, has fallen out, leaving "1" as the
    // oldest entry.
    QCOMPARE(history.Entries().last(), QString("1"));
    QVERIFY(history.Add("0")); // dropped, so it is new again
}

} // namespace tst_TextSearch

VXG_TEST_GUILESS_MAIN(tst_TextSearch::tst_TextSearch)
#include "tst_TextSearch.moc"
