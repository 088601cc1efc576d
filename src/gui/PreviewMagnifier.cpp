/*
 * Keeps the full-size picture and its background as dynamic properties on the pane itself, so
 * Attach can be called again for each new picture. One filter per pane turns a double click or an
 * upward Ctrl+wheel into Open. Open finds or creates the pane's single zoom window, which is a
 * child of the pane found by its object name, and refreshes it from those properties.
 */
#include "gui/PreviewMagnifier.h"

#include "gui/ZoomPictureView.h"

#include <QEvent>
#include <QLabel>
#include <QWheelEvent>

namespace {
const char* const PictureProperty = "magnifierPicture";
const char* const BackgroundProperty = "magnifierBackground";
const QString WindowName = QStringLiteral("magnifier");
}  // namespace

void PreviewMagnifier::Attach(QLabel* pane, const QImage& picture, const QColor& background)
{
    if (!pane)
        return;
    // Only the first Attach installs a filter, so repeated calls never stack filters. The filter
    // is a child of the pane and is destroyed with it.
    if (!pane->findChild<PreviewMagnifier*>(QString(), Qt::FindDirectChildrenOnly)) {
        pane->installEventFilter(new PreviewMagnifier(pane));
        pane->setToolTip(QStringLiteral("Double click or Ctrl+wheel to zoom"));
    }
    pane->setProperty(PictureProperty, picture);
    pane->setProperty(BackgroundProperty, background);
    if (ZoomPictureView* window = WindowOf(pane)) {
        window->setPicture(picture);
        window->setBackground(background.isValid() ? background : QColor(192, 192, 192));
    }
}

ZoomPictureView* PreviewMagnifier::WindowOf(const QLabel* pane)
{
    return pane ? pane->findChild<ZoomPictureView*>(WindowName, Qt::FindDirectChildrenOnly) : nullptr;
}

void PreviewMagnifier::Open(QLabel* pane, bool zoomIn)
{
    const QImage picture = pane->property(PictureProperty).value<QImage>();
    if (picture.isNull())
        return;
    ZoomPictureView* window = WindowOf(pane);
    if (!window) {
        // A window of its own, so the zoomed picture can be as big as the screen allows.
        window = new ZoomPictureView(pane);
        window->setObjectName(WindowName);
        // Qt::Tool keeps it a separate window although the pane is its parent, so WindowOf still
        // finds it. WA_DeleteOnClose destroys it on close, after which WindowOf gives null and the
        // next Open builds a new one.
        window->setWindowFlags(Qt::Tool);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(pane->window()->windowTitle() + QStringLiteral(" - zoom"));
        // Twice the picture size, capped at 900 by 700, plus 40 each way. For example, a 300 by
        // 200 picture gives a 640 by 440 window.
        window->resize(qMin(picture.width() * 2, 900) + 40, qMin(picture.height() * 2, 700) + 40);
    }
    const QColor background = pane->property(BackgroundProperty).value<QColor>();
    window->setBackground(background.isValid() ? background : QColor(192, 192, 192));
    window->setPicture(picture);
    window->show();
    window->raise();
    window->activateWindow();
    if (zoomIn)
        window->setZoom(2);
}

bool PreviewMagnifier::eventFilter(QObject* watched, QEvent* event)
{
    auto* pane = qobject_cast<QLabel*>(watched);
    if (!pane)
        return false;
    if (event->type() == QEvent::MouseButtonDblClick) {
        Open(pane, false);
        return true;
    }
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if ((wheel->modifiers() & Qt::ControlModifier) && wheel->angleDelta().y() > 0) {
            Open(pane, true);
            return true;
        }
    }
    return false;
}
