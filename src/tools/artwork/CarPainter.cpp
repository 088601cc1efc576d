#include "CarPainter.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace {

// Axle positions along the car and the tire's size, as fractions of the car.
constexpr double FrontAxle = 0.19, RearAxle = 0.80;
constexpr double TireLength = 0.15, TireWidth = 0.16;

} // namespace

QRectF CarPainter::tire(int i, double grow) const {
    const double v = (i < 2 ? FrontAxle : RearAxle) - TireLength / 2;
    const double u = (i % 2 == 0) ? -0.02 : 1.02 - TireWidth;
    const QPointF a = at(u, v), b = at(u + TireWidth, v + TireLength);
    return QRectF(a, b).adjusted(-grow * m_box.width(), -grow * m_box.height(), grow * m_box.width(),
                                 grow * m_box.height());
}

QPainterPath CarPainter::body() const {
    // Right half from the front centre to the rear centre, then mirrored.
    QPainterPath p(at(0.5, 0.0));
    p.cubicTo(at(0.80, 0.0), at(0.94, 0.015), at(0.95, 0.08));
    p.cubicTo(at(0.975, 0.16), at(0.975, 0.26), at(0.955, 0.34));
    p.lineTo(at(0.955, 0.64));
    p.cubicTo(at(0.975, 0.72), at(0.975, 0.86), at(0.95, 0.93));
    p.cubicTo(at(0.93, 0.99), at(0.78, 1.0), at(0.5, 1.0));
    p.cubicTo(at(0.22, 1.0), at(0.07, 0.99), at(0.05, 0.93));
    p.cubicTo(at(0.025, 0.86), at(0.025, 0.72), at(0.045, 0.64));
    p.lineTo(at(0.045, 0.34));
    p.cubicTo(at(0.025, 0.26), at(0.025, 0.16), at(0.05, 0.08));
    p.cubicTo(at(0.06, 0.015), at(0.20, 0.0), at(0.5, 0.0));
    p.closeSubpath();
    return p;
}

QPainterPath CarPainter::glass(double v0, double w0, double v1, double w1) const {
    // A pane from the edge at v0 (w0 wide) to the edge at v1 (w1 wide), its
    // ends bowed like curved glass.
    const double bow = (v1 - v0) * 0.25;
    QPainterPath p(at(0.5 - w0 / 2, v0));
    p.quadTo(at(0.5, v0 - bow), at(0.5 + w0 / 2, v0));
    p.lineTo(at(0.5 + w1 / 2, v1));
    p.quadTo(at(0.5, v1 - bow), at(0.5 - w1 / 2, v1));
    p.closeSubpath();
    return p;
}

