/*
 * Tests PictureFit, which puts a picture on a canvas of a given size. FitToBox scales a picture
 * into a box over a background, PlaceImage copies it to an offset without blending, and FitImage
 * combines scaling chosen by a resize-method key with placement and a fill colour. A source with a
 * red left half and a blue right half shows which part of the picture lands where for each key.
 * Null sources, zero sizes and extreme zoom are checked for their results, and ResizeMethod's list
 * of offered methods is checked too.
 */
#include "TestRegistry.h"
#include "support/PixelHelpers.h"
#include "texture/PictureFit.h"

#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_picturefit {

namespace {

// Left half red, right half blue: tells which part of a zoomed source shows.
QImage Halves(int w, int h) {
    QImage image = Solid(w, h, qRgba(255, 0, 0, 255));
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x)
            image.setPixel(x, y, qRgba(0, 0, 255, 255));
    return image;
}

const QRgb Green = qRgba(0, 255, 0, 255);

} // namespace

class TestPictureFit : public QObject {
    Q_OBJECT
  private slots:
    void fitToBoxSize_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("result");
        // 200x100 scales by 50 / 200 = 0.25 to 50x25, and 10x40 scales up by 100 / 40 = 2.5 to
        // 25x100.
        QTest::newRow("wide into square") << QSize(200, 100) << QSize(50, 50) << QSize(50, 25);
        QTest::newRow("tall is enlarged") << QSize(10, 40) << QSize(100, 100) << QSize(25, 100);
        // A null source still yields an image: 20x20 for this 30x20 box.
        QTest::newRow("empty picture") << QSize(0, 0) << QSize(30, 20) << QSize(20, 20);
    }
    void fitToBoxSize() {
        QFETCH(QSize, picture);
        QFETCH(QSize, box);
        QFETCH(QSize, result);
        const QImage source = picture.isEmpty() ? QImage() : Solid(picture.width(), picture.height(), Green);
        QCOMPARE(PictureFit::FitToBox(source, box.width(), box.height(), Qt::white).size(), result);
    }

    void fitToBoxShowsBackgroundThroughTransparency() {
        // A fully transparent source shows the background as an opaque colour, while an invalid
        // QColor leaves it transparent.
        const QImage fitted = PictureFit::FitToBox(Solid(4, 4, 0), 8, 8, QColor(10, 20, 30));
        QCOMPARE(At(fitted, 3, 3), qRgba(10, 20, 30, 255));
        QCOMPARE(At(PictureFit::FitToBox(Solid(4, 4, 0), 8, 8, QColor()), 3, 3), 0u);
    }

    void placeImageCopiesWithoutBlending() {
        const QRgb halfRed = qRgba(128, 0, 0, 128);
        // The 2x2 source at (1, -1) covers only columns 1 and 2 of row 0. Its half-transparent red
        // is written as is, not composited over the green.
        const QImage canvas = PictureFit::PlaceImage(Solid(2, 2, halfRed), 4, 3, 1, -1, Green);
        QCOMPARE(canvas.size(), QSize(4, 3));
        QCOMPARE(At(canvas, 0, 0), Green);
        QCOMPARE(At(canvas, 1, 0), halfRed);
        QCOMPARE(At(canvas, 2, 0), halfRed);
        QCOMPARE(At(canvas, 1, 1), Green);
        QCOMPARE(At(canvas, 3, 0), Green);
    }

    void placeImageOfCanvasSizeNeverFills() {
        QImage source = Solid(3, 3, qRgba(0, 0, 0, 0));
        source.setPixel(1, 1, Green);
        // At the same size and at the origin, transparent source pixels stay transparent and the
        // red fill is never used.
        const QImage canvas = PictureFit::PlaceImage(source, 3, 3, 0, 0, qRgba(255, 0, 0, 255));
        QCOMPARE(canvas, source);
    }

    void placeImageOutsideCanvasIsAllFill() {
        // Offset (10, -10) misses the 3x3 canvas entirely, so every pixel is the fill value 0.
        const QImage canvas = PictureFit::PlaceImage(Solid(2, 2, Green), 3, 3, 10, -10, 0);
        QCOMPARE(canvas, Solid(3, 3, 0));
    }

    void fitImage_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QRect>("placed");  // where the scaled source lands, in canvas coordinates
        QTest::addColumn<QRgb>("leftTop");  // canvas pixel (0, 0)
        QTest::addColumn<QRgb>("rightTop"); // canvas pixel (45, 20)
        const QRgb red = qRgba(255, 0, 0, 255), blue = qRgba(0, 0, 255, 255);
        // The unscaled 100x50 source centred on 64x64 sits at ((64 - 100) / 2, (64 - 50) / 2) =
        // (-18, 7). Canvas point (45, 20) is source x 63, in the blue half, and (0, 0) lies above
        // the picture.
        QTest::newRow("0 centre unscaled") << 0 << QRect(-18, 7, 100, 50) << Green << blue;
        QTest::newRow("4 left-top unscaled") << 4 << QRect(0, 0, 100, 50) << red << red;
        // Fit scales by 64 / 100 to 64x32 and centres it at y = (64 - 32) / 2 = 16.
        QTest::newRow("1 fit centred") << 1 << QRect(0, 16, 64, 32) << Green << blue;
        QTest::newRow("5 fit left-top") << 5 << QRect(0, 0, 64, 32) << red << blue;
        // Zoom scales by 64 / 50 to 128x64 and centres it at x = -32. Canvas x 0 is scaled x 32,
        // which is red, and canvas x 45 is scaled x 77, which is blue.
        QTest::newRow("2 zoom centred") << 2 << QRect(-32, 0, 128, 64) << red << blue;
        QTest::newRow("6 zoom left-top shows left half") << 6 << QRect(0, 0, 128, 64) << red << red;
        // Stretch ignores the aspect ratio and fills the whole canvas.
        QTest::newRow("3 stretch") << 3 << QRect(0, 0, 64, 64) << red << blue;
    }
    void fitImage() {
        QFETCH(int, key);
        QFETCH(QRect, placed);
        QFETCH(QRgb, leftTop);
        QFETCH(QRgb, rightTop);
        const QImage out = PictureFit::FitImage(Halves(100, 50), 64, 64, key, Qt::green);
        QCOMPARE(out.size(), QSize(64, 64));
        QCOMPARE(out.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(At(out, 0, 0), leftTop);
        QCOMPARE(At(out, 45, 20), rightTop);
        // Pixels just outside the placed rectangle show the fill, just inside the picture.
        const QRect inside = placed.intersected(QRect(0, 0, 64, 64));
        // The first pixel inside the placed area must be opaque picture, not fill. The checks past
        // its bottom and right edges are skipped where the area reaches the canvas edge.
        QVERIFY(qAlpha(At(out, inside.left(), inside.top())) == 255 &&
                At(out, inside.left(), inside.top()) != Green);
        if (inside.bottom() < 63)
            QCOMPARE(At(out, inside.left(), inside.bottom() + 1), Green);
        if (inside.right() < 63)
            QCOMPARE(At(out, inside.right() + 1, inside.top()), Green);
    }

    void fitImageFillColour_data() {
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QRgb>("pixel");
        QTest::newRow("no fill is transparent") << QColor() << qRgba(0, 0, 0, 0);
        // The fill is made opaque, so its alpha of 40 is dropped.
        QTest::newRow("colour is opaque") << QColor(1, 2, 3, 40) << qRgba(1, 2, 3, 255);
    }
    void fitImageFillColour() {
        QFETCH(QColor, fill);
        QFETCH(QRgb, pixel);
        // Key 0 centres the 10x10 source on the 20x10 canvas at x = 5, so x 0 is fill and x 10 is
        // picture.
        const QImage out = PictureFit::FitImage(Solid(10, 10, Green), 20, 10, 0, fill);
        QCOMPARE(At(out, 0, 5), pixel);
        QCOMPARE(At(out, 10, 5), Green);
    }

    void extremeZoomDoesNotBuildHugePicture() {
        // Cover of a 1x4000 strip into 4000x4000 would be a 4000x16000000 intermediate.
        const QImage out = PictureFit::FitImage(Solid(1, 4000, Green), 4000, 4000, 2, QColor());
        QCOMPARE(out.size(), QSize(4000, 4000));
        QCOMPARE(At(out, 2000, 2000), Green);
    }

    void degenerateSizes() {
        QCOMPARE(PictureFit::FitImage(QImage(), 8, 8, 1, Qt::green).size(), QSize(8, 8));
        // The 1000x1 strip scales by 8 / 1000 to a height of 0.008 lines, and the centre pixel
        // shows the red fill.
        QCOMPARE(At(PictureFit::FitImage(Solid(1000, 1, Green), 8, 8, 1, Qt::red), 4, 4),
                 qRgba(255, 0, 0, 255));
        // A canvas of zero width gives a null image.
        QVERIFY(PictureFit::FitImage(Solid(4, 4, Green), 0, 8, 1, Qt::green).isNull());
    }

    void methodsOffered() {
        const auto methods = ResizeMethod::All();
        // Seven methods are offered. List position and key differ, since the last entry has key 3,
        // and key 7 is refused.
        QCOMPARE(methods.size(), 7);
        QCOMPARE(methods[0].text, QStringLiteral("Center without resize"));
        QCOMPARE(methods[6].key, 3);
        QVERIFY(!ResizeMethod::IsValidKey(7));
    }
};

} // namespace tst_picturefit

VXG_TEST_GUILESS_MAIN(tst_picturefit::TestPictureFit)
#include "tst_picturefit.moc"
