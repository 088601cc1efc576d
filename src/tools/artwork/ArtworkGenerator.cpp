// Draws the pictures the composition tools come with and writes them as PNG
// files; the build embeds them as Qt resources. Run as
//   vxg-artwork OUTPUT_FOLDER
// Nothing here is traced or copied from anywhere: every picture is painted
// from the shapes below, so the artwork is ours to ship.
#include "CarPainter.h"
#include "tools/ToolArtwork.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>

namespace {

QImage Blank(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The head unit keys transparency on whole pixels: every pixel ends up fully
// opaque (its colour un-premultiplied) or fully transparent.
QImage Binary(const QImage& painted) {
    QImage out = painted.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = qAlpha(line[x]) >= 128 ? (line[x] | 0xff000000u) : 0u;
    }
    return out;
}

QImage Paint(int w, int h, const std::function<void(QPainter&)>& draw) {
    QImage image = Blank(w, h);
    QPainter p(&image);
    draw(p);
    p.end();
    return image;
}

// Where the stock car sits in each canvas: the tools' default car position
// for the small layout, so the marks line up with the user's car.
const QRectF TireDiagCar(13, 9, 32, 76);
const QRectF ObdCar(15, 7, 40, 90);
const QRectF DoorCar(8, 0, 35, 78);
const QRectF ParkCar(33, 35, 29, 60);

QImage Car(int w, int h, const QRectF& box) {
    return Binary(Paint(w, h, [&](QPainter& p) { CarPainter(box).paintCar(p); }));
}

QImage Tires(int w, int h, const QRectF& box, QColor fill, QColor edge) {
    return Binary(Paint(w, h, [&](QPainter& p) { CarPainter(box).paintTireMarks(p, fill, edge); }));
}

QImage CarDoor() {
    // The doors popup shows the car on the unit's dark panel: no transparency.
    QImage image = Paint(52, 78, [](QPainter& p) {
        QLinearGradient panel(0, 0, 0, 78);
        panel.setColorAt(0, QColor(30, 36, 46));
        panel.setColorAt(1, QColor(14, 17, 22));
        p.fillRect(0, 0, 52, 78, panel);
        CarPainter(DoorCar).paintCar(p);
    });
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage Doors(bool stationWagon) {
    return Binary(Paint(52, 78, [&](QPainter& p) {
        CarPainter(DoorCar).paintOpenMarks(p, QColor(232, 40, 28), stationWagon);
    }));
}

// Distance zones around the car's front and rear: `rings` bands counted from
// the outermost, each cut into left, centre and right segments.
QImage ParkAssist(int rings) {
    const QColor colours[] = {QColor(52, 196, 70), QColor(170, 214, 40), QColor(250, 178, 20),
                              QColor(232, 44, 28)};
    return Binary(Paint(95, 130, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF centre = ParkCar.center();
        for (int ring = 0; ring < rings; ++ring) {
            // Ring 0 is the far one, ring 3 hugs the bumper.
            const double rx = 44 - ring * 4.5, ry = 60 - ring * 6.6;
            p.setPen(QPen(colours[ring], 4.2, Qt::SolidLine, Qt::FlatCap));
            const QRectF oval(centre.x() - rx, centre.y() - ry, 2 * rx, 2 * ry);
            for (double start : {52.5, 232.5}) // front arcs, rear arcs: centred on 90 and 270 degrees
                for (int s = 0; s < 3; ++s)    // left, centre, right segments
                    p.drawArc(oval, int((start + s * 26.0) * 16), int(23.0 * 16));
        }
    }));
}

QImage ParkCarPicture() {
    return Car(95, 130, ParkCar);
}

// Main page decorations, drawn for the 480 x 234 page: top strip 35 rows,
// left piece 188 columns.
QImage Grey(int w, int h, const std::function<void(QPainter&)>& draw) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    draw(p);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage Balloon() {
    // Speech-balloon panels at a third coverage (grey 85) over an empty page.
    return Grey(480, 234, [](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(85, 85, 85));
        p.drawRoundedRect(QRectF(90, 5, 300, 24), 12, 12);
        QPainterPath left;
        left.addRoundedRect(QRectF(14, 46, 160, 150), 16, 16);
        QPainterPath tail(QPointF(40, 194));
        tail.lineTo(QPointF(30, 222));
        tail.lineTo(QPointF(70, 194));
        tail.closeSubpath();
        p.drawPath(left.united(tail));
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 2; ++col)
                p.drawRoundedRect(QRectF(202 + col * 136, 46 + row * 60, 122, 46), 14, 14);
    });
}

