/*
 * Implements a zoomable picture pane on QAbstractScrollArea. The scale is either fit mode,
 * recomputed from the viewport on every use, or a fixed m_zoom clamped to [MinZoom, MaxZoom]. Each
 * explicit zoom passes through applyZoom, which leaves fit mode, resets the scroll ranges and
 * keeps an anchor point still. pictureRect turns the zoom and scroll values into the picture's
 * place for painting. The scroll ranges are the scaled size less the viewport, and zero in fit
 * mode, so a picture smaller than the pane is centred and does not scroll.
 */
#include "gui/ZoomPictureView.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {
// The zoom steps of the buttons and keys: powers of two with halves between.
const double Steps[] = {1.0 / 16, 1.0 / 12, 1.0 / 8, 1.0 / 6, 1.0 / 4, 1.0 / 3, 1.0 / 2, 2.0 / 3, 1, 1.5,
                        2,        3,        4,       6,       8,       12,      16,      24,      32};
} // namespace

ZoomPictureView::ZoomPictureView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(64, 64);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Each shortcut fires only while focus is in this view or its children, so several views in
    // one window do not compete for the keys.
    const auto bind = [this](const QKeySequence& keys, void (ZoomPictureView::*slot)()) {
        auto* shortcut = new QShortcut(keys, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    };
    bind(QKeySequence::ZoomIn, &ZoomPictureView::zoomIn);
    // Ctrl+= is a second zoom-in key besides the platform's ZoomIn sequence.
    bind(QKeySequence(Qt::CTRL | Qt::Key_Equal), &ZoomPictureView::zoomIn);
    bind(QKeySequence::ZoomOut, &ZoomPictureView::zoomOut);
    bind(QKeySequence(Qt::CTRL | Qt::Key_0), &ZoomPictureView::fitToPane);
    bind(QKeySequence(Qt::CTRL | Qt::Key_1), &ZoomPictureView::actualSize);
    setToolTip(QStringLiteral("Ctrl+wheel or Ctrl++ / Ctrl+- to zoom, Ctrl+0 to fit, Ctrl+1 for 1:1"));
}

ZoomPictureView* ZoomPictureView::Replace(QLabel* label) {
    auto* view = new ZoomPictureView(label->parentWidget());
    PutInPlaceOf(label, view);
    return view;
}

void ZoomPictureView::PutInPlaceOf(QWidget* old, QWidget* replacement) {
    replacement->setObjectName(old->objectName());
    replacement->setMinimumSize(old->minimumSize().expandedTo(QSize(64, 64)));
    replacement->setMaximumSize(old->maximumSize());
    replacement->setSizePolicy(old->sizePolicy());
    QLayout* layout = old->parentWidget() ? old->parentWidget()->layout() : nullptr;
    // replaceWidget also searches nested layouts and returns the old item, which the caller must
    // delete. With no layout or no match, the view takes the label's geometry instead.
    QLayoutItem* item =
        layout ? layout->replaceWidget(old, replacement, Qt::FindChildrenRecursively) : nullptr;
    if (!item)
        replacement->setGeometry(old->geometry());
    delete item;
    delete old;
}

void ZoomPictureView::setPicture(const QImage& picture) {
    const bool sameSize = picture.size() == m_picture.size();
    m_picture = picture;
    // A new picture of the same size (another fit method, another colour)
    // keeps the zoom and the scroll, so the user compares like with like.
    if (!sameSize)
        m_fit = m_fit || m_picture.isNull();
    updateScrollBars();
    viewport()->update();
}

void ZoomPictureView::setBackground(const QColor& colour) {
    m_background = colour;
    viewport()->update();
}

void ZoomPictureView::setChecker(bool on) {
    m_checker = on;
    viewport()->update();
}

double ZoomPictureView::fitZoom() const {
    if (m_picture.isNull())
        return 1;
    const QSize room = viewport()->size();
    // The smaller ratio makes the whole picture fit. For example, a 200 by 100 picture in a 400 by
    // 300 viewport gives min(2, 3) = 2, which is then clamped to the zoom limits.
    return std::clamp(
        std::min(double(room.width()) / m_picture.width(), double(room.height()) / m_picture.height()),
        MinZoom, MaxZoom);
}

