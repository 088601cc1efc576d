#pragma once
#include <QAbstractScrollArea>
#include <QBrush>
#include <QColor>
#include <QImage>

class QLabel;

// A picture pane the user can zoom: Ctrl+wheel (about the mouse), Ctrl++ and
// Ctrl+-, Ctrl+0 to fit the pane and Ctrl+1 for 1:1, also on its context
// menu. Above 100 % pixels are drawn as sharp squares; below, smoothly. A
// zoomed picture scrolls (scroll bars, or dragging it). Transparent parts
// show a checkerboard, or the chosen background colour when the checkerboard
// is off; the pane around the picture shows that colour too.
class ZoomPictureView : public QAbstractScrollArea {
    Q_OBJECT
  public:
    explicit ZoomPictureView(QWidget* parent = nullptr);

    // Puts a zoomable pane in the place (layout, name, size limits) of a
    // label that showed pictures; the label is deleted.
    static ZoomPictureView* Replace(QLabel* label);
    // Puts `replacement` where `old` is in its parent's layout (name and size
    // limits included) and deletes `old`.
    static void PutInPlaceOf(QWidget* old, QWidget* replacement);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return m_picture; }
    void setBackground(const QColor& colour);
    void setChecker(bool on);
    bool checker() const { return m_checker; }

    // The scale the picture is drawn at (1 = 1:1).
    double zoom() const;
    bool fitting() const { return m_fit; }
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();
    void fitToPane();
    void actualSize();
    // The picture as the pane shows it now, for tests and screenshots.
    QImage rendered();

    static constexpr double MinZoom = 1.0 / 16;
    static constexpr double MaxZoom = 32;
    // Paints the grey and white squares shown behind transparency, starting
    // at the area's top left corner. A valid `tint` (a selected list cell's
    // highlight) is laid over the squares, so a selection still shows there.
    static void PaintChecker(class QPainter& painter, const QRect& area, const QColor& tint = QColor());
    // The repeating checker tile, built once.
    static const QBrush& CheckerBrush();
    static constexpr int CheckerSquare = 8;
    static constexpr QRgb CheckerLight = 0xffffffff;
    static constexpr QRgb CheckerDark = 0xffcccccc;
    // How much of a tint shows over the squares (of 255).
    static constexpr int CheckerTintAlpha = 110;

  signals:
    void zoomChanged(double zoom);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    QSize sizeHint() const override { return {240, 180}; }

  private:
    double fitZoom() const;
    void applyZoom(double zoom, const QPointF& anchor);
    void updateScrollBars();
    QRectF pictureRect() const;

    QImage m_picture;
    QColor m_background = QColor(192, 192, 192);
    bool m_checker = true;
    bool m_fit = true;
    double m_zoom = 1;
    QPoint m_dragFrom;
};
