/*
 * A grid widget of glyph pictures, 16 cells to a row, one per slot, that reports clicked slots.
 * Set stores a picture and drops its scaled copy. paintEvent scales each picture into its cell on
 * first need, keeping the aspect ratio, and caches the copies for one cell size. Mouse presses map
 * through slotAt to the clicked signal.
 */
#include "font/gui/FontCtrl.h"

#include <QMouseEvent>
#include <QPainter>

FontCtrl::FontCtrl(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void FontCtrl::Set(int slot, const QImage& picture) {
    // Slots out of range are ignored.
    if (slot < 0 || slot >= Slots)
        return;
    m_pictures[slot] = picture;
    // The scaled copy no longer matches and is made again at the next paint.
    m_scaled[slot] = QImage();
    update(cellRect(slot));
}

QImage FontCtrl::Get(int slot) const {
    return slot >= 0 && slot < Slots ? m_pictures[slot] : QImage();
}

QRect FontCtrl::cellRect(int slot) const {
    const QSize cell = cellSize();
    const QPoint o = origin();
    // Example: slot 0x25 sits in column 5, row 2; the rectangle is one pixel short on each side,
    // leaving a grid line.
    return QRect(o.x() + (slot % 16) * cell.width(), o.y() + (slot / 16) * cell.height(), cell.width() - 1,
                 cell.height() - 1);
}

int FontCtrl::slotAt(const QPoint& point) const {
    const QSize cell = cellSize();
    const QPoint p = point - origin();
    // Points outside the 16 by 16 grid, or any point while cells are empty, give -1.
    if (cell.isEmpty() || p.x() < 0 || p.y() < 0 || p.x() >= 16 * cell.width() || p.y() >= 16 * cell.height())
        return -1;
    return p.x() / cell.width() + 16 * (p.y() / cell.height());
}

QRect FontCtrl::GlyphRect(const QSize& picture, const QSize& cell) {
    const int cw = cell.width(), ch = cell.height();
    if (picture.isEmpty() || cw <= 0 || ch <= 0)
        return {};
    qint64 h = ch;
    // The height fills the cell first; if the width overflows, both shrink. Example: 40 by 10 in
    // 30 by 30 gives w 120, then h 7, w 30, centred at y 11.
    qint64 w = qint64(ch) * picture.width() / picture.height();
    if (w > cw) {
        h = qint64(cw) * ch / w;
        w = cw;
    }
    return QRect(int((cw - w) / 2), int((ch - h) / 2), int(w), int(h));
}

const QImage& FontCtrl::scaled(int slot, const QSize& cell) {
    // A change of cell size drops every cached copy at once.
    if (m_scaledFor != cell) {
        m_scaled.fill(QImage());
        m_scaledFor = cell;
    }
    QImage& cached = m_scaled[slot];
    if (cached.isNull()) {
        const QRect target = GlyphRect(m_pictures[slot].size(), cell);
        if (!target.isEmpty())
            cached = m_pictures[slot].scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return cached;
}

void FontCtrl::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // One pixel less each way, to match the size of cellRect.
    const QSize cell = cellSize() - QSize(1, 1);
    for (int slot = 0; slot < Slots; ++slot) {
        const QRect rect = cellRect(slot);
        if (!rect.intersects(event->rect()))
            continue;
        // Slots without a picture are filled grey, with no black background.
        if (m_pictures[slot].isNull()) {
            painter.fillRect(rect, QColor(192, 192, 192));
            continue;
        }
        painter.fillRect(rect, Qt::black);
        const QImage& picture = scaled(slot, cell);
        const QRect target = GlyphRect(m_pictures[slot].size(), cell);
        if (!picture.isNull())
            painter.drawImage(target.topLeft() + rect.topLeft(), picture);
    }
}

void FontCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const int slot = slotAt(event->position().toPoint());
    if (slot >= 0)
        emit clicked(slot);
}
