/*
 * Tests SearchTEXTDlg over a TextView that lists five text records, reaching its widgets by object
 * name and calling Search, Replace and ReplaceAll. A search starts at the host's cursor row and
 * goes down, moving the cursor to each match. Past the last match it shows "End of Search", closes
 * the dialog with result 1 and puts the cursor back on the start row. Edits go through the
 * database history. The search and replace histories live in SearchHistory, so they carry over
 * between dialogs.
 */
#include "TestRegistry.h"
#include "FakeViewHost.h"
#include "MessageBoxCloser.h"
#include "TextFixtures.h"
#include "text/SearchHistory.h"
#include "text/TextRecord.h"
#include "text/gui/SearchTEXTDlg.h"
#include "text/gui/TextView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_SearchTEXTDlg {

using namespace TextFixtures;

class tst_SearchTEXTDlg : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void opensWithButtonsDisabled();
    void searchesFromStartRowDown_data();
    void searchesFromStartRowDown();
    void endOfSearchClosesOnStartRow();
    void changingTextRestartsAtStartRow();
    void replaceChangesFirstOccurrenceOnly();
    void replaceAllStopsAtEndAndUndoesAsOne();
    void withoutSelectedRow();
    void historiesAreSharedAndKeepOrder();

  private:
    // Reads every record of section 0 back as host text, so edits are checked in the database and
    // not only in the view.
    QStringList texts() const;
    std::unique_ptr<SearchTEXTDlg> dialog(int cursorRow);
    void type(SearchTEXTDlg& dlg, const QString& search, const QString& replace = QString(),
              bool ignoreCase = false);
    QPushButton* button(SearchTEXTDlg& dlg, const char* name) { return dlg.findChild<QPushButton*>(name); }

    std::unique_ptr<FakeViewHost> m_host;
    TextView m_view;
};

void tst_SearchTEXTDlg::init() {
    m_host = std::make_unique<FakeViewHost>();
    QList<QByteArray> records;
    for (const char* t : {"ab one ab", "xAB", "nothing", "ab two", "last"})
        records.append(TextRecord::TextToFile(QString::fromLatin1(t)));
    QVERIFY(MakeDatabase(m_host->database(), {{"TEXT2000", records}}));
    m_view.Show(*m_host, true, 0, -1);
}

QStringList tst_SearchTEXTDlg::texts() const {
    QStringList list;
    for (int i = 0; i < m_host->database().GetElementCount(0); ++i)
        list << TextRecord::TextToHost(m_host->database().GetElement(0, i));
    return list;
}

std::unique_ptr<SearchTEXTDlg> tst_SearchTEXTDlg::dialog(int cursorRow) {
    // A negative row leaves the fresh host without a cursor row.
    if (cursorRow >= 0)
        m_host->setCursorRow(cursorRow);
    return std::make_unique<SearchTEXTDlg>(m_host->acView(), m_host->database().history(), m_host->window());
}

void tst_SearchTEXTDlg::type(SearchTEXTDlg& dlg, const QString& search, const QString& replace,
                             bool ignoreCase) {
    dlg.findChild<QCheckBox*>("oCase")->setChecked(ignoreCase);
    dlg.findChild<QComboBox*>("esReplace")->setEditText(replace);
    // The search text is set last, after case and replace, because changing it restarts the search
    // at the start row.
    dlg.findChild<QComboBox*>("esSearch")->setEditText(search);
}

void tst_SearchTEXTDlg::opensWithButtonsDisabled() {
    auto dlg = dialog(0);
    QCOMPARE(dlg->windowTitle(), QString("Search/Replace text"));
    for (const char* name : {"btSearch", "btReplace", "btAll"})
        QVERIFY(!button(*dlg, name)->isEnabled());
    // The search box already holds SearchHistory::Size items when opened.
    QCOMPARE(dlg->findChild<QComboBox*>("esSearch")->count(), SearchHistory::Size);
    QCOMPARE(dlg->findChild<QComboBox*>("esSearch")->toolTip(), QString("Text to search"));
    type(*dlg, "ab");
    QVERIFY(button(*dlg, "btSearch")->isEnabled());
    QVERIFY(!button(*dlg, "btReplace")->isEnabled());
}

void tst_SearchTEXTDlg::searchesFromStartRowDown_data() {
    QTest::addColumn<bool>("ignoreCase");
    QTest::addColumn<QList<int>>("found");
    QTest::newRow("exact case") << false << QList<int>{3};
    // Ignoring case, "xAB" on the start row 1 matches too; with exact case only "ab two" on row 3
    // does.
    QTest::newRow("ignore case") << true << QList<int>{1, 3};
}

void tst_SearchTEXTDlg::searchesFromStartRowDown() {
    QFETCH(bool, ignoreCase);
    QFETCH(QList<int>, found);
    auto dlg = dialog(1); // row 0 lies above the start and is never searched
    type(*dlg, "ab", QString(), ignoreCase);
    for (int row : found) {
        dlg->Search();
        QCOMPARE(m_host->cursorRow(), row);
        QVERIFY(button(*dlg, "btReplace")->isEnabled());
        QVERIFY(button(*dlg, "btAll")->isEnabled());
    }
    MessageBoxCloser closer;
    dlg->Search();
    QCOMPARE(closer.texts, QStringList{"End of Search"});
    QCOMPARE(dlg->result(), 1);
    QCOMPARE(m_host->cursorRow(), 1);
}

