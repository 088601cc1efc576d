/*
 * Paints each drop-list row as a thumbnail in a 40-pixel column at the left, followed by the row's
 * usual text shifted right. Thumbnails come from the texture function by row number. They are
 * scaled to fit 40 by 24 and kept in a QCache of up to 512 entries, since each insert costs 1.
 */
#include "texture/gui/TextureChoiceDelegate.h"

#include "gui/TXURDisplay.h"

#include <QPainter>

namespace {
constexpr int ThumbnailWidth = 40;
constexpr int Gap = 4;
constexpr int CachedThumbnails = 512;
} // namespace

TextureChoiceDelegate::TextureChoiceDelegate(std::function<QImage(int)> texture, QObject* parent)
    : QStyledItemDelegate(parent), m_texture(std::move(texture)), m_thumbnails(CachedThumbnails) {}

QImage TextureChoiceDelegate::Thumbnail(int row) const {
    if (QImage* cached = m_thumbnails.object(row))
        return *cached;
    // A missing function or a null picture caches an empty image, so that row is not asked for
    // again while its entry stays in the cache.
    const QImage picture = m_texture ? m_texture(row) : QImage();
    QImage small = picture.isNull() ? QImage()
                                    : picture.scaled(ThumbnailWidth, ThumbnailHeight, Qt::KeepAspectRatio,
                                                     Qt::SmoothTransformation);
    m_thumbnails.insert(row, new QImage(small));
    return small;
}

void TextureChoiceDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    QStyleOptionViewItem text(option);
    // The text starts after the thumbnail and a gap on each side, 40 + 2 × 4 = 48 pixels in.
    text.rect.setLeft(option.rect.left() + ThumbnailWidth + 2 * Gap);
    const QColor paper = TXURDisplay::Paper(option);
    // The whole row is filled before the base paint, and the thumbnail is drawn over the left
    // column last.
    painter->fillRect(option.rect, paper);
    QStyledItemDelegate::paint(painter, text, index);
    const QRect cell(option.rect.left() + Gap, option.rect.top() + 1, ThumbnailWidth,
                     option.rect.height() - 2);
    TXURDisplay::PaintThumbnail(*painter, cell, Thumbnail(index.row()), paper, TXURDisplay::Selected(option));
}

QSize TextureChoiceDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QSize text = QStyledItemDelegate::sizeHint(option, index);
    // The height is at least 26, which keeps the 1-pixel margin above and below a 24-pixel
    // thumbnail.
    return {text.width() + ThumbnailWidth + 2 * Gap, qMax(text.height(), ThumbnailHeight + 2)};
}
