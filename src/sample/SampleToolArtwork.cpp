/*
 * Draws top-down car pictures and compass frames and cuts them into SampleTile entries keyed by
 * image number and entry, and paints the main page background. Each car set draws one or more
 * whole pictures: plain, with coloured marks over the wheels, with doors open, or with park-assist
 * zones. Cut then copies each Spot rectangle out of them. CarShapeTiles runs the four car sets in
 * a fixed order into one list. Tiles with a null picture refer to another image's tile through
 * sharedImage.
 */
#include "sample/SampleToolArtwork.h"
#include "tools/ToolPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRect>

namespace {

// An image number, its entry index and the rectangle of the drawn picture that becomes that
// entry's picture.
struct Spot {
    int image;
    int entry;
    QRect rect;
};

// The car seen from above, nose up, filling `r`.
void DrawCar(QPainter& p, const QRectF& r) {
    // Four dark wheels come first, at x fractions -0.04 and 0.84 so they stick out past the body.
    // The body is drawn over them, narrowed by 6% of the width each side, followed by the front
    // and rear windows.
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = r.width(), h = r.height();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(24, 24, 24));
    for (qreal fy : {0.16, 0.70})
        for (qreal fx : {-0.04, 0.84})
            p.drawRoundedRect(QRectF(r.x() + fx * w, r.y() + fy * h, 0.2 * w, 0.16 * h), 2, 2);
    QLinearGradient paint(r.topLeft(), r.topRight());
    paint.setColorAt(0, QColor(70, 110, 170));
    paint.setColorAt(0.5, QColor(170, 200, 235));
    paint.setColorAt(1, QColor(70, 110, 170));
    p.setBrush(paint);
    p.setPen(QPen(QColor(20, 30, 50), 1));
    p.drawRoundedRect(r.adjusted(0.06 * w, 0, -0.06 * w, 0), 0.3 * w, 0.12 * h);
    p.setBrush(QColor(30, 40, 60));
    p.drawRoundedRect(QRectF(r.x() + 0.18 * w, r.y() + 0.24 * h, 0.64 * w, 0.14 * h), 3, 3);
    p.drawRoundedRect(QRectF(r.x() + 0.2 * w, r.y() + 0.72 * h, 0.6 * w, 0.1 * h), 3, 3);
}

// Squares of 20% of the car's width and height laid over the wheel positions, so a marked car
// shows which wheels are highlighted.
void DrawMarks(QPainter& p, const QRectF& r, const QColor& colour) {
    p.setPen(QPen(colour.darker(170), 1));
    p.setBrush(colour);
    const qreal w = r.width(), h = r.height();
    for (qreal fy : {0.14, 0.68})
        for (qreal fx : {-0.02, 0.82})
            p.drawRect(QRectF(r.x() + fx * w, r.y() + fy * h, 0.2 * w, 0.2 * h));
}

// An invalid colour, such as a default QColor, leaves the wheels unmarked.
QImage CarPicture(int w, int h, const QRect& car, const QColor& marks) {
    QImage image = ToolPicture::Canvas(w, h);
    QPainter p(&image);
    DrawCar(p, car);
    if (marks.isValid())
        DrawMarks(p, car, marks);
    return image;
}

QImage DoorsPicture(bool open) {
    // The car fills columns 8 to 42 of a 52-wide picture, leaving room on both sides for opened
    // doors.
    const QRect car(8, 0, 35, 78);
    QImage image = CarPicture(52, 78, car, QColor());
    if (open) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Open doors are red strokes swung 10 pixels out from each side at heights 30 and 46, plus
        // a stroke across the nose at y 4.
        p.setPen(QPen(QColor(230, 40, 30), 3, Qt::SolidLine, Qt::RoundCap));
        for (int y : {30, 46}) {
            p.drawLine(car.left() + 3, y, car.left() - 7, y + 10);
            p.drawLine(car.right() - 3, y, car.right() + 7, y + 10);
        }
        p.drawLine(car.left() + 8, 4, car.right() - 8, 4);
    }
    return image;
}

// Distance zones ahead of and behind the car: `bars` of them light up.
QImage ParkAssistPicture(int bars) {
    // The car sits in the middle of a 95 x 130 picture, with space above and below for the zone
    // arcs.
    QImage image = CarPicture(95, 130, QRect(33, 35, 29, 60), QColor());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor zones[] = {QColor(230, 40, 30), QColor(240, 200, 20), QColor(60, 200, 60),
                            QColor(60, 200, 60)};
    // bars must not exceed four, the size of zones; the callers pass 1 to 4. Zone 0 is red and
    // nearest the car.
    for (int k = 0; k < bars; ++k) {
        p.setPen(QPen(zones[k], 4, Qt::SolidLine, Qt::FlatCap));
        // Every front rectangle is centred on (47.5, 36) and grows 16 wide and 14 high per step,
        // so the arcs nest outward from the nose. The rear arc uses the same rectangle moved down
        // 70 + 14k and sweeps 215 to 325 degrees instead of 35 to 145; drawArc takes sixteenths of
        // a degree.
        const QRectF front(47.5 - 20 - 8 * k, 30 - 6 - 7 * k, 40 + 16 * k, 24 + 14 * k);
        p.drawArc(front, 35 * 16, 110 * 16);
        p.drawArc(front.translated(0, 70 + 2 * 7 * k), 215 * 16, 110 * 16);
    }
    return image;
}