void tst_SearchTEXTDlg::endOfSearchClosesOnStartRow() {
    auto dlg = dialog(4);
    type(*dlg, "ab");
    MessageBoxCloser closer;
    dlg->Search();
    QCOMPARE(closer.texts, QStringList{"End of Search"});
    QCOMPARE(dlg->result(), 1);
    QCOMPARE(m_host->cursorRow(), 4);
    QVERIFY(!button(*dlg, "btReplace")->isEnabled());
}

void tst_SearchTEXTDlg::changingTextRestartsAtStartRow() {
    auto dlg = dialog(0);
    type(*dlg, "ab");
    dlg->Search();
    dlg->Search();
    // "ab" is found first on row 0, then on row 3.
    QCOMPARE(m_host->cursorRow(), 3);
    type(*dlg, "a");
    // New search text returns the cursor to the start row and disables Replace until the next
    // match.
    QCOMPARE(m_host->cursorRow(), 0);
    QVERIFY(!button(*dlg, "btReplace")->isEnabled());
    dlg->Search();
    QCOMPARE(m_host->cursorRow(), 0);
}

void tst_SearchTEXTDlg::replaceChangesFirstOccurrenceOnly() {
    auto dlg = dialog(0);
    type(*dlg, "ab", "CD");
    dlg->Search();
    dlg->Replace();
    // Only the first "ab" of row 0 is replaced, and the view's row shows the change at once.
    QCOMPARE(texts().first(), QString("CD one ab"));
    QCOMPARE(m_host->viewModel()->item(0, 1)->text(), QString("CD one ab"));
    dlg->Search(); // goes on below the replaced row
    // With exact case "xAB" on row 1 does not match, so the next match is row 3.
    QCOMPARE(m_host->cursorRow(), 3);
    m_host->database().history()->undo();
    QCOMPARE(texts().first(), QString("ab one ab"));
}

void tst_SearchTEXTDlg::replaceAllStopsAtEndAndUndoesAsOne() {
    const QStringList before = texts();
    auto dlg = dialog(1);
    type(*dlg, "ab", "[ab]", true);
    dlg->Search();
    MessageBoxCloser closer;
    dlg->ReplaceAll();
    // ReplaceAll goes from the found row to the end, changing rows 1 and 3; row 0 lies above the
    // start and keeps its text.
    QCOMPARE(closer.texts, QStringList{"End of Search\n\nReplace All changed 2 texts."});
    QCOMPARE(dlg->result(), 1);
    QCOMPARE(texts(), (QStringList{"ab one ab", "x[ab]", "nothing", "[ab] two", "last"}));
    QCOMPARE(m_host->cursorRow(), 1);
    // One undo reverts both changed records.
    m_host->database().history()->undo();
    QCOMPARE(texts(), before);
}

void tst_SearchTEXTDlg::withoutSelectedRow() {
    auto dlg = dialog(-1);
    type(*dlg, "ab");
    QCOMPARE(m_host->cursorRow(), -1);
    dlg->Replace(); // no row: nothing happens
    QCOMPARE(texts().first(), QString("ab one ab"));
    // Without a start row, the search begins at row 0.
    dlg->Search();
    QCOMPARE(m_host->cursorRow(), 0);
    dlg->Search();
    MessageBoxCloser closer;
    dlg->Search();
    QCOMPARE(closer.texts, QStringList{"End of Search"});
    // The cursor goes back to the start row, and here there is none.
    QCOMPARE(m_host->cursorRow(), -1);
}

void tst_SearchTEXTDlg::historiesAreSharedAndKeepOrder() {
    {
        MessageBoxCloser closer; // neither text is found
        auto dlg = dialog(0);
        type(*dlg, "first-unique", "repl-unique");
        dlg->Search();
        type(*dlg, "second-unique");
        dlg->Search();
    }
    auto dlg = dialog(0);
    auto* search = dlg->findChild<QComboBox*>("esSearch");
    // The newest search comes first.
    QCOMPARE(search->itemText(0), QString("second-unique"));
    QCOMPARE(search->itemText(1), QString("first-unique"));
    QCOMPARE(search->currentText(), QString());
    type(*dlg, "first-unique");
    MessageBoxCloser closer;
    dlg->Search(); // already listed: the order stays
    QCOMPARE(search->itemText(0), QString("second-unique"));
    // The shared history keeps that same order.
    QCOMPARE(SearchHistory::Searches().Entries().first(), QString("second-unique"));
}

} // namespace tst_SearchTEXTDlg

VXG_TEST_MAIN(tst_SearchTEXTDlg::tst_SearchTEXTDlg)
#include "tst_SearchTEXTDlg.moc"
