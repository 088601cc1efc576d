#include "app/gui/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QWidget>

namespace {
const QString GeometryKey = QStringLiteral("geometry");
// Room for the window's frame and title bar before the window manager has told their size.
const QSize FrameRoom(20, 40);
} // namespace

void WindowPlacement::FitToScreen(QWidget& window, QSplitter& split, QWidget& keepWidth, QWidget& list) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize available = screen->availableGeometry().size();
    const QSize described(700, 480);
    if (available.width() < described.width() + 40 || available.height() < described.height() + 60) {
        const auto widgets = window.findChildren<QWidget*>();
        for (QWidget* w : widgets)
            if (w->minimumWidth() > 0 && w != &keepWidth)
                w->setMinimumWidth(qMin(w->minimumWidth(), w->minimumSizeHint().width()));
        list.setMinimumWidth(0);
    }
    window.setMinimumSize(described.boundedTo(available - FrameRoom));
    // A first start takes most of the screen, centred, so the title bar is
    // on screen and the lists show more than a couple of rows.
    const QSize roomy(available.width() * 4 / 5, available.height() * 4 / 5);
    window.resize(roomy.expandedTo(window.minimumSize()).boundedTo(available - FrameRoom));
    const QRect screenRect = screen->availableGeometry();
    window.move(screenRect.left() + (screenRect.width() - window.width() - FrameRoom.width()) / 2,
                screenRect.top() + (screenRect.height() - window.height() - FrameRoom.height()) / 2);
    split.setSizes({qMax(keepWidth.minimumWidth(), window.width() * 22 / 100), window.width() * 78 / 100});
}

void WindowPlacement::Restore(QWidget& window) {
    const QByteArray geometry = QSettings().value(GeometryKey).toByteArray();
    if (!geometry.isEmpty())
        window.restoreGeometry(geometry);
    if (window.isMaximized() || window.isFullScreen())
        return;
    // A geometry from a larger screen is brought back inside this one. The
    // position is the frame's (move) and the size the inside's (resize), so
    // the title bar stays on the screen, where the user can take the window.
    if (const QScreen* screen = window.screen()) {
        const QRect available = screen->availableGeometry();
        const QSize size = window.size().boundedTo(available.size() - FrameRoom);
        QRect framed(window.pos(), size + FrameRoom);
        framed.moveLeft(qBound(available.left(), framed.left(), available.right() - framed.width() + 1));
        framed.moveTop(qBound(available.top(), framed.top(), available.bottom() - framed.height() + 1));
        // A geometry that fits is left as restored: moving the window to its
        // own position again, before the window manager has told the frame,
        // took the inside's position for the frame's and moved the window
        // down by its title bar at every start.
        if (size != window.size())
            window.resize(size);
        if (framed.topLeft() != window.pos())
            window.move(framed.topLeft());
    }
}

void WindowPlacement::Save(const QWidget& window) {
    QSettings().setValue(GeometryKey, window.saveGeometry());
}
