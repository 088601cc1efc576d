/*
 * Tests the thumbnail delegate's geometry and painting. ThumbnailRect is checked against a table
 * of picture and cell sizes, and PaintThumbnail and the delegate's paint are checked pixel by
 * pixel on a black canvas. TXURDisplay and GlyphCellDelegate are both shown to draw a checkerboard
 * under the transparent parts of a picture. Each painting test ends its painter before reading
 * pixels, so all drawing has reached the image.
 */
#include "TestRegistry.h"
#include "support/PixelHelpers.h"
#include "font/gui/GlyphCellDelegate.h"
#include "gui/TXURDisplay.h"
#include "gui/ZoomPictureView.h"

#include <QPainter>
#include <QStandardItemModel>
#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_txurdisplay {

namespace {

// Grey is the frame expected one pixel outside the picture; Base and Highlight are the palette
// colours the delegates paint as the cell's paper.
const QRgb Paper = qRgb(255, 255, 255);
const QRgb Grey = qRgb(128, 128, 128);
const QRgb Red = qRgb(255, 0, 0);
const QRgb Base = qRgb(250, 240, 200);
const QRgb Highlight = qRgb(0, 60, 200);

} // namespace

class TestTXURDisplay : public QObject {
    Q_OBJECT
  private slots:
    void geometry_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("cell");
        QTest::addColumn<QRect>("drawn");
        // A picture smaller than the cell keeps its size: (40-3)/2 = 18.5 puts its left and top at
        // 18.
        QTest::newRow("small picture unscaled and centred")
            << QSize(3, 3) << QRect(0, 0, 40, 40) << QRect(18, 18, 3, 3);
        // The expected rectangles imply a one-pixel margin, leaving 100x38; scale 100/400 = 0.25
        // gives 100x25, and the top (40-25)/2 = 7.5 rounds down to 7.
        QTest::newRow("wide picture shrunk")
            << QSize(400, 100) << QRect(0, 0, 102, 40) << QRect(1, 7, 100, 25);
        // The inner area is 38x38; scale 38/400 gives 9.5, so 9 wide and 38 high; the left is 10 +
        // (40-9)/2 = 25 and the top is 20 + 1 = 21.
        QTest::newRow("tall picture shrunk")
            << QSize(100, 400) << QRect(10, 20, 40, 40) << QRect(30 - 5, 21, 9, 38);
        QTest::newRow("cell offset") << QSize(2, 2) << QRect(100, 50, 10, 10) << QRect(104, 54, 2, 2);
        // Two pixels less the margin leave no room, so nothing is drawn and the result is an empty
        // QRect.
        QTest::newRow("cell too narrow") << QSize(3, 3) << QRect(0, 0, 2, 40) << QRect();
        QTest::newRow("cell too low") << QSize(3, 3) << QRect(0, 0, 40, 2) << QRect();
        QTest::newRow("no picture") << QSize(0, 0) << QRect(0, 0, 40, 40) << QRect();
    }
    void geometry() {
        QFETCH(QSize, picture);
        QFETCH(QRect, cell);
        QFETCH(QRect, drawn);
        QCOMPARE(TXURDisplay::ThumbnailRect(picture, cell), drawn);
    }

    void paintsFrameAndPicture() {
        QImage canvas = Solid(40, 40, qRgb(0, 0, 0));
        QPainter painter(&canvas);
        TXURDisplay::PaintThumbnail(painter, QRect(0, 0, 40, 40), Solid(3, 3, Red), QColor(Paper));
        painter.end();
        QCOMPARE(canvas.pixel(0, 0), Paper);
        // The frame lies one pixel outside the picture's pixels 18..20, at 17 and 21; pixel 22 is
        // beyond it and back on paper.
        QCOMPARE(canvas.pixel(17, 17), Grey);
        QCOMPARE(canvas.pixel(21, 19), Grey);
        QCOMPARE(canvas.pixel(18, 18), Red);
        QCOMPARE(canvas.pixel(20, 20), Red);
        QCOMPARE(canvas.pixel(22, 22), Paper);
    }

    // The list thumbnails and the glyph cells of a base font share the
    // checkerboard under the picture's own rectangle; the rest of the cell
    // keeps its paper, and a selected cell still shows its highlight.
    void transparencyShowsChecker_data() {
        QTest::addColumn<bool>("glyphCell");
        QTest::addColumn<bool>("selected");
        QTest::newRow("thumbnail") << false << false;
        QTest::newRow("thumbnail selected") << false << true;
        QTest::newRow("glyph") << true << false;
        QTest::newRow("glyph selected") << true << true;
    }
    void transparencyShowsChecker() {
        QFETCH(bool, glyphCell);
        QFETCH(bool, selected);
        // Left half opaque red, right half fully transparent.
        QImage picture = Solid(32, 16, 0);
        QPainter(&picture).fillRect(0, 0, 16, 16, QColor(Red));
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), picture, Qt::DecorationRole);
        TXURDisplay thumbnails;
        GlyphCellDelegate glyphs;
        // Scale 1 lets GlyphRect with scale 1 below give the rectangle the delegate painted.
        glyphs.setScale(1);
        // The cast gives both arms of the conditional one pointer type.
        QStyledItemDelegate* delegate = glyphCell ? static_cast<QStyledItemDelegate*>(&glyphs) : &thumbnails;
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 40, 40);
        option.palette.setColor(QPalette::Base, QColor(Base));
        option.palette.setColor(QPalette::Highlight, QColor(Highlight));
        if (selected)
            option.state |= QStyle::State_Selected;
        QImage canvas = Solid(40, 40, qRgb(0, 0, 0));
        QPainter painter(&canvas);
        delegate->paint(&painter, option, model.index(0, 0));
        painter.end();

        const QRect drawn = glyphCell ? GlyphCellDelegate::GlyphRect(picture.size(), option.rect, 1)
                                      : TXURDisplay::ThumbnailRect(picture.size(), option.rect);
        // 32x16 fits unscaled and centred at (40-32)/2 = 4 and (40-16)/2 = 12; both delegates must
        // agree on this.
        QCOMPARE(drawn, QRect(4, 12, 32, 16));
        // Squares of 8 from the picture's corner: columns 16-23 light, 24-31 dark.
        const QRgb light = canvas.pixel(drawn.left() + 17, drawn.top() + 1);
        const QRgb dark = canvas.pixel(drawn.left() + 25, drawn.top() + 1);
        QCOMPARE(canvas.pixel(drawn.left() + 25, drawn.top() + 9), light);
        QCOMPARE(canvas.pixel(drawn.left() + 17, drawn.top() + 9), dark);
        // (3,3) lies in the opaque left half, so the red covers the checker there.
        QCOMPARE(canvas.pixel(drawn.left() + 3, drawn.top() + 3), Red);
        const QRgb paper = selected ? Highlight : Base;
        QCOMPARE(canvas.pixel(1, 1), paper);
        QCOMPARE(canvas.pixel(38, 38), paper);
        // This point is three pixels above the picture but inside the cell; only the picture's own
        // rectangle gets the checker.
        QCOMPARE(canvas.pixel(20, drawn.top() - 3), paper);
        if (!selected) {
            QCOMPARE(light, ZoomPictureView::CheckerLight);
            QCOMPARE(dark, ZoomPictureView::CheckerDark);
            return;
        }
        // Tinted by the highlight, yet still two shades.
        QVERIFY(light != dark);
        QVERIFY(light != ZoomPictureView::CheckerLight && light != paper);
        QVERIFY(dark != ZoomPictureView::CheckerDark && dark != paper);
        // Highlight has more blue than red, so a tint taken from it keeps blue ahead of red in
        // both shades.
        QVERIFY(qBlue(light) > qRed(light) && qBlue(dark) > qRed(dark));
    }

    void delegatePaintsDecorationImage() {
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), Solid(3, 3, Red), Qt::DecorationRole);
        TXURDisplay display;
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 40, 40);
        option.palette.setColor(QPalette::Base, QColor(Paper));
        QImage canvas = Solid(40, 40, qRgb(0, 0, 0));
        QPainter painter(&canvas);
        display.paint(&painter, option, model.index(0, 0));
        painter.end();
        // The geometry matches the 3x3 case: the image from the decoration role lands at 18..20
        // inside its grey frame.
        QCOMPARE(canvas.pixel(19, 19), Red);
        QCOMPARE(canvas.pixel(17, 17), Grey);
        QCOMPARE(canvas.pixel(2, 2), Paper);
    }
};

} // namespace tst_txurdisplay

VXG_TEST_MAIN(tst_txurdisplay::TestTXURDisplay)
#include "tst_txurdisplay.moc"