double ZoomPictureView::zoom() const {
    return m_fit ? fitZoom() : m_zoom;
}

void ZoomPictureView::setZoom(double zoom) {
    applyZoom(zoom, QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0));
}

void ZoomPictureView::zoomIn() {
    const double now = zoom();
    // Takes the first step more than 0.1 % above the current zoom, so a zoom equal to a step up to
    // rounding does not pick itself. A fit zoom of 1.7 goes to 2, and at 32 nothing happens.
    for (double step : Steps)
        if (step > now * 1.001)
            return setZoom(step);
}

void ZoomPictureView::zoomOut() {
    const double now = zoom();
    for (auto it = std::rbegin(Steps); it != std::rend(Steps); ++it)
        if (*it < now / 1.001)
            return setZoom(*it);
}

void ZoomPictureView::fitToPane() {
    // Fit needs no applyZoom: with empty scroll ranges the picture is centred, m_zoom is kept for
    // later, and zoom() follows any new viewport size.
    m_fit = true;
    updateScrollBars();
    viewport()->update();
    emit zoomChanged(zoom());
}

void ZoomPictureView::actualSize() {
    setZoom(1);
}

// Keeps the picture point under `anchor` (viewport coordinates) where it is.
void ZoomPictureView::applyZoom(double wanted, const QPointF& anchor) {
    const double before = zoom();
    const QRectF shownBefore = pictureRect();
    // The picture coordinate under the anchor at the old scale. For example, anchor x 150, picture
    // left at 50 and zoom 2 give picture x 50.
    const QPointF point = (anchor - shownBefore.topLeft()) / before;
    m_zoom = std::clamp(wanted, MinZoom, MaxZoom);
    m_fit = false;
    updateScrollBars();
    const QSizeF scaled = QSizeF(m_picture.size()) * m_zoom;
    // An axis is scrolled only where the picture outgrows the viewport; elsewhere pictureRect
    // centres the picture and ignores the bar. The new value puts the saved point back under the
    // anchor: point 50 at zoom 4 gives 50 * 4 - 150 = 50. The scroll bar clamps the value to its
    // range.
    if (scaled.width() > viewport()->width())
        horizontalScrollBar()->setValue(int(std::lround(point.x() * m_zoom - anchor.x())));
    if (scaled.height() > viewport()->height())
        verticalScrollBar()->setValue(int(std::lround(point.y() * m_zoom - anchor.y())));
    viewport()->update();
    emit zoomChanged(m_zoom);
}

void ZoomPictureView::updateScrollBars() {
    // A default QSize has sides of -1, so in fit mode or with no picture both ranges become 0.
    const QSize scaled = m_fit || m_picture.isNull() ? QSize() : (QSizeF(m_picture.size()) * m_zoom).toSize();
    const QSize room = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, scaled.width() - room.width()));
    verticalScrollBar()->setRange(0, std::max(0, scaled.height() - room.height()));
    horizontalScrollBar()->setPageStep(room.width());
    verticalScrollBar()->setPageStep(room.height());
}

QRectF ZoomPictureView::pictureRect() const {
    const double z = zoom();
    const QSizeF scaled = QSizeF(m_picture.size()) * z;
    const QSize room = viewport()->size();
    const double x = scaled.width() <= room.width() ? (room.width() - scaled.width()) / 2
                                                    : -horizontalScrollBar()->value();
    const double y = scaled.height() <= room.height() ? (room.height() - scaled.height()) / 2
                                                      : -verticalScrollBar()->value();
    // Whole pixels at 1:1 and above, so every texel lands on whole screen pixels.
    return z >= 1 ? QRectF(std::floor(x), std::floor(y), scaled.width(), scaled.height())
                  : QRectF(x, y, scaled.width(), scaled.height());
}

