/*
 * Drives TextView against a FakeViewHost whose database holds a TEXT2000 section of four elements,
 * the second of them empty, and a TEXT2006 section of two. Show fills the host's model with one
 * row per non-empty element and places the cursor. Edits go through the table's line editor and
 * must land in the database as a change that one undo takes back. Import and export run through
 * file dialogs answered by AnswerNextModal, while MessageBoxCloser collects and answers the
 * message boxes they raise.
 */
#include "TestRegistry.h"
#include "FakeViewHost.h"
#include "MessageBoxCloser.h"
#include "TestSupport.h"
#include "TextFixtures.h"
#include "text/TextRecord.h"
#include "text/TextFile.h"
#include "text/gui/TextView.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_TextView {

using namespace TextFixtures;

class tst_TextView : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void listsNonEmptyElements();
    void showAgainMovesCursor();
    void editInPlaceStoresAndUndoes_data();
    void editInPlaceStoresAndUndoes();
    void editGoesToSectionOnDisplay();
    void otherViewsCellsAreNotStored();
    void menuAndButtons();
    void importSummarisesProblems();
    void exportNamesUncarriedTextsFirst_data();
    void exportNamesUncarriedTextsFirst();

  private:
    void edit(int row, const QString& text);
    std::unique_ptr<FakeViewHost> m_host;
    TextView m_view;
};

// Runs before each test slot, so every slot gets a fresh host and database while the same TextView
// object is reused throughout.
void tst_TextView::init() {
    m_host = std::make_unique<FakeViewHost>();
    QVERIFY(
        MakeDatabase(m_host->database(),
                     {{"TEXT2000",
                       {TextRecord::TextToFile("Hello|world"),
                        {},
                        TextRecord::TextToFile(QString::fromUtf8("Привет")),
                        TextRecord::TextToFile("x")}},
                      {"TEXT2006", {TextRecord::TextToFile("other"), TextRecord::TextToFile("second")}}}));
    m_host->window()->show();
}

void tst_TextView::edit(int row, const QString& text) {
    // The cursor row picks the element Modify opens; select-all and Backspace clear the old text
    // before the new text is typed.
    m_host->setCursorRow(row);
    m_view.Modify();
    // The editor opens on the next turn of the event loop.
    QTRY_VERIFY(m_host->acView()->findChild<QLineEdit*>());
    auto* editor = m_host->acView()->findChild<QLineEdit*>();
    QVERIFY(QTest::qWaitForWindowExposed(m_host->window()));
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the delegate commits through a queued call
}

void tst_TextView::listsNonEmptyElements() {
    // Section 0 lists elements 0, 2 and 3 and skips the empty element 1, so element 2 sits on row
    // 1 and shows its number in hex as "0002".
    m_view.Show(*m_host, true, 0, 2);
    QStandardItemModel* model = m_host->viewModel();
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString("# (hex)"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QString("Text"));
    QCOMPARE(model->item(0, 1)->text(), QString("Hello|world"));
    QCOMPARE(model->item(1, 0)->text(), QString("0002"));
    QCOMPARE(model->item(1, 1)->text(), QString::fromUtf8("Привет"));
    QCOMPARE(m_host->cursorRow(), 1);
    QCOMPARE(model->headerData(TextView::FontsColumn, Qt::Horizontal).toString(), QString("Drawn by FONT"));
    QCOMPARE(m_host->columnWidths, (QList<int>{30, 300, 80}));
    QVERIFY(!(model->item(0, 0)->flags() & Qt::ItemIsEditable));
}

void tst_TextView::showAgainMovesCursor() {
    m_view.Show(*m_host, true, 0, -1);
    // Showing again with an element number only moves the cursor, here to row 2 for element 3,
    // without adding rows.
    m_view.Show(*m_host, false, 0, 3);
    QCOMPARE(m_host->cursorRow(), 2);
    QCOMPARE(m_host->viewModel()->rowCount(), 3);
}

void tst_TextView::editInPlaceStoresAndUndoes_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<quint16>>("units");
    // A bar after the first unit is stored as 13; a leading bar is kept as is, and empty text
    // stores no units at all.
    QTest::newRow("bar becomes line break") << "AB|C" << QList<quint16>{'A', 'B', 13, 'C'};
    QTest::newRow("leading bar stays") << "|x" << QList<quint16>{'|', 'x'};
    QTest::newRow("empty text") << "" << QList<quint16>{};
}

void tst_TextView::editInPlaceStoresAndUndoes() {
    QFETCH(QString, typed);
    QFETCH(QList<quint16>, units);
    m_view.Show(*m_host, true, 0, -1);
    const QByteArray before = m_host->database().GetElement(0, 3);
    edit(2, typed);
    const QByteArray stored = m_host->database().GetElement(0, 3);
    // The record length follows the unit count, so four units give 16 bytes and no units give 8.
    QCOMPARE(stored.size(), TextRecord::RecordSize(units.size()));
    QCOMPARE(stored.left(4), QByteArray(4, '\0'));
    for (int i = 0; i < units.size(); ++i)
        QCOMPARE(quint16(uchar(stored[4 + 2 * i]) << 8 | uchar(stored[5 + 2 * i])), units[i]);
    QVERIFY(m_host->database().IsModified());
    // One undo restores the element's bytes exactly as they were before the edit.
    m_host->database().history()->undo();
    QCOMPARE(m_host->database().GetElement(0, 3), before);
}

