#include "TestRegistry.h"
#include "TestSupport.h"
#include "app/gui/ListPane.h"
#include "app/gui/SectionTree.h"
#include "app/gui/DocumentManager.h"
#include "app/gui/VXG_EDITOR.h"
#include "gui/ListFilterProxy.h"
#include "sample/SampleDatabase.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QProcess>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

// Each test file has a namespace of its own: they compile together in groups.
namespace xtst_IntegerDialog {

using namespace TestSupport;

namespace {

// Plays a user at the integer dialog with real X input (xdotool): a double
// click on the field's row, the number typed key by key, Return for OK;
// then Return on a refusal box and a click on Cancel to leave the dialog. It runs on a
// timer, since the dialog and the box each hold their own event loop.
class XUser : public QObject {
  public:
    XUser(QPoint cell, QString keys) : m_cell(cell), m_keys(std::move(keys)) {
        connect(&m_tick, &QTimer::timeout, this, &XUser::step);
        m_tick.start(20);
    }

    bool done = false;
    QString shownWhenOk; // the dialog's text as Return was pressed
    QString refusal;     // the text of the box that refused the number, if any
    QString failure;     // what went wrong in the driving itself

  private:
    enum class Stage { Open, Type, Confirm, Refused, Leave, Closing };

    void xdotool(const QStringList& args) {
        m_process.start(QStringLiteral("xdotool"), args);
        if (!m_process.waitForStarted(5000))
            failure = QStringLiteral("xdotool did not start");
    }
    bool idle() const { return m_process.state() == QProcess::NotRunning; }

    void step() {
        if (done || !idle())
            return;
        if (++m_ticks > 1000 || !failure.isEmpty()) { // 20 s: close whatever is open so the test can report
            if (failure.isEmpty())
                failure = QStringLiteral("stuck at stage %1").arg(int(m_stage));
            while (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
            finish();
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        auto* box = qobject_cast<QMessageBox*>(modal);
        auto* dialog = box ? nullptr : qobject_cast<QDialog*>(modal);
        switch (m_stage) {
        case Stage::Open:
            xdotool({"mousemove", "--sync", QString::number(m_cell.x()), QString::number(m_cell.y()), "click",
                     "--repeat", "2", "--delay", "80", "1"});
            m_stage = Stage::Type;
            break;
        case Stage::Type:
            // Keys go where X has its focus: wait until the dialog holds it.
            if (dialog && dialog->isActiveWindow() && QApplication::focusWidget() &&
                QApplication::focusWidget()->window() == dialog) {
                xdotool({"type", "--delay", "60", "--", m_keys});
                m_stage = Stage::Confirm;
            }
            break;
        case Stage::Confirm:
            if (dialog) {
                shownWhenOk = dialog->findChild<QSpinBox*>(QStringLiteral("eiVal"))->text();
                xdotool({"key", "Return"});
                m_stage = Stage::Refused;
            }
            break;
        case Stage::Refused:
            if (box && box->isActiveWindow()) {
                refusal = box->text();
                xdotool({"key", "Return"});
                m_stage = Stage::Leave;
            } else if (!modal) {
                finish(); // the dialog took the number and closed
            }
            break;
        case Stage::Leave:
            // A click on Cancel, which needs no keyboard focus: where the
            // window manager puts the focus after the box is its own affair.
            if (dialog) {
                auto* cancel = dialog->findChild<QWidget*>(QStringLiteral("btCancel"));
                const QPoint at = cancel->mapToGlobal(cancel->rect().center());
                xdotool(
                    {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "1"});
                m_stage = Stage::Closing;
            }
            break;
        case Stage::Closing:
            if (!modal)
                finish();
            break;
        }
    }

    void finish() {
        m_tick.stop();
        done = true;
    }

    QPoint m_cell;
    QString m_keys;
    Stage m_stage = Stage::Open;
    int m_ticks = 0;
    QProcess m_process;
    QTimer m_tick;
};

} // namespace

// The integer dialog driven as a user drives it on a desktop: what is typed
// is stored as typed, or refused with the field's range, never cut to fewer
// digits or to the field's low bytes.
class tst_IntegerDialogUnderX : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void typedNumberIsStoredOrRefused_data();
    void typedNumberIsStoredOrRefused();

