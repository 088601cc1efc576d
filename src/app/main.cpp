#include "app/gui/VXG_EDITOR.h"
#include "update/gui/StartupUpdateCheck.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VXG_EDITOR"));
    VXG_EDITOR editor;
    QStringList args = app.arguments().mid(1);
    // Without arguments the user may update first; a new version replaces this one.
    if (StartupUpdateCheck::Run(args, QLatin1String(VXG_EDITOR::ClassName),
                                QLatin1String(VXG_EDITOR::Version)))
        return 0;
    // "-nocheck" opens the window at once; any other first argument is a
    // database to open. A load error is shown before the window opens.
    if (!args.isEmpty() && !args.first().isEmpty() && args.first() != QLatin1String("-nocheck"))
        editor.LoadFile(args.first());
    editor.show();
    editor.activateWindow();
    return app.exec();
}