// Spots with image number 0 are skipped, which is how a park-assist group marks a spot it has no
// tile for.
void Cut(QList<SampleTile>& tiles, const QImage& picture, const QList<Spot>& spots) {
    for (const Spot& s : spots)
        if (s.image != 0)
            tiles.append({s.image, s.entry, picture.copy(s.rect), -1});
}

// Two 58 x 96 pictures, one with grey marks and one with red, are cut into the same four 29 x 48
// quarters. Each resting image takes entry 0 from the grey picture. Its alert image gets a
// null-picture entry 0 that shares the resting image's tile, plus entry 1 from the red picture.
void TireTiles(QList<SampleTile>& tiles) {
    const QRect car(13, 9, 32, 76);
    const QList<QRect> quarters{{0, 0, 29, 48}, {29, 0, 29, 48}, {0, 48, 29, 48}, {29, 48, 29, 48}};
    const QList<int> resting{792, 794, 796, 798}, alert{791, 793, 795, 797};
    const QImage a = CarPicture(58, 96, car, QColor(200, 200, 200)),
                 b = CarPicture(58, 96, car, QColor(230, 40, 30));
    for (int k = 0; k < 4; ++k) {
        Cut(tiles, a, {{resting[k], 0, quarters[k]}});
        tiles.append({alert[k], 0, QImage(), resting[k]});
        Cut(tiles, b, {{alert[k], 1, quarters[k]}});
    }
}

void ObdTiles(QList<SampleTile>& tiles) {
    // Three 70 x 116 pictures marked green, yellow and red are cut into four 35 x 58 quarters. The
    // first image list takes entry 0 from green; the second takes entry 0 from yellow and entry 1
    // from red.
    const QRect car(15, 7, 40, 90);
    const QList<QRect> quarters{{0, 0, 35, 58}, {35, 0, 35, 58}, {0, 58, 35, 58}, {35, 58, 35, 58}};
    const QList<int> a{816, 814, 812, 810}, bc{815, 813, 811, 809};
    const QImage pa = CarPicture(70, 116, car, QColor(60, 200, 60)),
                 pb = CarPicture(70, 116, car, QColor(240, 200, 20)),
                 pc = CarPicture(70, 116, car, QColor(230, 40, 30));
    for (int k = 0; k < 4; ++k)
        Cut(tiles, pa, {{a[k], 0, quarters[k]}});
    for (int k = 0; k < 4; ++k)
        Cut(tiles, pb, {{bc[k], 0, quarters[k]}});
    for (int k = 0; k < 4; ++k)
        Cut(tiles, pc, {{bc[k], 1, quarters[k]}});
}

void DoorTiles(QList<SampleTile>& tiles) {
    // Eight rectangles over the 52 x 78 door picture: a top band, the body's middle, a lower strip
    // and a bottom band, then left and right side pieces split at y 44.
    const QList<QRect> rects{{6, 0, 40, 28},  {11, 28, 29, 29}, {11, 57, 29, 12}, {8, 69, 36, 9},
                             {0, 28, 11, 16}, {0, 44, 11, 25},  {40, 28, 12, 16}, {40, 44, 12, 25}};
    const QList<int> open{288, 292, 790, 290, 280, 283, 285, 330},
        closed{287, 291, 789, 289, 286, 282, 284, 281};
    const QImage a = DoorsPicture(true), b = DoorsPicture(false);
    // Each rectangle yields an open image cut from the open-door picture and a closed image cut
    // from the plain one.
    for (int k = 0; k < rects.size(); ++k) {
        Cut(tiles, a, {{open[k], 0, rects[k]}});
        Cut(tiles, b, {{closed[k], 0, rects[k]}});
    }
}

