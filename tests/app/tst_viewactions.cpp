#include "TestRegistry.h"
#include "TestSupport.h"
#include "app/gui/ListPane.h"
#include "app/gui/SectionTree.h"
#include "app/gui/DocumentManager.h"
#include "app/gui/VXG_EDITOR.h"
#include "gui/ListFilterProxy.h"
#include "sample/SampleDatabase.h"
#include "text/TextRecord.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_viewactions {

using namespace TestSupport;

namespace {

enum class Trigger { DoubleClick, Enter, ModifyButton, MenuModify };

// What each view does when a row is opened: the title of the dialog it shows,
// "edit XXXX" for a text cell edited in place on element XXXX, or "node NAME"
// when it moves the tree to that node.
struct ViewCase {
    const char* name;
    const char* node;     // tree node to open
    const char* row;      // the row to act on: its first or second cell
    const char* opened;   // by double click and Enter
    const char* modified; // by the Modify button and the menu's Modify ("" where the list has none)
};

const ViewCase Cases[] = {
    {"widget record", "ACLK_0000", "ShadowVerShift", "ShadowVerShift :", "ShadowVerShift :"},
    {"texts", "TEXT_0001", "0005", "edit 0005", "edit 0005"},
    {"text colours", "TXCO_0000", "0003", "Modify color 0003", "Modify color 0003"},
    {"images", "IMAG_0000", "0002", "Modify IMAG0002", "Modify IMAG0002"},
    {"textures", "TXUR_0000", "0004", "Modify TXUR0004", "Modify TXUR0004"},
    {"texts, section node", "TEXT2000", "0005", "edit 0005", "edit 0005"},
    {"base font list", "BFNT2000", "0001", "node BFNT_0001", ""},
    {"raw data list", "RAWD2000", "0001", "node RAWD_0001", ""},
    {"database summary", "sample.vxg", "TEXT2000", "node TEXT2000", ""},
};

} // namespace

// Every view's ways of opening a row (double click, Enter, the Modify button,
// the context menu's Modify) go through the real main window and its list
// filter, with the filter empty and with it hiding the rows before the one
// acted on, so a row of the list is never taken for a row of the model.
class tst_ViewActions : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void openingARowActsOnThatRow_data();
    void openingARowActsOnThatRow();
    void typingOnATextEditsIt();

  private:
    QTemporaryDir m_dir;
    QString m_path;
};

void tst_ViewActions::initTestCase() {
    m_path = m_dir.filePath("sample.vxg");
    QVERIFY(WriteFile(m_path, SampleDatabase::Build(false)));
}

void tst_ViewActions::openingARowActsOnThatRow_data() {
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("row");
    QTest::addColumn<bool>("filtered");
    QTest::addColumn<int>("trigger");
    QTest::addColumn<QString>("expected");
    const std::pair<Trigger, const char*> triggers[] = {{Trigger::DoubleClick, "double click"},
                                                        {Trigger::Enter, "Enter"},
                                                        {Trigger::ModifyButton, "Modify button"},
                                                        {Trigger::MenuModify, "menu Modify"}};
    for (const ViewCase& c : Cases)
        for (bool filtered : {false, true})
            for (const auto& [trigger, what] : triggers) {
                const bool opens = trigger == Trigger::DoubleClick || trigger == Trigger::Enter;
                if (!*(opens ? c.opened : c.modified))
                    continue; // the list offers no such action
                QTest::addRow("%s, %s, %s", c.name, filtered ? "filtered" : "unfiltered", what)
                    << c.node << c.row << filtered << int(trigger) << QString(opens ? c.opened : c.modified);
            }
}

