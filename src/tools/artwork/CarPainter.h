#pragma once
#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <algorithm>

// Draws the stock car the tools show in their previews, seen from above with
// the front at the top, and the marks that go with it (tires, doors, bonnet,
// boot). All positions are fractions of the car's box, so every mark lines
// up with the car at any size.
class CarPainter {
  public:
    explicit CarPainter(const QRectF& box) : m_box(box) {}

    // The car body with glass, roof, mirrors, lights and the tires peeking out.
    void paintCar(QPainter& p) const;
    // The four tire marks: filled, with an edge and tread lines.
    void paintTireMarks(QPainter& p, const QColor& fill, const QColor& edge) const;
    // Open doors swung out, the bonnet and the boot lid (or, for a station
    // wagon, the tailgate), outlined in `colour`.
    void paintOpenMarks(QPainter& p, const QColor& colour, bool stationWagon) const;

    // Tire rectangle of wheel `i` (0 front left, 1 front right, 2 rear left, 3 rear right).
    QRectF tire(int i, double grow = 0) const;

  private:
    QPointF at(double u, double v) const {
        return {m_box.left() + u * m_box.width(), m_box.top() + v * m_box.height()};
    }
    double unit() const { return std::max(1.0, m_box.width() / 28.0); }
    QPainterPath body() const;
    QPainterPath glass(double v0, double w0, double v1, double w1) const;

    QRectF m_box;
};
