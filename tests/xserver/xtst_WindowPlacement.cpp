#include "TestRegistry.h"
#include "TestSupport.h"
#include "app/gui/VXG_EDITOR.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QSettings>
#include <QTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace xtst_WindowPlacement {

// Where the window manager puts the restored window: the same place at every
// start, which only a real window manager with a title bar shows.
class tst_WindowPlacementUnderX : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs a real X server: run through tests/xserver/under_x.sh");
        QSettings().clear();
    }

    void restoredWindowStaysWhereItWas() {
        QRect first;
        for (int start = 0; start < 3; ++start) {
            VXG_EDITOR w;
            w.restoreSettings();
            w.show();
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w, 10000));
            QTest::qWait(300); // the frame is known once the window manager has placed the window
            if (start == 0) {
                // A place of the user's own, away from where a first start centres the window.
                w.move(w.frameGeometry().topLeft() - QPoint(30, 40));
                QTest::qWait(300);
                first = w.frameGeometry();
            } else {
                QCOMPARE(w.frameGeometry(), first);
            }
            // Closing saves the place, after "Exit VXG_EDITOR ?".
            TestSupport::AnswerNextModal(
                [](QWidget* box) { TestSupport::ClickMessageBox(box, QMessageBox::Ok); });
            QVERIFY(w.close());
            QTest::qWait(100);
        }
    }
};

} // namespace xtst_WindowPlacement

VXG_TEST_MAIN(xtst_WindowPlacement::tst_WindowPlacementUnderX)
#include "xtst_WindowPlacement.moc"
