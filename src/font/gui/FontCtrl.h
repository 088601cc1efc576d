#pragma once
#include <QImage>
#include <QWidget>
#include <array>

// 256 glyph pictures in a 16 x 16 grid of equal cells with a one-pixel gap:
// an empty slot is a light grey cell, a glyph is drawn scaled to the cell's
// height (or width, when it is wider) and centred on black. A left click
// reports the slot under the mouse.
class FontCtrl : public QWidget {
    Q_OBJECT
  public:
    static constexpr int Slots = 256;

    explicit FontCtrl(QWidget* parent = nullptr);

    // Slots outside 0..255 are ignored.
    void Set(int slot, const QImage& picture);
    // Empty for a slot outside 0..255.
    QImage Get(int slot) const;

    // The cell of `slot` at the control's current size.
    QRect cellRect(int slot) const;
    // The slot at `point` (as a click maps it), or -1 outside the grid.
    int slotAt(const QPoint& point) const;
    // Where `picture` is drawn inside a cell of `cell` size (relative to the cell).
    static QRect GlyphRect(const QSize& picture, const QSize& cell);

  signals:
    void clicked(int slot);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QSize cellSize() const { return QSize(width() / 16, height() / 16); }
    QPoint origin() const { return QPoint((width() % 16) / 2, (height() % 16) / 2); }
    // The picture at the size it is painted, made once per picture and cell size.
    const QImage& scaled(int slot, const QSize& cell);

    std::array<QImage, Slots> m_pictures;
    std::array<QImage, Slots> m_scaled;
    QSize m_scaledFor;
};