QImage Shadow() {
    // Panels lit at a quarter, their title bars at a third, and drop shadows
    // at a half; alpha 254 everywhere, levels only, no soft edges.
    QImage image = Grey(480, 234, [](QPainter& p) {
        const QRect panels[] = {QRect(12, 44, 164, 176),  QRect(200, 44, 128, 80),  QRect(340, 44, 128, 80),
                                QRect(200, 136, 128, 84), QRect(340, 136, 128, 84), QRect(96, 6, 288, 22)};
        const QColor half(128, 128, 128), quarter(64, 64, 64), third(85, 85, 85);
        for (const QRect& r : panels)
            p.fillRect(r.translated(5, 5), half);
        for (const QRect& r : panels) {
            p.fillRect(r, quarter);
            if (r.height() > 40)
                p.fillRect(QRect(r.left(), r.top(), r.width(), 14), third);
        }
    });
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = (line[x] & 0x00ffffffu) | (254u << 24);
    }
    return image;
}

QImage Frame(int w, int h) {
    // White frame fading inwards over three rings: 255, about 120, about 34.
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(0);
    const int alpha[] = {255, 120, 34};
    for (int ring = 0; ring < 3; ++ring) {
        const QRgb pixel = qRgba(255, 255, 255, alpha[ring]);
        for (int x = ring; x < w - ring; ++x) {
            image.setPixel(x, ring, pixel);
            image.setPixel(x, h - 1 - ring, pixel);
        }
        for (int y = ring; y < h - ring; ++y) {
            image.setPixel(ring, y, pixel);
            image.setPixel(w - 1 - ring, y, pixel);
        }
    }
    return image;
}

bool Save(const QDir& dir, const QString& name, const QImage& image) {
    if (image.save(dir.filePath(name + QStringLiteral(".png")), "PNG"))
        return true;
    std::fprintf(stderr, "vxg-artwork: cannot write %s\n", qPrintable(dir.filePath(name)));
    return false;
}

// Each picture of the list, painted; the compiler names a picture of the
// list that has no painting here.
QImage Paint(ToolArtwork::CarShapeImg which) {
    using A = ToolArtwork;
    const QColor black(0, 0, 0);
    switch (which) {
    case A::Tire0Diag:
        return Tires(58, 96, TireDiagCar, QColor(204, 206, 210), black);
    case A::Tire1Diag:
        return Tires(58, 96, TireDiagCar, QColor(236, 52, 24), QColor(120, 18, 6));
    case A::CarTireDiag:
        return Car(58, 96, TireDiagCar);
    case A::Tire1OBD:
        return Tires(70, 116, ObdCar, QColor(46, 200, 84), QColor(16, 92, 36));
    case A::Tire2OBD:
        return Tires(70, 116, ObdCar, QColor(252, 176, 16), QColor(128, 76, 0));
    case A::CarOBD:
        return Car(70, 116, ObdCar);
    case A::CarDoor:
        return CarDoor();
    case A::Door1DiagSW:
        return Doors(true);
    case A::Door1Diag:
        return Doors(false);
    case A::ParkAssist4:
        return ParkAssist(1);
    case A::ParkAssist3:
        return ParkAssist(2);
    case A::ParkAssist2:
        return ParkAssist(3);
    case A::ParkAssist1:
        return ParkAssist(4);
    case A::CarParkAssist:
        return ParkCarPicture();
    case A::CarShapeImgCount:
        break;
    }
    return {};
}

QImage Paint(ToolArtwork::MainPageImg which) {
    using A = ToolArtwork;
    switch (which) {
    case A::Balloon:
        return Balloon();
    case A::Shadow:
        return Shadow();
    case A::RectTop:
        return Frame(480, 35);
    case A::RectLeft:
        return Frame(188, 199);
    case A::RectRight:
        return Frame(292, 199);
    case A::MainPageImgCount:
        break;
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vxg-artwork OUTPUT_FOLDER\n");
        return 2;
    }
    QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("CarShapeImg")) || !out.mkpath(QStringLiteral("MainPageImg"))) {
        std::fprintf(stderr, "vxg-artwork: cannot create %s\n", argv[1]);
        return 1;
    }
    QDir car(out.filePath(QStringLiteral("CarShapeImg"))), page(out.filePath(QStringLiteral("MainPageImg")));
    bool ok = true;
    for (int i = 0; i < ToolArtwork::CarShapeImgCount; ++i) {
        const auto which = ToolArtwork::CarShapeImg(i);
        ok &= Save(car, ToolArtwork::Name(which), Paint(which));
    }
    for (int i = 0; i < ToolArtwork::MainPageImgCount; ++i) {
        const auto which = ToolArtwork::MainPageImg(i);
        ok &= Save(page, ToolArtwork::Name(which), Paint(which));
    }
    return ok ? 0 : 1;
}
