#include "TestRegistry.h"
#include "MessageBoxCloser.h"
#include "gui/BatchProgress.h"

#include <QApplication>
#include <QProgressDialog>
#include <QTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_BatchProgress {

namespace {
bool ProgressOnScreen() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QProgressDialog*>(w) && w->isVisible())
            return true;
    return false;
}
} // namespace

class tst_BatchProgress : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup() { m_window.reset(); }
    void questionTakesTheAnswerAlone_data();
    void questionTakesTheAnswerAlone();
    void shortBatchShowsOnlyWhenWorkTakesLong();
    void cancelStopsTheBatch();

  private:
    std::unique_ptr<QWidget> m_window;
};

void tst_BatchProgress::init() {
    m_window = std::make_unique<QWidget>();
    m_window->resize(400, 300);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_BatchProgress::questionTakesTheAnswerAlone_data() {
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<int>("done");
    QTest::newRow("Yes goes on") << QMessageBox::Yes << 5;
    QTest::newRow("No stops") << QMessageBox::No << 2;
}

// A batch that stops to ask: while the question is up it is the only window
// of the batch, and the test answers it like a user, through the box alone.
void tst_BatchProgress::questionTakesTheAnswerAlone() {
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(int, done);
    BatchProgress progress(m_window.get(), QStringLiteral("Import..."), 5);
    QList<bool> progressWithBox;
    bool boxTookInput = false;
    MessageBoxCloser closer({answer});
    closer.whileShown = [&] {
        progressWithBox.append(ProgressOnScreen());
        boxTookInput = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr;
    };
    bool shownWhileWorking = false;
    int item = 0;
    for (; item < 5; ++item) {
        QVERIFY(progress.Step(item, QStringLiteral("Importing: %1").arg(item)));
        shownWhileWorking = shownWhileWorking || (progress.dialog() && progress.dialog()->isVisible());
        if (item == 2 &&
            QMessageBox::question(m_window.get(), QStringLiteral("VXG_EDITOR"),
                                  QStringLiteral("File 2 is damaged. Go on ?")) != QMessageBox::Yes)
            break;
    }
    QCOMPARE(item == 5 ? 5 : item, done);
    QVERIFY(shownWhileWorking);
    QCOMPARE(closer.texts, QStringList({"File 2 is damaged. Go on ?"}));
    QCOMPARE(progressWithBox, QList<bool>({false}));
    QVERIFY(boxTookInput);
}

// A batch of one or two items shows nothing while it is quick, and never
// counts the time the user spends in a window it opened.
void tst_BatchProgress::shortBatchShowsOnlyWhenWorkTakesLong() {
    BatchProgress progress(m_window.get(), QStringLiteral("Import..."), 1);
    QVERIFY(progress.Step(0, QStringLiteral("Importing: a")));
    QVERIFY(!progress.dialog());
    MessageBoxCloser closer;
    closer.whileShown = [] { QTest::qWait(BatchProgress::ShowAfterMs + 200); };
    QMessageBox::information(m_window.get(), QStringLiteral("VXG_EDITOR"), QStringLiteral("Error loading a"));
    QVERIFY(progress.Step(0, QStringLiteral("Importing: a")));
    QVERIFY(!progress.dialog());
    QTest::qWait(BatchProgress::ShowAfterMs + 100);
    QVERIFY(progress.Step(0, QStringLiteral("Importing: a")));
    QVERIFY(progress.dialog() && progress.dialog()->isVisible());
}

void tst_BatchProgress::cancelStopsTheBatch() {
    BatchProgress progress(m_window.get(), QStringLiteral("Export..."), 4);
    QVERIFY(progress.Step(0, QStringLiteral("Exporting: a")));
    QVERIFY(progress.dialog());
    progress.dialog()->cancel();
    QVERIFY(!progress.Step(1, QStringLiteral("Exporting: b")));
    QVERIFY(progress.cancelled());
}

} // namespace tst_BatchProgress

VXG_TEST_MAIN(tst_BatchProgress::tst_BatchProgress)
#include "tst_BatchProgress.moc"