const QBrush& ZoomPictureView::CheckerBrush() {
    // One tile of two squares each way, made once: lists paint it in every
    // visible thumbnail on every repaint.
    static const QBrush brush = [] {
        QImage tile(2 * CheckerSquare, 2 * CheckerSquare, QImage::Format_RGB32);
        tile.fill(CheckerLight);
        QPainter painter(&tile);
        // The dark squares take the top right and bottom left quarters of the light tile.
        painter.fillRect(CheckerSquare, 0, CheckerSquare, CheckerSquare, QColor(CheckerDark));
        painter.fillRect(0, CheckerSquare, CheckerSquare, CheckerSquare, QColor(CheckerDark));
        return QBrush(tile);
    }();
    return brush;
}

void ZoomPictureView::PaintChecker(QPainter& painter, const QRect& area, const QColor& tint) {
    if (area.isEmpty())
        return;
    painter.save();
    // The squares start at the area's corner, wherever the area lies.
    painter.setBrushOrigin(area.topLeft());
    painter.fillRect(area, CheckerBrush());
    if (tint.isValid()) {
        QColor veil = tint;
        veil.setAlpha(CheckerTintAlpha);
        painter.fillRect(area, veil);
    }
    painter.restore();
}

void ZoomPictureView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    // The whole viewport gets the background first, so the margins around a centred or small
    // picture show it.
    painter.fillRect(viewport()->rect(), m_background);
    if (m_picture.isNull())
        return;
    const QRectF target = pictureRect();
    const QRect covered = target.toAlignedRect().intersected(viewport()->rect());
    if (m_checker && m_picture.hasAlphaChannel())
        PaintChecker(painter, covered);
    // Smoothing is used only below 1:1; at and above it, nearest-neighbour sampling keeps texels
    // sharp.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, zoom() < 1);
    painter.drawImage(target, m_picture);
}

void ZoomPictureView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void ZoomPictureView::wheelEvent(QWheelEvent* event) {
    // Without Ctrl, or with no picture, the wheel scrolls as it does in any scroll area.
    if (!(event->modifiers() & Qt::ControlModifier) || m_picture.isNull())
        return QAbstractScrollArea::wheelEvent(event);
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    const double now = zoom();
    double next = now;
    // Uses the same stepping as zoomIn and zoomOut, anchored at the pointer. At either end next
    // stays at the current zoom, and applyZoom then only leaves fit mode.
    if (delta > 0) {
        for (double step : Steps)
            if (step > now * 1.001) {
                next = step;
                break;
            }
    } else {
        for (auto it = std::rbegin(Steps); it != std::rend(Steps); ++it)
            if (*it < now / 1.001) {
                next = *it;
                break;
            }
    }
    applyZoom(next, event->position());
    event->accept();
}

void ZoomPictureView::mousePressEvent(QMouseEvent* event) {
    // The press point starts a drag, and each later move scrolls by the distance since the
    // previous move event.
    m_dragFrom = event->pos();
    QAbstractScrollArea::mousePressEvent(event);
}

void ZoomPictureView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        const QPoint moved = event->pos() - m_dragFrom;
        m_dragFrom = event->pos();
        // The scroll values move opposite to the mouse, so the picture follows the pointer. They
        // stop at the ends of the ranges, and in fit mode they cannot move.
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - moved.x());
        verticalScrollBar()->setValue(verticalScrollBar()->value() - moved.y());
        viewport()->update();
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void ZoomPictureView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction(QStringLiteral("Zoom in\tCtrl++"), this, &ZoomPictureView::zoomIn);
    menu.addAction(QStringLiteral("Zoom out\tCtrl+-"), this, &ZoomPictureView::zoomOut);
    menu.addAction(QStringLiteral("Fit\tCtrl+0"), this, &ZoomPictureView::fitToPane);
    menu.addAction(QStringLiteral("1:1\tCtrl+1"), this, &ZoomPictureView::actualSize);
    menu.exec(event->globalPos());
}

QImage ZoomPictureView::rendered() {
    return viewport()->grab().toImage();
}
