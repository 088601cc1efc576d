/*
 * Checks that message boxes are at least as wide as their titles need, once
 * MessageBoxWidth::Install has run in initTestCase. It covers boxes built and shown directly,
 * boxes from the static helpers, and a short title that must not widen the box. NeededFor computes
 * the expected width from the bold application font. For a static box, MessageBoxCloser runs a
 * callback while the box is the active modal widget, so its width is read before the closer
 * answers it.
 */
#include "TestRegistry.h"
#include "MessageBoxCloser.h"
#include "gui/MessageBoxWidth.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_MessageBoxWidth {

// Message boxes are wide enough for their titles: a title bar in a bold
// font, with at least an icon and a close button beside the text.
class tst_MessageBoxWidth : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { MessageBoxWidth::Install(); }
    void boxIsWideEnoughForItsTitle_data();
    void boxIsWideEnoughForItsTitle();
    void staticBoxesToo();
    void shortTitleKeepsTheBoxSmall();

  private:
    // The title's advance plus two line heights leaves room for the icon and the close button. The
    // result is capped at the screen's available width less 40. For example, a 400-pixel title in
    // a 16-pixel-high font needs 432.
    static int NeededFor(const QString& title) {
        QFont bold = QApplication::font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        return std::min(metrics.horizontalAdvance(title) + 2 * metrics.height(),
                        QApplication::primaryScreen()->availableGeometry().width() - 40);
    }
};

void tst_MessageBoxWidth::boxIsWideEnoughForItsTitle_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("long title, one word")
        << QStringLiteral("Select folder to import the textures of TXUR2000 from") << QStringLiteral("Done.");
    QTest::newRow("long title, two lines")
        << QStringLiteral("Import TXUR0001 into the database and update its images")
        << QStringLiteral("Import Done.\n2 of 3 textures imported.");
    // 400 'W's outrun any screen, so the cap in NeededFor sets the expected width, and the box
    // itself must still fit the available width.
    QTest::newRow("title wider than the screen") << QString(400, u'W') << QStringLiteral("Done.");
}

void tst_MessageBoxWidth::boxIsWideEnoughForItsTitle() {
    QFETCH(QString, title);
    QFETCH(QString, text);
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QVERIFY2(box.width() >= NeededFor(title),
             qPrintable(QStringLiteral("%1 < %2").arg(box.width()).arg(NeededFor(title))));
    QVERIFY(box.width() <= box.screen()->availableGeometry().width());
}

void tst_MessageBoxWidth::staticBoxesToo() {
    const QString title = QStringLiteral("Confirm delete of texture TXUR0FA2 from the database");
    MessageBoxCloser closer;
    int width = 0;
    // The static call blocks until the box is answered, so the width is taken from the active
    // modal widget while it is up.
    closer.whileShown = [&width] { width = QApplication::activeModalWidget()->width(); };
    QMessageBox::information(nullptr, title, QStringLiteral("OK ?"));
    QVERIFY(width >= NeededFor(title));
}

void tst_MessageBoxWidth::shortTitleKeepsTheBoxSmall() {
    const QString text = QStringLiteral("Export Done.");
    QMessageBox plain(QMessageBox::Information, QStringLiteral("VXG"), text, QMessageBox::Ok);
    QMessageBox titled(QMessageBox::Information,
                       QStringLiteral("A title much longer than the text it stands over"), text,
                       QMessageBox::Ok);
    plain.show();
    titled.show();
    QVERIFY(QTest::qWaitForWindowExposed(&titled));
    // Both boxes have the same text, so the width difference comes from the title alone. The plain
    // box must also stay narrower than what the long title needs.
    QVERIFY(plain.width() < titled.width());
    QVERIFY(plain.width() < NeededFor(titled.windowTitle()));
}

} // namespace tst_MessageBoxWidth

VXG_TEST_MAIN(tst_MessageBoxWidth::tst_MessageBoxWidth)
#include "tst_MessageBoxWidth.moc"
