/*
 * Paints the image list's Picture cell: the entry text is drawn in the cell's left part and a
 * thumbnail from the list model in its right part. Cells too small for a thumbnail, or cells whose
 * source model is not the image list model, are painted as plain text.
 */
#include "texture/gui/ImagePictureDelegate.h"

#include "gui/ListFilterProxy.h"
#include "gui/TXURDisplay.h"
#include "texture/gui/ImageListModel.h"

#include <QPainter>

namespace {
constexpr int MaxThumbnailWidth = 48; // leaves the entry lines their room
} // namespace

QRect ImagePictureDelegate::ThumbnailCell(const QRect& cell) {
    // The thumbnail takes a fifth of the cell, capped at 48: a 400-pixel cell gives 48, a
    // 100-pixel cell gives 20. It leaves one pixel above and below.
    const int w = qMin(MaxThumbnailWidth, cell.width() / 5);
    return QRect(cell.right() - w, cell.top() + 1, w, cell.height() - 2);
}

QSize ImagePictureDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QSize text = QStyledItemDelegate::sizeHint(option, index);
    // The width adds the largest thumbnail plus 4 pixels.
    return {text.width() + MaxThumbnailWidth + 4, text.height()};
}

void ImagePictureDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    // The index may come through the list's filter proxy; the model is asked by source row.
    const QModelIndex source = ListFilterProxy::ToSource(index);
    const auto* model = qobject_cast<const ImageListModel*>(source.model());
    const QRect cell = ThumbnailCell(option.rect);
    if (!model || cell.width() < 8 || cell.height() < 8)
        return QStyledItemDelegate::paint(painter, option, index);
    QStyleOptionViewItem text(option);
    // The text stops just left of the thumbnail, so the two never overlap.
    text.rect.setRight(cell.left() - 1);
    QStyledItemDelegate::paint(painter, text, index);
    // The thumbnail box is two pixels smaller than its cell in each direction.
    const QImage thumbnail = model->Thumbnail(source.row(), cell.size() - QSize(2, 2));
    if (thumbnail.isNull())
        return;
    TXURDisplay::PaintThumbnail(*painter, cell, thumbnail, TXURDisplay::Paper(option),
                                TXURDisplay::Selected(option));
}