  private:
    QTemporaryDir m_dir;
    QString m_path;
};

void tst_IntegerDialogUnderX::initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a real X server: run through tests/xserver/under_x.sh");
    m_path = m_dir.filePath("sample.vxg");
    QVERIFY(WriteFile(m_path, SampleDatabase::Build(false)));
}

void tst_IntegerDialogUnderX::typedNumberIsStoredOrRefused_data() {
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("refusal"); // empty: the number is stored
    QTest::addColumn<QString>("shown");   // the field's cell afterwards, when stored
    QTest::newRow("2 bytes, 99999") << "ACLK_0000"
                                    << "X"
                                    << "99999"
                                    << "99999 does not fit field X, which holds -32768 to 65535."
                                    << "";
    QTest::newRow("2 bytes, 70000") << "ACLK_0000"
                                    << "X"
                                    << "70000"
                                    << "70000 does not fit field X, which holds -32768 to 65535."
                                    << "";
    QTest::newRow("1 byte, 300") << "CRZO_0000"
                                 << "BgPresence"
                                 << "300"
                                 << "300 does not fit field BgPresence, which holds -128 to 255."
                                 << "";
    QTest::newRow("1 byte hex, 1FF")
        << "CBTN_0000"
        << "Style"
        << "1FF"
        << "0x1FF does not fit field Style, which holds 0x00 to 0xFF (hexadecimal)."
        << "";
    QTest::newRow("2 bytes, 12345") << "ACLK_0000"
                                    << "X"
                                    << "12345"
                                    << ""
                                    << "12345";
    QTest::newRow("2 bytes, -300") << "ACLK_0000"
                                   << "X"
                                   << "-300"
                                   << ""
                                   << "65236";
    QTest::newRow("1 byte hex, 7E") << "CBTN_0000"
                                    << "Style"
                                    << "7E"
                                    << ""
                                    << "7E";
}

void tst_IntegerDialogUnderX::typedNumberIsStoredOrRefused() {
    QFETCH(QString, element);
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(QString, refusal);
    QFETCH(QString, shown);

    VXG_EDITOR w;
    QVERIFY(w.documents().LoadFile(m_path));
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w, 10000));
    const QList<QTreeWidgetItem*> nodes =
        w.sectionTree()->findItems(element, Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY(!nodes.isEmpty());
    w.sectionTree()->setCurrentItem(nodes.first());
    const int section = w.tree().SelectedSection();
    const int slot = w.tree().SelectedElement();
    const QByteArray before = w.database().GetElement(section, slot);

    QStandardItemModel* model = w.listPane().viewModel();
    int row = -1;
    for (int r = 0; r < model->rowCount() && row < 0; ++r)
        if (model->item(r, 1) && model->item(r, 1)->text() == field)
            row = r;
    QVERIFY2(row >= 0, qPrintable(field));
    QTableView* list = w.listPane().acView();
    const QModelIndex cell = ListFilterProxy::FromSource(list, model->index(row, 2));
    list->scrollTo(cell);
    QTest::qWait(200); // let the window manager settle the window where Qt thinks it is
    const QPoint at = list->viewport()->mapToGlobal(list->visualRect(cell).center());

    XUser user(at, keys);
    QTRY_VERIFY_WITH_TIMEOUT(user.done, 40000);
    QVERIFY2(user.failure.isEmpty(), qPrintable(user.failure));
    QVERIFY2(user.shownWhenOk.endsWith(keys, Qt::CaseInsensitive), qPrintable(user.shownWhenOk));
    QCOMPARE(user.refusal, refusal);
    if (!refusal.isEmpty()) {
        QCOMPARE(w.database().GetElement(section, slot), before);
        QVERIFY(!w.database().IsModified());
    } else {
        QVERIFY(w.database().IsModified());
        QCOMPARE(model->item(row, 2)->text(), shown);
    }
}

} // namespace xtst_IntegerDialog

VXG_TEST_MAIN(xtst_IntegerDialog::tst_IntegerDialogUnderX)
#include "xtst_IntegerDialog.moc"
