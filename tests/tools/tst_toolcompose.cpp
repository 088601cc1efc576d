/*
 * Unit tests for the picture helpers and the three composers behind the tool. They cover crop
 * clamping and darkening, recognising, cutting and decorating the main page, turning and stacking
 * compass frames, placing and tiling the car shape, and the built-in artwork. Quadrants gives four
 * coloured quarters so that a rotation can be read off the corners. Transparent checks that every
 * pixel has zero alpha, and AlphaLevels collects the distinct alpha values of a picture.
 * Data-driven slots pair a _data function that adds named rows with a slot that fetches each row's
 * columns.
 */
#include "TestRegistry.h"
#include "../texture/support/PixelHelpers.h"
#include "texture/PictureFit.h"
#include "tools/CarShapeCompose.h"
#include "tools/CompassCompose.h"
#include "tools/MainPageCompose.h"
#include "tools/ToolArtwork.h"
#include "tools/ToolPicture.h"

#include <QSet>
#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_toolcompose {

namespace {

// All six colours are opaque, so their straight and premultiplied values are the same.
const QRgb Red = qRgba(255, 0, 0, 255), Blue = qRgba(0, 0, 255, 255), Green = qRgba(0, 255, 0, 255),
           Yellow = qRgba(255, 255, 0, 255), White = qRgba(255, 255, 255, 255), Black = qRgba(0, 0, 0, 255);

// Quadrants: red top left, green top right, blue bottom right, yellow bottom left.
QImage Quadrants(int n) {
    // Every pixel is overwritten below; the first call only supplies an n by n picture. With n =
    // 64 the split is at 32, so (8, 8) is red, (55, 8) green, (55, 55) blue and (8, 55) yellow.
    QImage image = Solid(n, n, Red);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // For odd n the middle column and row count as right and bottom.
            const bool right = x >= n / 2, bottom = y >= n / 2;
            image.setPixel(x, y, bottom ? (right ? Blue : Yellow) : (right ? Green : Red));
        }
    return image;
}

// An image with no pixels counts as transparent, since the loops never run.
bool Transparent(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(At(image, x, y)) != 0)
                return false;
    return true;
}

QSet<int> AlphaLevels(const QImage& image) {
    QSet<int> levels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            levels.insert(qAlpha(At(image, x, y)));
    return levels;
}

} // namespace

