#pragma once
#include <QStyledItemDelegate>
#include <functional>

// Paints the glyph of a base font cell enlarged by a whole factor, texel by
// texel (no smoothing), centred on the cell's paper; a glyph too big for its
// cell is shrunk to fit. Ctrl+wheel over the list it serves asks for another
// factor through the zoom handler.
class GlyphCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    static constexpr int MinScale = 1;
    static constexpr int MaxScale = 12;

    using QStyledItemDelegate::QStyledItemDelegate;

    int scale() const { return m_scale; }
    void setScale(int scale) { m_scale = qBound(MinScale, scale, MaxScale); }
    // Called with +1 or -1 when the user zooms over the list.
    void setZoomHandler(std::function<void(int)> handler) { m_zoom = std::move(handler); }
    // Hears Ctrl+wheel on `viewport` while the delegate serves its list.
    void watch(QWidget* viewport);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // Where the glyph of `glyph` size lands in `cell` at `scale`.
    static QRect GlyphRect(const QSize& glyph, const QRect& cell, int scale);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    int m_scale = 2;
    std::function<void(int)> m_zoom;
};
