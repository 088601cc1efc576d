#pragma once
#include <QImage>
#include <QRect>
#include <QStyledItemDelegate>

// Paints the picture of a list cell as a thumbnail: shrunk (never enlarged)
// to fit, centred, with a one-pixel grey frame, on the cell's background;
// transparent parts of the picture show the checkerboard.
// The picture is the cell's Qt::DecorationRole value (QImage or QPixmap).
// One instance can serve every list that shows texture or font thumbnails.
class TXURDisplay : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // Where a picture of `picture` size is drawn in `cell`; empty when nothing is drawn.
    static QRect ThumbnailRect(const QSize& picture, const QRect& cell);
    // Draws `picture` into `cell` on `paper`, as paint() does; in a selected
    // cell the checkerboard takes on the paper's tint.
    static void PaintThumbnail(QPainter& painter, const QRect& cell, const QImage& picture,
                               const QColor& paper, bool selected = false);
    // The cell's paper: the highlight when it is selected, else the base.
    static QColor Paper(const QStyleOptionViewItem& option);
    static bool Selected(const QStyleOptionViewItem& option);
};
