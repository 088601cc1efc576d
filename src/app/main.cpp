#include "app/gui/VXG_EDITOR.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VXG_EDITOR"));
    QApplication::setOrganizationName(QStringLiteral("VXG_EDITOR"));
    VXG_EDITOR editor;
    editor.restoreSettings();
    const QStringList args = app.arguments().mid(1);
    // The window opens at once; "-nocheck" or no argument leaves it empty, any
    // other first argument is a database, loaded into the open window (with
    // its progress) as soon as the event loop runs.
    editor.show();
    editor.activateWindow();
    if (!args.isEmpty() && !args.first().isEmpty() && args.first() != QLatin1String("-nocheck")) {
        const QString path = args.first();
        QTimer::singleShot(0, &editor, [&editor, path] { editor.LoadFile(path); });
    }
    return app.exec();
}
