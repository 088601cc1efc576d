/*
 * Paints each cell's DecorationRole image (a QImage, or a QPixmap converted to one) at a
 * whole-number zoom, centred on the cell's paper. It also turns Ctrl+wheel over a watched viewport
 * into +1 or -1 steps for the zoom handler. GlyphRect does all the placement, so paint only fills,
 * lays the checkerboard and draws. setScale bounds any new scale to MinScale..MaxScale.
 */
#include "font/gui/GlyphCellDelegate.h"
#include "gui/TXURDisplay.h"
#include "gui/ZoomPictureView.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPixmap>
#include <QWheelEvent>

QRect GlyphCellDelegate::GlyphRect(const QSize& glyph, const QRect& cell, int scale) {
    // An empty glyph, or a cell with no room inside a one-pixel margin on each side, gets an empty
    // rectangle, and paint then leaves just the paper.
    if (glyph.isEmpty() || cell.width() <= 2 || cell.height() <= 2)
        return {};
    int s = qMax(1, scale);
    // The largest whole factor up to `scale` that fits; below 1:1, shrink.
    while (s > 1 && (glyph.width() * s > cell.width() - 2 || glyph.height() * s > cell.height() - 2))
        --s;
    QSize size = glyph * s;
    // Even at factor 1, a glyph larger than the inner area, such as 40x40 in a 30x30 cell, is
    // scaled down with its aspect kept, to 28x28.
    if (size.width() > cell.width() - 2 || size.height() > cell.height() - 2)
        size = size.scaled(cell.size() - QSize(2, 2), Qt::KeepAspectRatio);
    return QRect(cell.left() + (cell.width() - size.width()) / 2,
                 cell.top() + (cell.height() - size.height()) / 2, size.width(), size.height());
}

void GlyphCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const QVariant value = index.data(Qt::DecorationRole);
    QImage glyph;
    if (value.canConvert<QImage>())
        glyph = value.value<QImage>();
    else if (value.canConvert<QPixmap>())
        glyph = value.value<QPixmap>().toImage();
    const QColor paper = TXURDisplay::Paper(option);
    painter->fillRect(option.rect, paper);
    const QRect target = GlyphRect(glyph.size(), option.rect, m_scale);
    if (target.isEmpty())
        return;
    // The glyph's own box shows the checkerboard, so its ink reads as ink over transparency.
    if (glyph.hasAlphaChannel())
        ZoomPictureView::PaintChecker(*painter, target, TXURDisplay::Selected(option) ? paper : QColor());
    painter->save();
    // Smoothing is used only when shrinking, so enlarged texels stay sharp squares.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, target.width() < glyph.width());
    painter->drawImage(target, glyph);
    painter->restore();
}

void GlyphCellDelegate::watch(QWidget* viewport) {
    if (viewport)
        viewport->installEventFilter(this);
}

bool GlyphCellDelegate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel && m_zoom) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        auto* list = qobject_cast<QAbstractItemView*>(static_cast<QWidget*>(watched)->parentWidget());
        // Only the delegate of column 1 counts as serving, so wheel events from another list or
        // column pass on untouched.
        const bool serving = list && list->itemDelegateForColumn(1) == this;
        if (serving && (wheel->modifiers() & Qt::ControlModifier) && wheel->angleDelta().y() != 0) {
            m_zoom(wheel->angleDelta().y() > 0 ? 1 : -1);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}