void tst_TextView::editGoesToSectionOnDisplay() {
    // Section 1 is on display, so editing row 1 writes element 1 of that section and leaves
    // element 1 of section 0 as it was.
    m_view.Show(*m_host, true, 1, -1);
    const QByteArray first = m_host->database().GetElement(0, 1);
    edit(1, "changed");
    QCOMPARE(TextRecord::TextToHost(m_host->database().GetElement(1, 1)), QString("changed"));
    QCOMPARE(m_host->database().GetElement(0, 1), first);
}

void tst_TextView::otherViewsCellsAreNotStored() {
    m_view.Show(*m_host, true, 0, -1);
    // After ResetView the model holds another view's rows, and editing one of them must not write
    // anything into the database.
    m_host->ResetView();
    auto* a = new QStandardItem("0001");
    auto* b = new QStandardItem("not a text");
    m_host->viewModel()->appendRow({a, b});
    b->setText("still not a text");
    QVERIFY(!m_host->database().IsModified());
}

void tst_TextView::menuAndButtons() {
    m_view.Show(*m_host, true, 0, -1);
    QVERIFY(m_host->btExport()->isEnabled());
    QVERIFY(m_host->btImport()->isEnabled());
    // Modify stays disabled, on the button and in the menu, until a row holds the cursor; a double
    // click then opens the editor in the text column.
    QVERIFY(!m_host->btModify()->isEnabled());
    QCOMPARE(m_host->menuEntries(),
             (QList<QPair<QString, bool>>{{"Modify", false}, {"Search/Replace", true}}));
    m_host->setCursorRow(0);
    QVERIFY(m_host->btModify()->isEnabled());
    m_host->doubleClick();
    QTRY_VERIFY(m_host->acView()->findChild<QLineEdit*>());
    QCOMPARE(m_host->acView()->currentIndex().column(), 1);
}

void tst_TextView::importSummarisesProblems() {
    m_view.Show(*m_host, true, 0, 2);
    QTemporaryDir dir;
    const QString path = dir.filePath("in.txt");
    QVERIFY(TestSupport::WriteFile(path,
                                   QByteArray("\xFF\xFE", 2) + Utf16Le("0002\tnew\r\n0009\tlost\r\n") + 'x'));
    TestSupport::AnswerNextModal([&path](QWidget* w) {
        QVERIFY(qobject_cast<QFileDialog*>(w));
        QVERIFY(TestSupport::AcceptFileDialog(w, path));
    });
    MessageBoxCloser closer;
    m_view.ImportTexts();
    QCOMPARE(closer.texts.size(), 1);
    QCOMPARE(closer.texts[0], "Some lines of " + path +
                                  " were not imported as written:\n"
                                  "line 2: there is no element 0009 in this section; ignored\n"
                                  "line 3: the file ends with a single byte, half a UTF-16 unit; ignored");
    // The first line is applied despite the later problems, which are all gathered into a single
    // message box.
    QCOMPARE(TextRecord::TextToHost(m_host->database().GetElement(0, 2)), QString("new"));
}

void tst_TextView::exportNamesUncarriedTextsFirst_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("written");
    QTest::newRow("export anyway") << int(QMessageBox::Ok) << true;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false;
}

void tst_TextView::exportNamesUncarriedTextsFirst() {
    QFETCH(int, answer);
    QFETCH(bool, written);
    m_host->database().SetElement(0, 3, StoredTextRecord("a|b"));
    // Element 3 holds a literal bar and element 0 a line feed, which the warning names in element
    // order before asking whether to export.
    m_host->database().SetElement(0, 0, StoredTextRecord("x\ny"));
    m_view.Show(*m_host, true, 0, 0);
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    TestSupport::AnswerNextModal([&path](QWidget* w) { QVERIFY(TestSupport::AcceptFileDialog(w, path)); });
    MessageBoxCloser closer({QMessageBox::StandardButton(answer)});
    m_view.ExportTexts();
    // With Ok the file is written and a second box reports Done; with Cancel only the warning
    // appears and no file is created.
    QCOMPARE(closer.texts.size(), written ? 2 : 1);
    QCOMPARE(closer.texts[0], TextFile::CannotCarry +
                                  "\n0000: a line feed (U+000A)\n0003: a literal \"|\"\n\n"
                                  "Export anyway?");
    QCOMPARE(QFile::exists(path), written);
    if (written)
        QCOMPARE(closer.texts[1], TextFile::Done);
}

} // namespace tst_TextView

VXG_TEST_MAIN(tst_TextView::tst_TextView)
#include "tst_TextView.moc"
