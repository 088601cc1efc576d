/*
 * Drives TextColourView through a FakeViewHost whose database has a TXCO2000 section of 26
 * elements, with slot 1 empty, and a TXCO2006 section of one element. The tests check the rows and
 * the colour swatch data in the host's model, sorting by colour, and how the view's cursor and the
 * host's tree selection follow each other. ModifyColour opens a modal ModifyColDlg whose event
 * loop blocks the test, so answerDialog first arms a timer that finds the dialog and answers it. A
 * change is written into bytes 4 to 7 of the chosen record and can be undone through the database
 * history.
 */
#include "TestRegistry.h"
#include "FakeViewHost.h"
#include "TextFixtures.h"
#include "gui/ColourSelector.h"
#include "gui/ModifyColDlg.h"
#include "gui/mColorDisplay.h"
#include "text/gui/TextColourView.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_TextColourView {

using namespace TextFixtures;

class tst_TextColourView : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void listsColoursWithRoles();
    void sortsByColourValue();
    void cursorFollowsTree();
    void modifyKeepsOtherBytes_data();
    void modifyKeepsOtherBytes();
    void cancelChangesNothing();

  private:
    // Answers the next colour dialog: records its title, picks `colour`, and
    // presses OK (or Cancel when `ok` is false).
    void answerDialog(const QColor& colour, bool ok);

    // Recreated by init, so each test starts with a fresh database and model; m_view lives for the
    // whole test object and is pointed at the new host by each Show call.
    std::unique_ptr<FakeViewHost> m_host;
    TextColourView m_view;
    QString m_dialogTitle;
    // Polls every 5 ms for the modal dialog, since the test cannot act while ModifyColour waits in
    // the dialog.
    QTimer m_driver;
};

namespace {
QByteArray colourRecord(const char* rgba) {
    return QByteArray("\x01\x02\x03\x04", 4) + QByteArray(rgba, 4);
}
} // namespace

void tst_TextColourView::init() {
    m_host = std::make_unique<FakeViewHost>();
    QList<QByteArray> elements;
    // Element 0 is opaque 4080C0, element 1 is empty, element 2 has alpha 0 (no colour), and
    // elements 3 to 25 are grey 050505.
    elements << colourRecord("\x40\x80\xC0\xFF") << QByteArray() << colourRecord("\x10\x20\x30\x00");
    for (int i = 3; i < 26; ++i)
        elements << colourRecord("\x05\x05\x05\xFF");
    // Element 5 becomes red with four extra bytes after the colour, to show that edits keep them.
    elements[5] = colourRecord("\xFF\x00\x00\xFF") + QByteArray("more", 4);
    QVERIFY(MakeDatabase(m_host->database(),
                         {{"TXCO2000", elements}, {"TXCO2006", {colourRecord("\x00\x00\x00\xFF")}}}));
    // Cleared so that a test whose dialog never appeared fails on the title check.
    m_dialogTitle.clear();
}

void tst_TextColourView::answerDialog(const QColor& colour, bool ok) {
    // Drops any handler left from an earlier call, so exactly one answer is armed.
    m_driver.disconnect();
    connect(&m_driver, &QTimer::timeout, this, [this, colour, ok] {
        auto* dialog = qobject_cast<ModifyColDlg*>(QApplication::activeModalWidget());
        // The timer may fire before the dialog is shown; returning keeps the timer running until
        // it appears.
        if (!dialog)
            return;
        // Stopped before answering, so the dialog is answered only once.
        m_driver.stop();
        m_dialogTitle = dialog->windowTitle();
        dialog->selector()->setColour(colour);
        ok ? dialog->accept() : dialog->reject();
    });
    // Must be armed before ModifyColour is called; the timer then fires inside the dialog's own
    // event loop.
    m_driver.start(5);
}

void tst_TextColourView::listsColoursWithRoles() {
    // Element 2 sits in row 1 because empty element 1 has no row.
    m_view.Show(*m_host, true, 0, 2);
    QStandardItemModel* model = m_host->viewModel();
    QCOMPARE(model->rowCount(), 25); // the empty slot 1 has no row
    QCOMPARE(model->item(0, 2)->data(mColorDisplay::ColourRole).value<QColor>(), QColor(0x40, 0x80, 0xC0));
    QVERIFY(!model->item(1, 2)->data(mColorDisplay::ColourRole).isValid()); // no swatch is painted
    QCOMPARE(model->item(1, 1)->text(), QString("Not used"));               // element 2 keeps its own role
    // Rows after the first are shifted by one element, so row 23 holds element 24, shown as
    // hexadecimal 0018.
    QCOMPARE(model->item(23, 0)->text(), QString("0018"));
    QCOMPARE(model->item(23, 1)->text(), QString("unknown"));
    QCOMPARE(m_host->acView()->itemDelegateForColumn(2), mColorDisplay::instance());
    QCOMPARE(m_host->cursorRow(), 1);
    QVERIFY(m_host->selectedNodes.isEmpty()); // the view's own cursor move does not steer the tree
    QVERIFY(m_host->btModify()->isEnabled());
}

