#include "app/gui/VXG_EDITOR.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VXG_EDITOR"));
    VXG_EDITOR editor;
    const QStringList args = app.arguments().mid(1);
    // "-nocheck" opens the window at once; any other first argument is a
    // database to open. A load error is shown before the window opens.
    if (!args.isEmpty() && !args.first().isEmpty() && args.first() != QLatin1String("-nocheck"))
        editor.LoadFile(args.first());
    editor.show();
    editor.activateWindow();
    return app.exec();
}