void tst_ViewActions::openingARowActsOnThatRow() {
    QFETCH(QString, node);
    QFETCH(QString, row);
    QFETCH(bool, filtered);
    QFETCH(int, trigger);
    QFETCH(QString, expected);

    VXG_EDITOR w;
    QVERIFY(w.documents().LoadFile(m_path));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QApplication::setActiveWindow(&w);
    const QList<QTreeWidgetItem*> nodes =
        w.sectionTree()->findItems(node, Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY2(!nodes.isEmpty(), qPrintable(node));
    w.sectionTree()->setCurrentItem(nodes.first());

    QTableView* list = w.listPane().acView();
    const QAbstractItemModel* model = ListFilterProxy::SourceModel(list);
    int target = -1;
    for (int r = 0; r < model->rowCount() && target < 0; ++r)
        for (int c = 0; c < 2 && target < 0; ++c)
            if (model->index(r, c).data().toString() == row)
                target = r;
    QVERIFY2(target > 0, "the row acted on must not be the model's first");
    if (filtered) {
        w.listPane().setFilterText(row);
        QVERIFY(list->model()->rowCount() < model->rowCount());
    }
    w.listPane().setCursorRow(target);
    QCOMPARE(w.listPane().cursorRow(), target);
    const QModelIndex shown = list->currentIndex();
    QVERIFY(shown.isValid());
    if (filtered)
        QVERIFY2(shown.row() != target, "the filter must move the row");
    const QPoint at = list->visualRect(shown).center();

    QString seen;
    AnswerNextModal(
        [&seen](QWidget* modal) {
            seen = modal->windowTitle();
            modal->close();
        },
        3000);
    switch (Trigger(trigger)) {
    case Trigger::DoubleClick:
        // A double click is a click and then a second press that the system reports as a double click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        break;
    case Trigger::Enter:
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        break;
    case Trigger::ModifyButton:
        QVERIFY(w.listPane().btModify()->isEnabled());
        w.listPane().btModify()->click();
        break;
    case Trigger::MenuModify: {
        // The menu is clicked as a user clicks it, from inside its own loop.
        bool clicked = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || clicked)
                return;
            clicked = true;
            for (QAction* action : menu->actions())
                if (action->text().remove(u'&') == QLatin1String("Modify")) {
                    QVERIFY(action->isEnabled());
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                    return;
                }
            menu->close();
        });
        poll.start(10);
        emit list->customContextMenuRequested(at);
        QVERIFY(clicked);
        break;
    }
    }
    // A text opens in place: the editor is a line edit on the list.
    const auto outcome = [&]() -> QString {
        if (!seen.isEmpty())
            return seen;
        for (QLineEdit* editor : list->viewport()->findChildren<QLineEdit*>())
            if (editor->isVisible()) {
                const QModelIndex editing = ListFilterProxy::ToSource(list->currentIndex());
                return QStringLiteral("edit ") + model->index(editing.row(), 0).data().toString();
            }
        if (w.sectionTree()->currentItem()->text(0) != node)
            return QStringLiteral("node ") + w.sectionTree()->currentItem()->text(0);
        QWidget* focus = QApplication::focusWidget();
        return QStringLiteral("nothing (focus on %1, %2 editors)")
            .arg(focus ? focus->metaObject()->className() : "none")
            .arg(list->viewport()->findChildren<QLineEdit*>().size());
    };
    QTRY_COMPARE_WITH_TIMEOUT(outcome(), expected, 2000);
    for (QLineEdit* editor : list->viewport()->findChildren<QLineEdit*>())
        if (editor->isVisible())
            QTest::keyClick(editor, Qt::Key_Escape);
    QVERIFY(!w.database().IsModified());
}

// A letter typed on a text's row starts editing that text with the letter,
// as in a spreadsheet, instead of jumping to a row that starts with it.
void tst_ViewActions::typingOnATextEditsIt() {
    VXG_EDITOR w;
    QVERIFY(w.documents().LoadFile(m_path));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QApplication::setActiveWindow(&w);
    w.tree().SelectElement("TEXT2000", 5);
    w.listPane().setFilterText(QStringLiteral("0005"));
    QTableView* list = w.listPane().acView();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Q);
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : list->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            editor = e;
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("q"));
    QTest::keyClicks(editor, QStringLiteral("uit"));
    QTest::keyClick(editor, Qt::Key_Return);
    const int section = w.database().FindSection("TEXT2000");
    // The delegate commits a Return on its next turn of the event loop.
    QTRY_COMPARE(TextRecord::TextToHost(w.database().GetElement(section, 5)), QStringLiteral("quit"));
    QCOMPARE(w.database().history()->count(), 1);
}

} // namespace tst_viewactions

VXG_TEST_MAIN(tst_viewactions::tst_ViewActions)
#include "tst_viewactions.moc"
