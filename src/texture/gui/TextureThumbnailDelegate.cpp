/*
 * Paints a Picture cell by mapping the filtered index to the source model. If that model is a
 * TextureListModel, it paints the model's thumbnail cached at option.rect; otherwise it falls back
 * to TXURDisplay's painting. The const_cast exists because Thumbnail is non-const.
 */
#include "texture/gui/TextureThumbnailDelegate.h"
#include "gui/ListFilterProxy.h"
#include "texture/gui/TextureListModel.h"

#include <QPainter>

void TextureThumbnailDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    const QModelIndex cell = ListFilterProxy::ToSource(index);
    auto* model = qobject_cast<TextureListModel*>(const_cast<QAbstractItemModel*>(cell.model()));
    if (!model) {
        TXURDisplay::paint(painter, option, index);
        return;
    }
    PaintThumbnail(*painter, option.rect, model->Thumbnail(cell.row(), option.rect), Paper(option),
                   Selected(option));
}