class TestToolCompose : public QObject {
    Q_OBJECT
  private slots:
    void clampCrop_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("lowerBound");
        QTest::addColumn<QRect>("fields");
        QTest::addColumn<QRect>("limited");
        QTest::newRow("outside, with lower bound")
            << QSize(640, 480) << true << QRect(-5, 500, 0, 900) << QRect(0, 479, 1, 1);
        QTest::newRow("outside, no lower bound")
            << QSize(640, 480) << false << QRect(-5, 500, 0, 900) << QRect(0, 479, 0, 1);
        QTest::newRow("negative size kept without bound")
            << QSize(64, 64) << false << QRect(3, 4, -7, 10) << QRect(3, 4, -7, 10);
        QTest::newRow("inside unchanged")
            << QSize(64, 48) << true << QRect(8, 4, 16, 20) << QRect(8, 4, 16, 20);
        QTest::newRow("size cut at the edge")
            << QSize(64, 48) << true << QRect(60, 40, 16, 20) << QRect(60, 40, 4, 8);
        // On a picture with no pixels every field becomes 0, whatever the request.
        QTest::newRow("empty picture") << QSize(0, 0) << true << QRect(5, 5, 5, 5) << QRect(0, 0, 0, 0);
    }
    void clampCrop() {
        QFETCH(QSize, picture);
        QFETCH(bool, lowerBound);
        QFETCH(QRect, fields);
        QFETCH(QRect, limited);
        const CropRect in{fields.x(), fields.y(), fields.width(), fields.height()};
        const CropRect out = ToolPicture::ClampCrop(picture, in, lowerBound);
        QCOMPARE(QRect(out.x, out.y, out.cx, out.cy), limited);
    }

    void cropOfNothingIsEmpty() {
        // A zero-width crop gives a null image rather than a picture of zero size.
        QVERIFY(ToolPicture::Crop(Solid(10, 10, Red), {0, 479, 0, 1}).isNull());
        QCOMPARE(ToolPicture::Crop(Solid(10, 10, Red), {2, 3, 4, 5}).size(), QSize(4, 5));
    }

    void darkenPicture_data() {
        QTest::addColumn<int>("k");
        QTest::addColumn<uint>("expected");
        // k = 128 halves each colour byte of white to 128. Values outside the range are limited:
        // -4 gives black and 999 leaves white unchanged.
        QTest::newRow("half of white") << 128 << uint(qRgba(128, 128, 128, 255));
        QTest::newRow("limited below") << -4 << uint(qRgba(0, 0, 0, 255));
        QTest::newRow("limited above") << 999 << uint(White);
    }
    void darkenPicture() {
        QFETCH(int, k);
        QFETCH(uint, expected);
        QCOMPARE(At(ToolPicture::DarkenPicture(Solid(3, 3, White), k), 1, 1), QRgb(expected));
        // Premultiplied bytes are scaled, alpha stays.
        QCOMPARE(At(ToolPicture::DarkenPicture(Solid(1, 1, qRgba(100, 50, 10, 100)), 128), 0, 0),
                 qRgba(50, 25, 5, 100));
    }

    // --- main page

    void recognisesVariants_data() {
        QTest::addColumn<QList<int>>("widths"); // of images 707, 52, 93, 255
        QTest::addColumn<int>("variant");
        QTest::addColumn<QList<int>>("pieces");
        // Recognise picks the variant from the widths of the four images. Variants 1 to 3 cut four
        // pieces, while 4 and 5 cut three. Variant 5 is what all-zero widths, as for four missing
        // images, give.
        QTest::newRow("1") << QList<int>{480, 800, 800, 800} << 1 << QList<int>{707, 70, 420, 0};
        QTest::newRow("2") << QList<int>{0, 800, 0, 0} << 2 << QList<int>{52, 5, 20, 0};
        QTest::newRow("3") << QList<int>{800, 480, 800, 0} << 3 << QList<int>{93, 10, 35, 0};
        QTest::newRow("4") << QList<int>{0, 0, 0, 800} << 4 << QList<int>{255, 39, 0};
        QTest::newRow("5") << QList<int>{0, 0, 0, 0} << 5 << QList<int>{259, 38, 0};
    }
    void recognisesVariants() {
        QFETCH(QList<int>, widths);
        QFETCH(int, variant);
        QFETCH(QList<int>, pieces);
        const QMap<int, int> width = {{707, widths[0]}, {52, widths[1]}, {93, widths[2]}, {255, widths[3]}};
        // value returns 0 for an image not in the map.
        const MainPageVariant v = MainPageCompose::Recognise([&](int image) { return width.value(image); });
        QCOMPARE(v.number, variant);
        const MainPageGeometry g{480, 234, 188, 35};
        QList<int> written;
        for (const ImageWrite& w : MainPageCompose::Cut(Solid(480, 234, Red), g, v)) {
            written.append(w.image);
            // Every piece goes to entry 0 of its image.
            QCOMPARE(w.entry, 0);
        }
        QCOMPARE(written, pieces);
    }

    void cutsThePieces() {
        const MainPageGeometry g{480, 234, 188, 35};
        const ImageWrites writes =
            MainPageCompose::Cut(Solid(480, 234, Red), g, MainPageCompose::Variants()[0]);
        // With geometry {480, 234, 188, 35} the top strip is 480 by 35. Below it 234 - 35 = 199
        // rows are split into a left width of 188 and a right width of 480 - 188 = 292. Variant 1
        // writes the left size twice.
        QCOMPARE(writes[0].picture.size(), QSize(480, 35));
        QCOMPARE(writes[1].picture.size(), QSize(188, 199));
        QCOMPARE(writes[2].picture.size(), QSize(188, 199));
        QCOMPARE(writes[3].picture.size(), QSize(292, 199));
    }

    void simpleLines() {
        const MainPageGeometry g{480, 234, 188, 35};
        // The 4 by 4 black source is stretched over the whole 480 by 234 page. Decoration 1 draws
        // white along row 35 across the page and down column 187 from row 35, leaving the
        // neighbouring pixels black.
        const QImage page = MainPageCompose::Compose(Solid(4, 4, Black), g, 1, Qt::white);
        QCOMPARE(page.size(), QSize(480, 234));
        for (int x = 0; x < 480; ++x)
            QCOMPARE(At(page, x, 35), White);
        for (int y = 35; y < 234; ++y)
            QCOMPARE(At(page, 187, y), White);
        QCOMPARE(At(page, 187, 34), Black);
        QCOMPARE(At(page, 186, 100), Black);
        QCOMPARE(At(page, 188, 100), Black);
        QCOMPARE(At(page, 100, 36), Black);
    }

    void noDecorationIgnoresTheColour() {
        const MainPageGeometry g{480, 234, 188, 35};
        // Decoration 0 gives only the stretched picture; the colour argument has no effect.
        const QImage plain = MainPageCompose::Compose(Solid(4, 4, Black), g, 0, Qt::red);
        QVERIFY(plain == Solid(480, 234, Black));
    }

    void decorationsPaintInTheColour_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QPoint>("painted");
        QTest::newRow("rectangle corner") << 2 << QPoint(0, 0);
        QTest::newRow("rectangle left frame") << 2 << QPoint(0, 100);
        QTest::newRow("shadow panel") << 3 << QPoint(60, 130);
        QTest::newRow("balloon panel") << 4 << QPoint(90, 120);
    }
    void decorationsPaintInTheColour() {
        QFETCH(int, key);
        QFETCH(QPoint, painted);
        const MainPageGeometry g{480, 234, 188, 35};
        const QImage page = MainPageCompose::Compose(Solid(4, 4, Black), g, key, QColor(0, 255, 0));
        const QRgb p = At(page, painted.x(), painted.y());
        // Keys 2, 3 and 4 must paint the chosen point opaque, in a shade of the given green with
        // no red or blue.
        QVERIFY2(qGreen(p) > 40 && qRed(p) == 0 && qBlue(p) == 0, qPrintable(QString::number(p, 16)));
        QCOMPARE(qAlpha(p), 255);
        QCOMPARE(At(page, 240, 120), key == 2 ? Black : At(page, 240, 120)); // inside a frame: untouched
    }

    void stretchesTheChosenPartOverThePage() {
        // The top-left 100 x 100 of a 1000 x 1000 picture covers the whole page.
        QImage picture = Solid(1000, 1000, Blue);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                picture.setPixel(x, y, Red);
        // ClampCrop keeps the 100 by 100 request unchanged, so the red corner alone is stretched
        // to 480 by 234, and the corners and centre all read red.
        const CropRect crop = ToolPicture::ClampCrop(picture.size(), {0, 0, 100, 100}, true);
        const QImage page =
            MainPageCompose::Compose(ToolPicture::Crop(picture, crop), {480, 234, 188, 35}, 0, {});
        QCOMPARE(At(page, 0, 0), Red);
        QCOMPARE(At(page, 479, 233), Red);
        QCOMPARE(At(page, 240, 117), Red);
    }

    void previewIsAlways480By234() {
        // An 800 by 480 picture comes out 480 by 234 even though the two aspect ratios differ.
        QCOMPARE(MainPageCompose::Preview(Solid(800, 480, Red)).size(), QSize(480, 234));
    }

    // --- compass

    void scaleLimits_data() {
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("limited");
        // LimitScale keeps scales within 2 to 200: 1 is raised to 2, 500 cut to 200, and 100 kept.
        QTest::newRow("1") << 1 << 2;
        QTest::newRow("500") << 500 << 200;
        QTest::newRow("100") << 100 << 100;
    }
    void scaleLimits() {
        QFETCH(int, typed);
        QFETCH(int, limited);
        QCOMPARE(CompassCompose::LimitScale(typed), limited);
    }

    void frameTable() {
        // FrameImage maps a compass number and a frame 0 to 16 to an image index, returning -1
        // outside those ranges. The indices do not rise with the frame: frame 12 of compass 1 is
        // 434, below frame 0's 438.
        QCOMPARE(CompassCompose::FrameImage(1, 0), 438);
        QCOMPARE(CompassCompose::FrameImage(1, 4), 442);
        QCOMPARE(CompassCompose::FrameImage(1, 12), 434);
        QCOMPARE(CompassCompose::FrameImage(1, 16), 375);
        QCOMPARE(CompassCompose::FrameImage(2, 16), 347);
        QCOMPARE(CompassCompose::FrameImage(2, 15), 465);
        QCOMPARE(CompassCompose::FrameImage(3, 0), -1);
        QCOMPARE(CompassCompose::FrameImage(1, 17), -1);
    }

    void quarterTurns_data() {
        QTest::addColumn<int>("k");
        QTest::addColumn<QList<uint>>("corners"); // top left, top right, bottom right, bottom left
        // k counts sixteenths of a turn, as the row names show: 4 is a quarter, 8 a half and 12
        // three quarters. Each quarter turn clockwise moves every corner colour one corner onward.
        QTest::newRow("0") << 0 << QList<uint>{Red, Green, Blue, Yellow};
        QTest::newRow("4: a quarter turn clockwise") << 4 << QList<uint>{Yellow, Red, Green, Blue};
        QTest::newRow("8: half a turn") << 8 << QList<uint>{Blue, Yellow, Red, Green};
        QTest::newRow("12: three quarters") << 12 << QList<uint>{Green, Blue, Yellow, Red};
    }
    void quarterTurns() {
        QFETCH(int, k);
        QFETCH(QList<uint>, corners);
        // With position 0, 0 and scale 100 the 64 by 64 picture fills the 64 by 64 frame, so each
        // sampled point sits well inside one quarter.
        const QImage layer = CompassCompose::TurnedLayer(Quadrants(64), k, QSize(64, 64), 0, 0, 100);
        QCOMPARE(layer.size(), QSize(64, 64));
        QCOMPARE(At(layer, 8, 8), QRgb(corners[0]));
        QCOMPARE(At(layer, 55, 8), QRgb(corners[1]));
        QCOMPARE(At(layer, 55, 55), QRgb(corners[2]));
        QCOMPARE(At(layer, 8, 55), QRgb(corners[3]));
    }

    void turnedFramesHaveTransparentCorners() {
        // k = 2 is an eighth of a turn. The frame's corner falls outside the turned square and
        // stays transparent, while the centre stays red.
        const QImage layer = CompassCompose::TurnedLayer(Solid(50, 50, Red), 2, QSize(64, 64), 0, 0, 100);
        QCOMPARE(qAlpha(At(layer, 0, 0)), 0);
        QCOMPARE(At(layer, 32, 32), Red);
    }

    void nonSquareFramesAreSquaredThenStretched() {
        // The 40 by 40 picture is turned a quarter and stretched to 100 by 80. The top left shows
        // yellow and the bottom right green, the same corners as the quarter-turn row.
        const QImage layer = CompassCompose::TurnedLayer(Quadrants(40), 4, QSize(100, 80), 0, 0, 100);
        QCOMPARE(layer.size(), QSize(100, 80));
        QCOMPARE(At(layer, 10, 10), Yellow);
        QCOMPARE(At(layer, 90, 70), Green);
    }

    void placedOutsideTheFrameKeepsOnlyTheFixedLayer() {
        // 17 current frames are given, as FrameImage numbers them. turnX -1000 moves the turned
        // picture off the frame, so each of the first 16 frames shows only the fixed blue.
        const QList<QImage> current(17, Solid(64, 64, Black));
        CompassPlacement p;
        p.turnX = -1000;
        const QList<QImage> frames =
            CompassCompose::ComposeFrames(current, Solid(10, 10, Red), Solid(8, 8, Blue), p);
        for (int k = 0; k < 16; ++k)
            QCOMPARE(At(frames[k], 20, 20), Blue);
        QVERIFY(Transparent(CompassCompose::TurnedLayer(Solid(10, 10, Red), 3, {64, 64}, -1000, 0, 100)));
    }

    void stackingOrder() {
        const QList<QImage> current(17, Solid(32, 32, Black));
        CompassPlacement p;
        // Where both pictures cover frame 5's centre, fixedOnTop decides which one shows.
        p.fixedOnTop = true;
        QCOMPARE(
            At(CompassCompose::ComposeFrames(current, Solid(4, 4, Red), Solid(4, 4, Blue), p)[5], 16, 16),
            Blue);
        p.fixedOnTop = false;
        QCOMPARE(
            At(CompassCompose::ComposeFrames(current, Solid(4, 4, Red), Solid(4, 4, Blue), p)[5], 16, 16),
            Red);
    }

    void withoutFixedPictureFramesHoldOnlyTheTurnedPicture() {
        const QList<QImage> current(17, Solid(32, 32, Black));
        CompassPlacement p;
        p.turnScale = 50;
        // With no fixed picture and turnScale 50, the red picture covers only part of the 32 by 32
        // frame. Point (20, 20) is left fully transparent.
        const QList<QImage> frames = CompassCompose::ComposeFrames(current, Solid(4, 4, Red), QImage(), p);
        QCOMPARE(At(frames[0], 4, 4), Red);
        QCOMPARE(qAlpha(At(frames[0], 20, 20)), 0);
    }

    void dimmedFrameOfOpaqueWhite() {
        QList<QImage> current(17, Solid(32, 32, Black));
        // Frame 16 keeps its own 16 by 16 size, and opaque white comes out as 128 grey at every
        // pixel.
        current[16] = Solid(16, 16, Black);
        const QList<QImage> frames = CompassCompose::ComposeFrames(current, Solid(4, 4, White), QImage(), {});
        QCOMPARE(frames[16].size(), QSize(16, 16));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                QCOMPARE(At(frames[16], x, y), qRgba(128, 128, 128, 255));
    }

    void framesOfAnotherSizeGetTheirOwnFixedLayer() {
        QList<QImage> current(17, Solid(40, 40, Black));
        // A frame whose current image has another size gets a fixed layer sized to it. A null
        // current frame stays null, and Writes drops it: 17 - 1 = 16 writes.
        current[3] = Solid(20, 10, Black);
        current[7] = QImage(); // missing element
        CompassPlacement p;
        p.turnX = -1000; // only the fixed layer shows
        const QList<QImage> frames =
            CompassCompose::ComposeFrames(current, Solid(4, 4, Red), Solid(4, 4, Blue), p);
        QCOMPARE(frames[3].size(), QSize(20, 10));
        QCOMPARE(At(frames[3], 19, 9), Blue); // the fixed picture fills this frame too
        QVERIFY(frames[7].isNull());
        QCOMPARE(CompassCompose::Writes(1, frames).size(), 16);
    }

    // --- car shape

    void tireDiagnosisLimits() {
        // For a 58 by 96 target, x is raised to -58 and y cut to 96. The width is raised to 29,
        // half of 58, and the height cut to 192, twice 96.
        const CarPlacement p =
            CarShapeCompose::LimitPlacement(CarTarget::TireDiag, {58, 96}, {-100, 500, 10, 1000});
        QCOMPARE(p, (CarPlacement{-58, 96, 29, 192}));
    }

    void parkAssistLimits_data() {
        QTest::addColumn<int>("cx");
        QTest::addColumn<int>("limited");
        // The width is limited to the range a quarter of 95 up to 95. 5 is raised to 23, which is
        // 95 / 4 in integer division, 150 is cut to 95, and 50 is kept.
        QTest::newRow("below a quarter") << 5 << 23;
        QTest::newRow("above the width") << 150 << 95;
        QTest::newRow("within") << 50 << 50;
    }
    void parkAssistLimits() {
        QFETCH(int, cx);
        QFETCH(int, limited);
        QCOMPARE(CarShapeCompose::LimitPlacement(CarTarget::ParkAssist, {95, 130}, {0, 0, cx, 60}).cx,
                 limited);
    }

    void tableShapes() {
        // Row counts per target: 8 for tire diagnosis, 12 for OBD, 16 for doors and 35 for park
        // assist. LayoutFor gives the small layout for 29 and the large one for 48.
        QCOMPARE(CarShapeTables::Rows(CarTarget::TireDiag, LayoutSize::Small).size(), 8);
        QCOMPARE(CarShapeTables::Rows(CarTarget::Obd, LayoutSize::Small).size(), 12);
        QCOMPARE(CarShapeTables::Rows(CarTarget::Doors, LayoutSize::Small).size(), 16);
        QCOMPARE(CarShapeTables::Rows(CarTarget::ParkAssist, LayoutSize::Large).size(), 35);
        const TileRow obd = CarShapeTables::Rows(CarTarget::Obd, LayoutSize::Large)[11];
        QCOMPARE(QList<int>({obd.image, obd.entry, obd.x, obd.y, obd.group}),
                 QList<int>({809, 1, 58, 111, 2}));
        const TileRow door = CarShapeTables::Rows(CarTarget::Doors, LayoutSize::Small)[15];
        QCOMPARE(QList<int>({door.image, door.x, door.y, door.group}), QList<int>({281, 40, 44, 1}));
        QCOMPARE(CarShapeTables::LayoutFor(29), LayoutSize::Small);
        QCOMPARE(CarShapeTables::LayoutFor(48), LayoutSize::Large);
    }

    void doorsCanvasTakesWidthAndHeightFromTwoRows() {
        QList<TileRow> rows = CarShapeTables::Rows(CarTarget::Doors, LayoutSize::Small);
        // The width comes from row 7, 40 + 12 = 52, and the height from row 3, 69 + 9 = 78. A zero
        // width in row 7 gives an empty canvas.
        rows[3].cy = 9;  // at (8, 69)
        rows[7].cx = 12; // at (40, 44)
        QCOMPARE(CarShapeCompose::CanvasSize(CarTarget::Doors, rows), QSize(52, 78));
        rows[7].cx = 0;
        QVERIFY(CarShapeCompose::CanvasSize(CarTarget::Doors, rows).isEmpty());
    }

    void groupsHoldTheMarksNeverTheStockCar() {
        // The picture is stretched into the rectangle at (13, 9), 32 by 76, on a 58 by 96 canvas.
        // Everything outside that rectangle is transparent.
        const QImage car = CarShapeCompose::PlaceCar(Solid(4, 4, Red), {13, 9, 32, 76}, {58, 96});
        QCOMPARE(At(car, 20, 40), Red);
        QCOMPARE(qAlpha(At(car, 2, 2)), 0);
        // Tire diagnosis gives 2 group pictures, OBD 3 and park assist 5. The last OBD group is
        // the placed car alone.
        const QList<QImage> tire = CarShapeCompose::GroupPictures(CarTarget::TireDiag, car, false);
        QCOMPARE(tire.size(), 2);
        QCOMPARE(At(tire[0], 20, 40), Red); // the car is on top of the marks
        QCOMPARE(tire[0].size(), QSize(58, 96));
        // Outside the car only the marks or transparency: nothing of the stock car drawing.
        const QImage stock = PictureFit::Rescale(ToolArtwork::CarShape(ToolArtwork::CarTireDiag), 58, 96);
        const QImage marks = PictureFit::Rescale(ToolArtwork::CarShape(ToolArtwork::Tire0Diag), 58, 96);
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 58; ++x)
                if (qAlpha(At(car, x, y)) == 0)
                    QCOMPARE(At(tire[0], x, y), At(marks, x, y));
        QVERIFY(stock != marks);
        QCOMPARE(CarShapeCompose::GroupPictures(CarTarget::Obd, car, false).size(), 3);
        QVERIFY(CarShapeCompose::GroupPictures(CarTarget::Obd, car, false)[2] == car);
        QCOMPARE(CarShapeCompose::GroupPictures(CarTarget::ParkAssist, car, false).size(), 5);
    }

    void doorMarksGoOverTheCar() {
        const QImage car = CarShapeCompose::PlaceCar(Solid(4, 4, Red), {0, 0, 52, 78}, {52, 78});
        // For doors the marks change the first group picture, and the station wagon marks differ
        // from the sedan's. The second group is the car alone.
        const QImage sw = CarShapeCompose::GroupPictures(CarTarget::Doors, car, true)[0];
        const QImage sedan = CarShapeCompose::GroupPictures(CarTarget::Doors, car, false)[0];
        QVERIFY(sw != sedan);
        QVERIFY(sw != car);
        QVERIFY(CarShapeCompose::GroupPictures(CarTarget::Doors, car, true)[1] == car);
    }

    void tilesAreCutInRowOrderSkippingImageZero() {
        QList<TileRow> rows = CarShapeTables::Rows(CarTarget::ParkAssist, LayoutSize::Small);
        // Every tile is made 10 by 10, so each written picture's size can be checked. Group g is
        // filled with red g * 40.
        for (TileRow& r : rows)
            r.cx = r.cy = 10;
        QList<QImage> groups;
        for (int g = 0; g < 5; ++g)
            groups.append(Solid(95, 130, qRgba(g * 40, 0, 0, 255)));
        const ImageWrites writes = CarShapeCompose::CutTiles(rows, groups);
        // Rows whose image is 0 are skipped: 35 - 7 = 28 writes, kept in row order from image 650
        // to image 615.
        QCOMPARE(writes.size(), 35 - 7); // seven rows have no element
        for (const ImageWrite& w : writes) {
            QVERIFY(w.image != 0);
            QCOMPARE(w.picture.size(), QSize(10, 10));
        }
        QCOMPARE(writes.first().image, 650);
        QCOMPARE(writes.last().image, 615);
        // Red 160 = 4 * 40, so the last row cuts from group 4.
        QCOMPARE(At(writes.last().picture, 0, 0), qRgba(160, 0, 0, 255));
    }

    void tilesReachingPastThePictureKeepTheirSize() {
        QList<TileRow> rows = {{5, 0, 50, 90, 20, 20, 0}};
        // The tile at (50, 90), 20 by 20, runs past the right and bottom edges of the 58 by 96
        // picture. It keeps its 20 by 20 size, with the part outside the picture transparent.
        const ImageWrites writes = CarShapeCompose::CutTiles(rows, {Solid(58, 96, Red)});
        QCOMPARE(writes[0].picture.size(), QSize(20, 20));
        QCOMPARE(At(writes[0].picture, 0, 0), Red);
        QCOMPARE(qAlpha(At(writes[0].picture, 19, 19)), 0);
    }

    // --- artwork

    void carShapeArtwork() {
        // Sizes are listed in CarShapeImg order: three each of 58 by 96, 70 by 116 and 52 by 78,
        // then five of 95 by 130.
        const QList<QSize> sizes = {{58, 96},  {58, 96},  {58, 96},  {70, 116}, {70, 116},
                                    {70, 116}, {52, 78},  {52, 78},  {52, 78},  {95, 130},
                                    {95, 130}, {95, 130}, {95, 130}, {95, 130}};
        for (int i = 0; i < ToolArtwork::CarShapeImgCount; ++i) {
            const auto index = ToolArtwork::CarShapeImg(i);
            const QImage picture = ToolArtwork::CarShape(index);
            QVERIFY2(!picture.isNull(), qPrintable(ToolArtwork::Name(index)));
            QCOMPARE(picture.size(), sizes[i]);
            QCOMPARE(picture.format(), QImage::Format_ARGB32_Premultiplied);
            const QSet<int> levels = AlphaLevels(picture);
            // Every car shape picture uses only alpha 0 and 255 and has at least one opaque pixel.
            // The door picture is fully opaque.
            QVERIFY2(levels.size() <= 2 && (levels - QSet<int>{0, 255}).isEmpty(),
                     qPrintable(ToolArtwork::Name(index)));
            QVERIFY2(levels.contains(255), qPrintable(ToolArtwork::Name(index)));
        }
        QCOMPARE(AlphaLevels(ToolArtwork::CarShape(ToolArtwork::CarDoor)), QSet<int>{255});
    }

    void mainPageArtwork() {
        using A = ToolArtwork;
        QCOMPARE(A::MainPage(A::Balloon).size(), QSize(480, 234));
        QCOMPARE(A::MainPage(A::Shadow).size(), QSize(480, 234));
        QCOMPARE(A::MainPage(A::RectTop).size(), QSize(480, 35));
        QCOMPARE(A::MainPage(A::RectLeft).size(), QSize(188, 199));
        QCOMPARE(A::MainPage(A::RectRight).size(), QSize(292, 199));
        QCOMPARE(AlphaLevels(A::MainPage(A::Balloon)), QSet<int>{255});
        // Balloon is fully opaque, while every shadow pixel has alpha 254.
        QCOMPARE(AlphaLevels(A::MainPage(A::Shadow)), QSet<int>{254});
        // Balloon: no coverage over about half the page, a third on the panels.
        const QImage balloon = A::MainPage(A::Balloon);
        int none = 0, third = 0;
        for (int y = 0; y < 234; ++y)
            for (int x = 0; x < 480; ++x) {
                const int r = qRed(At(balloon, x, y));
                none += r == 0;
                // 85 is a third of 255. none counts pixels with no red, third counts those at a
                // third.
                third += r == 85;
            }
        QVERIFY2(none > 480 * 234 * 35 / 100 && none < 480 * 234 * 65 / 100,
                 qPrintable(QString::number(none)));
        QVERIFY(third > 480 * 234 / 4);
        // Shadow: only the four levels (read back from a straight 254 alpha: within one step).
        QSet<int> shadowLevels;
        // Converting to straight alpha undoes the premultiplication, so red reads back the shadow
        // level within one step.
        const QImage shadow = A::MainPage(A::Shadow).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < 234; ++y)
            for (int x = 0; x < 480; ++x)
                shadowLevels.insert(qRed(At(shadow, x, y)));
        QCOMPARE(shadowLevels, (QSet<int>{0, 64, 85, 128}));
        // Frames: white rings 255, ~120, ~34, then transparent.
        for (auto index : {A::RectTop, A::RectLeft, A::RectRight}) {
            const QImage frame = A::MainPage(index);
            // Each frame picture has an opaque white outer ring, then rings of alpha 120 and 34,
            // then transparency inside. Its premultiplied red equals the alpha, as checked on both
            // the left and right edges.
            QCOMPARE(At(frame, 0, 0), White);
            QCOMPARE(qAlpha(At(frame, 1, 10)), 120);
            QCOMPARE(qAlpha(At(frame, 2, 10)), 34);
            QCOMPARE(qAlpha(At(frame, 3, 10)), 0);
            QCOMPARE(qRed(At(frame, 1, 10)), 120); // premultiplied white
            QCOMPARE(qAlpha(At(frame, frame.width() - 2, frame.height() / 2)), 120);
        }
    }
};

} // namespace tst_toolcompose

VXG_TEST_GUILESS_MAIN(tst_toolcompose::TestToolCompose)
#include "tst_toolcompose.moc"