void tst_TextColourView::sortsByColourValue() {
    m_view.Show(*m_host, true, 0, -1);
    // Descending order puts red FF0000 (element 5) first, 4080C0 (element 0) next, and colourless
    // element 2 last, below all the grey rows.
    m_host->acView()->sortByColumn(2, Qt::DescendingOrder);
    QStandardItemModel* model = m_host->viewModel();
    QCOMPARE(model->item(0, 0)->text(), QString("0005"));                     // FF0000
    QCOMPARE(model->item(1, 0)->text(), QString("0000"));                     // 4080C0
    QCOMPARE(model->item(model->rowCount() - 1, 0)->text(), QString("0002")); // no colour
}

void tst_TextColourView::cursorFollowsTree() {
    m_view.Show(*m_host, true, 0, -1);
    // A cursor move made through the host selects the matching tree node: row 3 is element 4.
    m_host->setCursorRow(3);
    QCOMPARE(m_host->selectedNodes, QStringList{"TXCO_0004"});
    // A later Show with tree=false moves the cursor to element 7, row 6, and adds no second
    // selected node.
    m_view.Show(*m_host, false, 0, 7);
    QCOMPARE(m_host->cursorRow(), 6);
    QCOMPARE(m_host->selectedNodes.size(), 1);
}

void tst_TextColourView::modifyKeepsOtherBytes_data() {
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("element");
    QTest::addColumn<QString>("title");
    // Element 5 is in row 4, element 2 in row 1, and the second section's only element in row 0;
    // the title shows the element as four hexadecimal digits.
    QTest::newRow("with a tail") << 0 << 4 << 5 << "Modify color 0005";
    QTest::newRow("no colour gets alpha 255") << 0 << 1 << 2 << "Modify color 0002";
    QTest::newRow("second section") << 1 << 0 << 0 << "Modify color 0000";
}

void tst_TextColourView::modifyKeepsOtherBytes() {
    QFETCH(int, section);
    QFETCH(int, row);
    QFETCH(int, element);
    QFETCH(QString, title);
    GraphicDB& db = m_host->database();
    const QByteArray before = db.GetElement(section, element);
    // The same index in the other section must come through unchanged, so the edit stays in the
    // chosen section.
    const QByteArray otherSection = db.GetElement(1 - section, element);
    m_view.Show(*m_host, true, section, element);
    QCOMPARE(m_host->cursorRow(), row);
    answerDialog(QColor(0x11, 0x22, 0x33), true);
    m_view.ModifyColour();
    QCOMPARE(m_dialogTitle, title);
    QByteArray expected = before;
    // Only bytes 4 to 7 change, and alpha becomes FF even where the old record had alpha 0.
    expected.replace(4, 4, QByteArray("\x11\x22\x33\xFF", 4));
    QCOMPARE(db.GetElement(section, element), expected);
    QCOMPARE(db.GetElement(1 - section, element), otherSection);
    QCOMPARE(m_host->viewModel()->item(row, 2)->data(mColorDisplay::ColourRole).value<QColor>(),
             QColor(0x11, 0x22, 0x33));
    // A single undo restores the whole record, so the edit is one history step.
    db.history()->undo();
    QCOMPARE(db.GetElement(section, element), before);
}

// Cancelling leaves the database unmodified and the swatch at its old colour.
void tst_TextColourView::cancelChangesNothing() {
    m_view.Show(*m_host, true, 0, 0);
    answerDialog(QColor(Qt::green), false);
    m_view.ModifyColour();
    QCOMPARE(m_dialogTitle, QString("Modify color 0000"));
    QVERIFY(!m_host->database().IsModified());
    QCOMPARE(m_host->viewModel()->item(0, 2)->data(mColorDisplay::ColourRole).value<QColor>(),
             QColor(0x40, 0x80, 0xC0));
}

} // namespace tst_TextColourView

VXG_TEST_MAIN(tst_TextColourView::tst_TextColourView)
#include "tst_TextColourView.moc"
