/*
 * Paints colour cells for item views through one delegate shared via instance(): items with a
 * colour role get a framed swatch and their display text, and all others are painted by the base
 * delegate.
 */
#include "gui/mColorDisplay.h"

#include <QApplication>
#include <QPainter>

mColorDisplay* mColorDisplay::instance() {
    // Owned by the application object so it outlives every list that uses it.
    static mColorDisplay* shared = new mColorDisplay(qApp);
    return shared;
}

void mColorDisplay::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    const QVariant value = index.data(ColourRole);
    if (!value.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group =
        option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    const QColor paper = option.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
    const QColor ink = option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    const QRect r = option.rect;
    const int h = r.height();

    // Save and restore keep the pen and font set below from reaching later painting.
    painter->save();
    painter->fillRect(r, paper);
    // The frame is a square of side height minus 2, one pixel in: a 20-pixel row gives an 18x18
    // frame, a 16x16 swatch and text starting 24 pixels in.
    const QRect frame(QPoint(r.left() + 1, r.top() + 1), QPoint(r.left() + h - 2, r.bottom() - 1));
    painter->fillRect(frame, ink);
    const QRect swatch = frame.adjusted(1, 1, -1, -1);
    const QColor colour = value.value<QColor>();
    if (colour.isValid())
        painter->fillRect(swatch, colour);
    painter->setPen(ink);
    painter->setFont(option.font);
    const QRect textRect(QPoint(swatch.right() + 1 + 6, r.top()), r.bottomRight());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
    painter->restore();
}
