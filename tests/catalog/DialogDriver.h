#pragma once
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

// Acts on the next modal dialog as soon as it is open, so tests can drive
// dialogs whose Run() blocks in its own event loop.
inline void WhenDialogOpens(std::function<void(QDialog*)> action) {
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog)
            action(dialog);
    });
}
