#include "app/gui/VXG_EDITOR.h"
#include "db/AtomicFile.h"
#include "update/gui/StartupUpdateCheck.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    AtomicFile::ReportSizeLimitAsError();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VXG_EDITOR"));
    QApplication::setOrganizationName(QStringLiteral("VXG_EDITOR"));
    VXG_EDITOR editor;
    editor.restoreSettings();
    QStringList args = app.arguments().mid(1);
    // Without arguments the user may update first; a new version replaces this one.
    if (StartupUpdateCheck::Run(args, QLatin1String(VXG_EDITOR::ClassName),
                                QLatin1String(VXG_EDITOR::Version)))
        return 0;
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
