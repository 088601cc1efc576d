/*
 * Draws list cell thumbnails. paint() takes the cell's decoration as a QImage, converting a
 * QPixmap, and passes it to PaintThumbnail together with the cell's paper and selection state.
 * PaintThumbnail places the picture with ThumbnailRect. The helpers are static so that other
 * painters can draw the same look.
 */
#include "gui/TXURDisplay.h"
#include "gui/ZoomPictureView.h"

#include <QPainter>
#include <QPixmap>

QRect TXURDisplay::ThumbnailRect(const QSize& picture, const QRect& cell) {
    if (picture.isEmpty() || cell.width() <= 2 || cell.height() <= 2)
        return {};
    // qint64 keeps the products h * maxW and w * maxH from overflowing for large pictures.
    qint64 w = picture.width(), h = picture.height();
    const int maxW = cell.width() - 2, maxH = cell.height() - 2;
    // The width is limited first, then the height, keeping the aspect ratio and never enlarging.
    // For example, a 400 by 100 picture in a 102 by 52 cell gives maxW 100 and h = 100 * 100 / 400
    // = 25, so it is drawn 100 by 25 at offset (1, 13).
    if (w > maxW) {
        h = h * maxW / w;
        w = maxW;
    }
    if (h > maxH) {
        w = w * maxH / h;
        h = maxH;
    }
    return QRect(cell.left() + (cell.width() - int(w)) / 2, cell.top() + (cell.height() - int(h)) / 2, int(w),
                 int(h));
}

void TXURDisplay::PaintThumbnail(QPainter& painter, const QRect& cell, const QImage& picture,
                                 const QColor& paper, bool selected) {
    painter.fillRect(cell, paper);
    const QRect target = ThumbnailRect(picture.size(), cell);
    if (target.isEmpty())
        return;
    // The grey rectangle is one pixel larger each way, so after the picture is drawn over it only
    // a one-pixel frame shows.
    painter.fillRect(target.adjusted(-1, -1, 1, 1), QColor(128, 128, 128));
    // Only the picture's own rectangle: the rest of the cell keeps its paper.
    if (picture.hasAlphaChannel())
        ZoomPictureView::PaintChecker(painter, target, selected ? paper : QColor());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
    painter.restore();
}

void TXURDisplay::paint(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const {
    const QVariant value = index.data(Qt::DecorationRole);
    QImage picture;
    if (value.canConvert<QImage>())
        picture = value.value<QImage>();
    else if (value.canConvert<QPixmap>())
        picture = value.value<QPixmap>().toImage();
    PaintThumbnail(*painter, option.rect, picture, Paper(option), Selected(option));
}

bool TXURDisplay::Selected(const QStyleOptionViewItem& option) {
    return option.state & QStyle::State_Selected;
}

QColor TXURDisplay::Paper(const QStyleOptionViewItem& option) {
    return option.palette.color(Selected(option) ? QPalette::Highlight : QPalette::Base);
}
