#include "cli/Command.h"

#include <QGuiApplication>
#include <QDir>
#include <memory>
#include <QTextStream>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void printHelp(QTextStream& out) {
    out << "Usage: vxgtool COMMAND [ARGUMENTS]\n"
           "Reads and changes head unit graphics databases (plain or .bz2).\n\n"
           "Commands:\n";
    for (const Command& c : CommandRegistry::All())
        out << "  " << QString(c.name + ' ' + c.usage).leftJustified(52) << ' ' << c.summary << '\n';
    out << "\nOptions:\n  --help     show this help\n  --version  show the version\n\n"
           "Exit status: 0 success, 1 failure, 2 wrong command line.\n";
}

// Pictures and fonts need a GUI application object, but never a display.
void prepareHeadlessGui() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QByteArray dir = QDir::tempPath().toLocal8Bit() + "/runtime-" + QByteArray::number(getuid());
        if (mkdir(dir.constData(), 0700) == 0 || errno == EEXIST)
            qputenv("XDG_RUNTIME_DIR", dir);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Only commands that draw text pay for the GUI application and its fonts.
    const Command* first = argc > 1 ? CommandRegistry::Find(QString::fromLocal8Bit(argv[1])) : nullptr;
    std::unique_ptr<QCoreApplication> app;
    if (first && first->needsFonts) {
        prepareHeadlessGui();
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app->arguments().mid(1);
    if (args.isEmpty()) {
        printHelp(err);
        return ExitUsage;
    }
    const QString name = args.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help")) {
        printHelp(out);
        return ExitOk;
    }
    if (name == QLatin1String("--version")) {
        out << "vxgtool " << VXG_VERSION << '\n';
        return ExitOk;
    }
    const Command* command = CommandRegistry::Find(name);
    if (!command) {
        err << "vxgtool: unknown command '" << name << "' (see vxgtool --help)\n";
        return ExitUsage;
    }
    if (args.contains(QLatin1String("--help"))) {
        out << "Usage: vxgtool " << command->name << ' ' << command->usage << "\n" << command->summary << '\n';
        return ExitOk;
    }
    return command->run(args);
}
