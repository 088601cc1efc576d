#include "gui/MessageBoxWidth.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>

namespace {
const char* const InstalledName = "messageBoxWidth";
// Icon, minimise, maximise and close: about a text line high each, with padding.
constexpr int TitleBarButtons = 4;
constexpr int ButtonPadding = 8;
constexpr int ScreenMargin = 40;
} // namespace

void MessageBoxWidth::Install() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app->findChild<MessageBoxWidth*>(QLatin1String(InstalledName), Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new MessageBoxWidth(app);
    filter->setObjectName(QLatin1String(InstalledName));
    app->installEventFilter(filter);
}

QFont MessageBoxWidth::TitleFont() {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return font;
}

int MessageBoxWidth::TitleRoom(const QString& title) {
    const QFontMetrics metrics(TitleFont());
    return metrics.horizontalAdvance(title) + TitleBarButtons * (metrics.height() + ButtonPadding);
}

void MessageBoxWidth::Fit(QMessageBox& box) {
    // The box fixes its own size from its layout whenever it lays out, so
    // the title's room goes into the layout: the button row spans the box.
    auto* buttons = box.findChild<QDialogButtonBox*>();
    if (!buttons || !box.layout())
        return;
    int room = TitleRoom(box.windowTitle());
    if (const QScreen* screen = box.screen())
        room = std::min(room, screen->availableGeometry().width() - ScreenMargin);
    const QMargins margins = box.layout()->contentsMargins();
    buttons->setMinimumWidth(std::max(0, room - margins.left() - margins.right()));
}

bool MessageBoxWidth::eventFilter(QObject* watched, QEvent* event) {
    // The box answers its show event after this filter, so it sizes itself with the room already set.
    if (event->type() == QEvent::Show)
        if (auto* box = qobject_cast<QMessageBox*>(watched))
            Fit(*box);
    return false;
}
