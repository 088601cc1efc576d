/*
 * Opens the sample database in a full VXG_EDITOR and checks how selecting text, colour and
 * raw-data sections in the tree fills the list pane. The sample is written once to a temporary
 * file that lives for the whole run. Each slot loads it into a fresh window, selects through the
 * tree and then reads the list pane's model and cursor.
 */
#include "TestRegistry.h"
#include "app/gui/ListPane.h"
#include "app/gui/SectionTree.h"
#include "app/gui/DocumentManager.h"
#include "app/gui/VXG_EDITOR.h"
#include "sample/SampleDatabase.h"
#include "text/TextRecord.h"

#include <QFile>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_TextViewsInWindow {

// The sample database shown through the main window: the tree dispatches
// each of the three section types to its own view.
class tst_TextViewsInWindow : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void textSection();
    void colourSection();
    void rawDataSectionAndElement();
    void undoRebuildsTextList();

  private:
    QTemporaryDir m_dir;
    QString m_path;
};

void tst_TextViewsInWindow::initTestCase() {
    // initTestCase runs once before every slot, and the QFile closes when it goes out of scope, so
    // the file is complete before any slot loads it.
    m_path = m_dir.filePath("sample.vxg");
    QFile f(m_path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(SampleDatabase::Build(false));
}

void tst_TextViewsInWindow::textSection() {
    VXG_EDITOR w;
    QVERIFY(w.documents().LoadFile(m_path));
    w.tree().SelectElement("TEXT", 5);
    QStandardItemModel* model = w.listPane().viewModel();
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QString("Text"));
    const int section = w.tree().SelectedSection();
    // The list holds some but not all of the section's elements, and the cursor row shows element
    // 5 with the same text TextToHost gives for its stored record.
    QVERIFY(model->rowCount() > 0 && model->rowCount() < w.database().GetElementCount(section));
    QCOMPARE(model->item(w.listPane().cursorRow(), 0)->text(), QString("0005"));
    QCOMPARE(model->item(w.listPane().cursorRow(), 1)->text(),
             TextRecord::TextToHost(w.database().GetElement(section, 5)));
    QVERIFY(w.listPane().btExport()->isEnabled());
}

void tst_TextViewsInWindow::colourSection() {
    VXG_EDITOR w;
    QVERIFY(w.documents().LoadFile(m_path));
    w.tree().SelectElement("TXCO", 0);
    QStandardItemModel* model = w.listPane().viewModel();
    QCOMPARE(model->columnCount(), 3);
    QCOMPARE(model->item(0, 1)->text(), QString("Title of popup window or frame"));
    w.listPane().setCursorRow(3); // the tree follows the list
    QCOMPARE(w.sectionTree()->currentItem()->text(0), QString("TXCO_0003"));
    QCOMPARE(w.listPane().cursorRow(), 3);
}

void tst_TextViewsInWindow::rawDataSectionAndElement() {
    VXG_EDITOR w;
    QVERIFY(w.documents().LoadFile(m_path));
    const int section = w.database().FindSection("RAWD");
    w.tree().Rebuild(section);
    QCOMPARE(w.listPane().viewModel()->item(0, 1)->text(), QString("RAWData parameter"));
    w.listPane().setCursorRow(0);
    // Moving the tree to the listed element switches the list from the section's elements to that
    // element's fields, headed "name".
    w.listPane().SelectListedElementNode();
    QCOMPARE(w.tree().SelectedElement(), 0);
    QCOMPARE(w.listPane().viewModel()->headerData(1, Qt::Horizontal).toString(), QString("name"));
    QVERIFY(w.listPane().viewModel()->rowCount() >= 2);
}

void tst_TextViewsInWindow::undoRebuildsTextList() {
    VXG_EDITOR w;
    QVERIFY(w.documents().LoadFile(m_path));
    w.tree().SelectElement("TEXT", 0);
    const int section = w.tree().SelectedSection();
    const QString before = w.listPane().viewModel()->item(0, 1)->text();
    // Editing the cell writes straight through to the database; Undo must then rebuild the list so
    // that the cell shows the earlier text.
    w.listPane().viewModel()->item(0, 1)->setText("edited");
    QCOMPARE(TextRecord::TextToHost(w.database().GetElement(section, 0)), QString("edited"));
    w.Undo();
    QCOMPARE(w.listPane().viewModel()->item(0, 1)->text(), before);
}

} // namespace tst_TextViewsInWindow

VXG_TEST_MAIN(tst_TextViewsInWindow::tst_TextViewsInWindow)
#include "tst_TextViewsInWindow.moc"
