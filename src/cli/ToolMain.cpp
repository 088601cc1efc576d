#include "cli/ToolMain.h"
#include "cli/Command.h"
#include "cli/ManualPage.h"

#include <QTextStream>

#include <new>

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

// Running out of memory anywhere in a command (loading, saving, importing,
// exporting) ends it with a message instead of an abort.
int runCommand(const Command& command, const QStringList& args) {
    try {
        return command.run(args);
    } catch (const std::bad_alloc&) {
        QTextStream(stderr) << "vxgtool " << command.name << ": not enough memory\n";
        return ExitFailure;
    }
}

}  // namespace

int ToolMain::Run(int& argc, char** argv, const MakeApp& makeApp) {
    const Command* first = argc > 1 ? CommandRegistry::Find(QString::fromLocal8Bit(argv[1])) : nullptr;
    const std::unique_ptr<QCoreApplication> app = makeApp(first, argc, argv);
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
    // For the build: the manual page, written from the registered commands.
    if (name == QLatin1String("--manual-page")) {
        out << ManualPage::Render(CommandRegistry::All(), QStringLiteral(VXG_VERSION), QStringLiteral(VXG_DATE));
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
    return runCommand(*command, args);
}