void CarPainter::paintCar(QPainter& p) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QColor outline(52, 56, 62);
    // Tires first: the body hides their inner halves.
    for (int i = 0; i < 4; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(28, 28, 30));
        p.drawRoundedRect(tire(i), m_box.width() * 0.03, m_box.width() * 0.03);
    }
    // Mirrors.
    p.setPen(QPen(outline, unit() * 0.6));
    p.setBrush(QColor(150, 155, 162));
    for (double u : {-0.05, 0.91})
        p.drawRoundedRect(QRectF(at(u, 0.33), at(u + 0.14, 0.37)), unit(), unit());

    // Body: metallic silver, darker towards the sides.
    QLinearGradient metal(at(0, 0.5), at(1, 0.5));
    metal.setColorAt(0.0, QColor(132, 138, 146));
    metal.setColorAt(0.22, QColor(206, 210, 216));
    metal.setColorAt(0.5, QColor(238, 240, 243));
    metal.setColorAt(0.78, QColor(206, 210, 216));
    metal.setColorAt(1.0, QColor(132, 138, 146));
    p.setPen(QPen(outline, unit() * 0.8));
    p.setBrush(metal);
    p.drawPath(body());

    // Bonnet creases and the boot line.
    p.setPen(QPen(QColor(150, 155, 163), unit() * 0.5));
    p.drawLine(at(0.32, 0.05), at(0.30, 0.27));
    p.drawLine(at(0.68, 0.05), at(0.70, 0.27));
    p.drawLine(at(0.18, 0.86), at(0.82, 0.86));

    // Glass: windscreen, rear window and the side windows along the roof.
    QLinearGradient tint(at(0.5, 0.28), at(0.5, 0.82));
    tint.setColorAt(0.0, QColor(38, 52, 70));
    tint.setColorAt(0.5, QColor(64, 84, 108));
    tint.setColorAt(1.0, QColor(34, 46, 62));
    p.setPen(QPen(outline, unit() * 0.5));
    p.setBrush(tint);
    p.drawPath(glass(0.29, 0.78, 0.43, 0.66));
    p.drawPath(glass(0.70, 0.66, 0.81, 0.74));
    for (double u : {0.12, 0.80})
        p.drawRoundedRect(QRectF(at(u, 0.41), at(u + 0.08, 0.72)), unit() * 0.5, unit() * 0.5);

    // Roof, a shade lighter than the body with a soft highlight.
    QLinearGradient roof(at(0.2, 0.5), at(0.8, 0.5));
    roof.setColorAt(0.0, QColor(196, 200, 206));
    roof.setColorAt(0.45, QColor(246, 247, 249));
    roof.setColorAt(1.0, QColor(196, 200, 206));
    p.setBrush(roof);
    p.drawRoundedRect(QRectF(at(0.22, 0.43), at(0.78, 0.70)), unit() * 1.5, unit() * 1.5);

    // Lights: headlights at the front corners, tail lights at the rear.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(248, 246, 224));
    p.drawEllipse(QRectF(at(0.12, 0.015), at(0.30, 0.06)));
    p.drawEllipse(QRectF(at(0.70, 0.015), at(0.88, 0.06)));
    p.setBrush(QColor(196, 28, 24));
    p.drawRoundedRect(QRectF(at(0.10, 0.955), at(0.30, 0.985)), unit() * 0.5, unit() * 0.5);
    p.drawRoundedRect(QRectF(at(0.70, 0.955), at(0.90, 0.985)), unit() * 0.5, unit() * 0.5);
    p.restore();
}

void CarPainter::paintTireMarks(QPainter& p, const QColor& fill, const QColor& edge) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 4; ++i) {
        const QRectF r = tire(i, 0.035);
        p.setPen(QPen(edge, unit()));
        p.setBrush(fill);
        p.drawRoundedRect(r, r.width() * 0.25, r.width() * 0.25);
        // Tread: short bars across the tire.
        p.setPen(QPen(edge, unit() * 0.7));
        const int bars = std::max(2, int(r.height() / (unit() * 3.2)));
        for (int b = 1; b < bars; ++b) {
            const double y = r.top() + r.height() * b / bars;
            p.drawLine(QPointF(r.left() + r.width() * 0.28, y), QPointF(r.right() - r.width() * 0.28, y));
        }
    }
    p.restore();
}

void CarPainter::paintOpenMarks(QPainter& p, const QColor& colour, bool stationWagon) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, unit() * 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Doors, hinged at their front edge and swung out by about 35 degrees.
    const double doors[][2] = {{0.34, 0.56}, {0.56, 0.76}};
    for (const auto& d : doors) {
        const double len = (d[1] - d[0]) * m_box.height();
        const double dx = len * 0.57, dy = len * 0.82;
        for (int side : {0, 1}) {
            const QPointF hinge = at(side ? 0.96 : 0.04, d[0]);
            const QPointF tip = hinge + QPointF(side ? dx : -dx, dy);
            p.drawLine(hinge, tip);
        }
    }
    // Bonnet: the panel ahead of the windscreen.
    QPainterPath bonnet(at(0.16, 0.27));
    bonnet.lineTo(at(0.12, 0.07));
    bonnet.quadTo(at(0.5, 0.02), at(0.88, 0.07));
    bonnet.lineTo(at(0.84, 0.27));
    bonnet.quadTo(at(0.5, 0.25), at(0.16, 0.27));
    p.drawPath(bonnet);
    // Boot lid behind the rear window, or the tall tailgate that takes the
    // rear window with it.
    const double top = stationWagon ? 0.70 : 0.83;
    QPainterPath rear(at(0.16, top));
    rear.quadTo(at(0.5, top - 0.02), at(0.84, top));
    rear.lineTo(at(0.86, 0.96));
    rear.quadTo(at(0.5, 0.99), at(0.14, 0.96));
    rear.closeSubpath();
    p.drawPath(rear);
    if (stationWagon) {
        pen.setWidthF(unit() * 0.8);
        p.setPen(pen);
        p.drawLine(at(0.24, 0.82), at(0.76, 0.82));
    }
    p.restore();
}
