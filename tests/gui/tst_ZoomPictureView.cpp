/*
 * Drives ZoomPictureView through its zoom steps, keyboard and wheel shortcuts, enlarged rendering
 * and transparency display. init gives each test a fresh 200 x 200 view that is shown and exposed
 * before use, and cleanup destroys it. Each test paints through rendered() and reads the returned
 * image back. TwoPixels supplies a 2 x 1 picture of one opaque red and one opaque blue pixel,
 * which gives a seam between two texels that is easy to find.
 */
#include "TestRegistry.h"
#include "gui/ZoomPictureView.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_ZoomPictureView {

namespace {
QImage TwoPixels() {
    QImage picture(2, 1, QImage::Format_ARGB32_Premultiplied);
    picture.setPixel(0, 0, qRgba(255, 0, 0, 255));
    picture.setPixel(1, 0, qRgba(0, 0, 255, 255));
    return picture;
}
} // namespace

class tst_ZoomPictureView : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup() { m_view.reset(); }
    void stepsAndKeys();
    void ctrlWheelZoomsPlainWheelDoesNot();
    void enlargedPixelsStaySharp();
    void transparencyShowsCheckerOrBackground_data();
    void transparencyShowsCheckerOrBackground();

  private:
    std::unique_ptr<ZoomPictureView> m_view;
};

void tst_ZoomPictureView::init() {
    m_view = std::make_unique<ZoomPictureView>();
    m_view->resize(200, 200);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void tst_ZoomPictureView::stepsAndKeys() {
    m_view->setPicture(TwoPixels());
    QVERIFY(m_view->fitting());
    m_view->actualSize();
    // Zoom moves in steps of 1.5. From 1.0, one step in gives 1.5, and two steps out give 1.5 /
    // 1.5 / 1.5 = 2/3. Ctrl++ from 2/3 then returns to 1.0.
    QCOMPARE(m_view->zoom(), 1.0);
    m_view->zoomIn();
    QCOMPARE(m_view->zoom(), 1.5);
    m_view->zoomOut();
    m_view->zoomOut();
    QCOMPARE(m_view->zoom(), 2.0 / 3);
    // Key clicks reach the view only when its window is active and the view has the focus.
    m_view->activateWindow();
    m_view->setFocus();
    QTest::keyClick(m_view.get(), Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(m_view->zoom(), 1.0);
    QTest::keyClick(m_view.get(), Qt::Key_0, Qt::ControlModifier);
    QVERIFY(m_view->fitting());
    // A zoom beyond the maximum is clamped to MaxZoom instead of being refused.
    m_view->setZoom(1000);
    QCOMPARE(m_view->zoom(), ZoomPictureView::MaxZoom);
}

void tst_ZoomPictureView::ctrlWheelZoomsPlainWheelDoesNot() {
    m_view->setPicture(TwoPixels());
    m_view->actualSize();
    const QPointF at(100, 100);
    // Both events carry one wheel notch (120 eighths of a degree) at the viewport centre. Only the
    // one with Ctrl may zoom, and it zooms by a single 1.5 step.
    QWheelEvent plain(at, m_view->mapToGlobal(at.toPoint()), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_view->viewport(), &plain);
    QCOMPARE(m_view->zoom(), 1.0);
    QWheelEvent zoom(at, m_view->mapToGlobal(at.toPoint()), {}, {0, 120}, Qt::NoButton, Qt::ControlModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_view->viewport(), &zoom);
    QCOMPARE(m_view->zoom(), 1.5);
}

// Above 100 % each texel is a square of one colour, with no blend at the seam.
void tst_ZoomPictureView::enlargedPixelsStaySharp() {
    m_view->setPicture(TwoPixels());
    // At 16 x, each texel covers 16 screen pixels. The pixels from the seam minus 16 to the seam
    // minus 1 are therefore pure red, and the seam pixel is pure blue.
    m_view->setZoom(16);
    const QImage shown = m_view->rendered();
    const int y = shown.height() / 2;
    int seam = -1;
    // The seam is the last x where a pixel with full red differs from the pixel after it.
    for (int x = 1; x < shown.width(); ++x)
        if (shown.pixel(x, y) != shown.pixel(x - 1, y) && qRed(shown.pixel(x - 1, y)) == 255)
            seam = x;
    QVERIFY(seam > 0);
    QCOMPARE(QColor(shown.pixel(seam - 1, y)), QColor(255, 0, 0));
    QCOMPARE(QColor(shown.pixel(seam, y)), QColor(0, 0, 255));
    QCOMPARE(QColor(shown.pixel(seam - 16, y)), QColor(255, 0, 0));
}

void tst_ZoomPictureView::transparencyShowsCheckerOrBackground_data() {
    QTest::addColumn<bool>("checker");
    QTest::newRow("checkerboard") << true;
    QTest::newRow("background colour") << false;
}

void tst_ZoomPictureView::transparencyShowsCheckerOrBackground() {
    QFETCH(bool, checker);
    // A fully transparent 40 x 40 picture at 100 % leaves the 32 pixels around the centre row to
    // the checkerboard or the background.
    QImage clear(40, 40, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    m_view->setPicture(clear);
    m_view->setBackground(QColor(0, 0, 255));
    m_view->setChecker(checker);
    m_view->actualSize();
    const QImage shown = m_view->rendered();
    const QPoint centre = shown.rect().center();
    QSet<QRgb> inside;
    for (int dx = -16; dx < 16; ++dx)
        inside.insert(shown.pixel(centre.x() + dx, centre.y()));
    if (checker) {
        // The checkerboard shows exactly two colours, and neither is the background blue.
        QCOMPARE(inside.size(), 2);
        QVERIFY(!inside.contains(qRgb(0, 0, 255)));
    } else {
        QCOMPARE(inside, QSet<QRgb>({qRgb(0, 0, 255)}));
    }
    // Around the picture: the background colour either way.
    QCOMPARE(QColor(shown.pixel(2, 2)), QColor(0, 0, 255));
}

} // namespace tst_ZoomPictureView

VXG_TEST_MAIN(tst_ZoomPictureView::tst_ZoomPictureView)
#include "tst_ZoomPictureView.moc"