void ParkAssistTiles(QList<SampleTile>& tiles) {
    // Seven spots over the 95 x 130 picture: three across the front zones, the car in the middle,
    // and three across the rear zones.
    const QList<QRect> spots{{0, 0, 38, 39},  {38, 0, 19, 39},  {57, 0, 38, 39}, {32, 39, 31, 51},
                             {0, 90, 36, 40}, {36, 90, 23, 40}, {59, 90, 36, 40}};
    const QList<QList<int>> groups{{650, 659, 642, 0, 625, 633, 616},
                                   {651, 660, 643, 0, 626, 634, 617},
                                   {653, 662, 645, 0, 627, 636, 618},
                                   {655, 664, 0, 0, 0, 638, 0},
                                   {656, 666, 649, 669, 624, 640, 615}};
    QList<QImage> pictures;
    QList<int> used;
    for (int g = 0; g < groups.size(); ++g) {
        // Groups 0 to 4 are drawn with 4, 3, 2, 1 and again 1 lit bars; a 0 in a group leaves that
        // spot without a tile.
        pictures.append(ParkAssistPicture(4 - qMin(g, 3)));
        for (int k = 0; k < spots.size(); ++k) {
            Cut(tiles, pictures[g], {{groups[g][k], 0, spots[k]}});
            used.append(groups[g][k]);
        }
    }
    // The rest of the park assist range: further zone tiles the tool leaves alone.
    for (int image = 615; image <= 669; ++image)
        if (!used.contains(image))
            Cut(tiles, pictures[image % 5], {{image, 0, spots[image % 7]}});
}

QImage CompassFrame(int size, int k, bool dimmed) {
    QImage image = ToolPicture::Canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal c = size / 2.0;
    // The origin is moved to the centre and turned 22.5 degrees per step, so k from 0 to 15 makes
    // a full turn. The red north half and the white south half of the needle meet at the centre.
    p.translate(c, c);
    p.setPen(QPen(QColor(200, 200, 210), 1.5));
    p.setBrush(QColor(20, 30, 45, 200));
    p.drawEllipse(QPointF(0, 0), c - 2, c - 2);
    p.rotate(22.5 * k);
    QPainterPath north, south;
    north.moveTo(0, -(c - 5));
    north.lineTo(c / 6, 0);
    north.lineTo(-c / 6, 0);
    south.moveTo(0, c - 5);
    south.lineTo(c / 6, 0);
    south.lineTo(-c / 6, 0);
    p.fillPath(north, QColor(230, 40, 30));
    p.fillPath(south, QColor(230, 230, 230));
    // The transform is reset so the fill covers the whole picture rather than a rotated square.
    // Source-atop darkens only pixels already painted, so the corners outside the dial stay as
    // they were while the dial is dimmed by half-opaque black.
    if (dimmed) {
        p.resetTransform();
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.fillRect(image.rect(), QColor(0, 0, 0, 128));
    }
    return image;
}

} // namespace

QList<SampleTile> SampleToolArtwork::CarShapeTiles() {
    // Tiles keep the order they were cut in; nothing sorts them by image number.
    QList<SampleTile> tiles;
    TireTiles(tiles);
    ObdTiles(tiles);
    DoorTiles(tiles);
    ParkAssistTiles(tiles);
    return tiles;
}

QList<SampleTile> SampleToolArtwork::CompassTiles() {
    const QList<int> first{438, 441, 439, 440, 442, 445, 443, 444, 446,
                           449, 447, 448, 434, 437, 435, 436, 375};
    const QList<int> second{450, 451, 452, 453, 454, 455, 456, 457, 458,
                            459, 460, 461, 462, 463, 464, 465, 347};
    QList<SampleTile> tiles;
    // Seventeen steps: the first sixteen turn the needle 22.5 degrees each, and step 16 repeats
    // angle 0 dimmed. Each step gives a 64-pixel frame to an image in first and a 48-pixel frame
    // to the matching image in second.
    for (int k = 0; k < 17; ++k) {
        tiles.append({first[k], 0, CompassFrame(64, k % 16, k == 16), -1});
        tiles.append({second[k], 0, CompassFrame(48, k % 16, k == 16), -1});
    }
    return tiles;
}

QImage SampleToolArtwork::MainPage() {
    // The page is not cleared first; the sky gradient fills every pixel.
    QImage page(480, 234, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&page);
    QLinearGradient sky(0, 0, 0, 234);
    sky.setColorAt(0, QColor(10, 20, 40));
    sky.setColorAt(1, QColor(30, 70, 120));
    p.fillRect(page.rect(), sky);
    // The dark top strip is 35 rows high. The divider lines at row 35 and column 187 mark the
    // edges of the strip and of the 188-column left piece.
    p.fillRect(QRect(0, 0, 480, 35), QColor(15, 15, 25));
    p.setPen(QPen(QColor(120, 170, 230), 1));
    p.drawLine(0, 35, 479, 35);
    p.drawLine(187, 35, 187, 233);
    p.setRenderHint(QPainter::Antialiasing);
    // The glow is centred on the right piece, which spans columns 188 to 479 and rows 36 to 233.
    QRadialGradient glow(334, 134, 120);
    glow.setColorAt(0, QColor(90, 150, 230, 120));
    glow.setColorAt(1, QColor(90, 150, 230, 0));
    p.fillRect(QRect(188, 36, 292, 198), glow);
    // Four faint translucent bars run down the left piece, 46 rows apart.
    for (int k = 0; k < 4; ++k)
        p.fillRect(QRect(12, 48 + 46 * k, 164, 36), QColor(255, 255, 255, 24));
    return page;
}
