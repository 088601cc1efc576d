#include "cli/ToolMain.h"
#include "BuildInfo.h"
#include "cli/BashCompletion.h"
#include "cli/CliArgs.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "cli/ManualPage.h"
#include "db/AtomicFile.h"
#include "db/ThisProcess.h"

#include <QTextStream>

#include <new>

namespace {

// Lines of at most `width` characters, broken between words; a word longer
// than that stands alone on its line.
QStringList Wrap(const QString& text, int width) {
    QStringList lines;
    QString line;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines.append(line);
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

// One command, wrapped to the terminal: its name always starts a line two
// spaces in (the completion and the manual page test read the names from
// there); every continued line is indented further. The summary stands beside
// the synopsis when the terminal is wide enough, else below it.
void printCommand(QTextStream& out, const Command& c, int width) {
    constexpr int column = 55, continued = 4, indent = 8, narrowest = 30;
    QStringList lines;
    const QStringList synopsis = Wrap(c.name + ' ' + c.usage(), width - continued);
    for (int i = 0; i < synopsis.size(); ++i)
        lines.append(QString(i == 0 ? 2 : continued, u' ') + synopsis[i]);
    if (width - column >= narrowest && lines.last().size() < column) {
        const QStringList summary = Wrap(c.summary, width - column);
        lines.last() = lines.last().leftJustified(column) + summary.value(0);
        for (int i = 1; i < summary.size(); ++i)
            lines.append(QString(column, u' ') + summary[i]);
    } else {
        for (const QString& line : Wrap(c.summary, width - indent))
            lines.append(QString(indent, u' ') + line);
    }
    for (const QString& line : lines)
        out << line << '\n';
}

void printHelp(QTextStream& out) {
    // Without a terminal or COLUMNS: the width terminals open with.
    const int columns = ThisProcess::TerminalColumns();
    const int width = qMax(40, columns > 0 ? columns : 80);
    const auto paragraph = [&out, width](const QString& text) {
        for (const QString& line : Wrap(text, width))
            out << line << '\n';
    };
    out << "Usage: vxgtool COMMAND [ARGUMENTS]\n";
    paragraph(QStringLiteral("Reads and changes head unit graphics databases (plain or .bz2)."));
    out << "\nCommands:\n";
    for (const Command& c : CommandRegistry::All())
        printCommand(out, c, width);
    out << "\nOptions:\n  --help     show this help\n  --version  show the version\n\n";
    paragraph(QStringLiteral("Exit status: 0 success, 1 failure, 2 wrong command line."));
}

// COMMAND --help: the synopsis, the summary and what each option does.
void printCommandHelp(QTextStream& out, const Command& c) {
    const int columns = ThisProcess::TerminalColumns();
    const int width = qMax(40, columns > 0 ? columns : 80);
    out << "Usage: vxgtool " << c.name << ' ' << c.usage() << '\n' << c.summary << '\n';
    if (!c.options.isEmpty())
        out << "\nOptions:\n";
    for (const CommandOption& o : c.options) {
        out << "  " << o.synopsis() << '\n';
        for (const QString& line : Wrap(o.help, width - 6))
            out << "      " << line << '\n';
    }
}

// Running out of memory anywhere in a command (loading, saving, importing,
// exporting) ends it with a message instead of an abort.
int runCommand(const Command& command, const QStringList& argv) {
    try {
        const CliArgs args(argv, command);
        if (!args.ok())
            return CommandContext::UsageError(command, args.error());
        CommandContext context(command, args);
        return command.run(context);
    } catch (const std::bad_alloc&) {
        QTextStream(stderr) << "vxgtool " << command.name << ": not enough memory\n";
        return ExitFailure;
    }
}

} // namespace

int ToolMain::Run(int& argc, char** argv, const MakeApp& makeApp) {
    const Command* first = argc > 1 ? CommandRegistry::Find(QString::fromLocal8Bit(argv[1])) : nullptr;
    AtomicFile::ReportSizeLimitAsError();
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
        out << ManualPage::Render(CommandRegistry::All(), QLatin1String(BuildInfo::PackageVersion),
                                  QStringLiteral(VXG_DATE));
        return ExitOk;
    }
    if (name == QLatin1String("--bash-completion")) {
        out << BashCompletion::Render(CommandRegistry::All());
        return ExitOk;
    }
    if (name == QLatin1String("--version")) {
        out << "vxgtool " << BuildInfo::PackageVersion << '\n';
        return ExitOk;
    }
    const Command* command = CommandRegistry::Find(name);
    if (!command) {
        err << "vxgtool: unknown command '" << name << "' (see vxgtool --help)\n";
        return ExitUsage;
    }
    if (args.contains(QLatin1String("--help"))) {
        printCommandHelp(out, *command);
        return ExitOk;
    }
    return runCommand(*command, args);
}
