#include "app/gui/DocumentManager.h"
#include "app/gui/VXG_EDITOR.h"
#include "db/AtomicFile.h"
#include "gui/MessageBoxWidth.h"
#include "selfupdate/gui/StartupUpdateCheck.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

const char* const Usage =
    "Usage: vxg-editor [FILE | -nocheck] [--update-server URL] [--update-key BASE64]\n"
    "Edits head unit graphics databases (plain or .bz2).\n\n"
    "  FILE                   open this database\n"
    "  -nocheck               open the window at once, without asking to check for updates\n"
    "  --update-server URL    look for program updates there (https)\n"
    "  --update-key BASE64    trust update files signed with this Ed25519 public key\n"
    "  --help                 show this help\n"
    "  --version              show the version\n";

// Answered before any window system is needed, so they work from a terminal
// without a display.
bool answerInformationRequest(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::fputs(Usage, stdout);
            return true;
        }
        if (!std::strcmp(argv[i], "--version")) {
            std::printf("vxg-editor %s\n", VXG_EDITOR::Version);
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (answerInformationRequest(argc, argv))
        return 0;
    AtomicFile::ReportSizeLimitAsError();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VXG_EDITOR"));
    QApplication::setOrganizationName(QStringLiteral("VXG_EDITOR"));
    MessageBoxWidth::Install(); // before the first question, the update check's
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
        QTimer::singleShot(0, &editor, [&editor, path] { editor.documents().LoadFile(path); });
    }
    return app.exec();
}
