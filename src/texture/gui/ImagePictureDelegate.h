#pragma once
#include <QStyledItemDelegate>

// The "Picture" cell of the image list: the entry lines as text, and at the
// cell's right end a thumbnail of the image's first picture, made at the
// size it is painted and asked of the list model only for visible rows.
class ImagePictureDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // Room for the entry lines and the thumbnail beside them, so neither is cut.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where the thumbnail goes in a cell: its right end, as tall as the cell.
    static QRect ThumbnailCell(const QRect& cell);
};
