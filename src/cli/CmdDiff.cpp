#include "cli/CliArgs.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/DbStore.h"
#include "theme/ThemeDiff.h"
#include "theme/ThemeDiffReport.h"
#include "theme/ThemePack.h"

#include <QFileInfo>
#include <QTextStream>

// Each command file has a namespace of its own: they compile together in groups.
namespace CmdDiff {

namespace {

// A database file (plain or .bz2) or an unpacked theme folder.
bool LoadEither(CommandContext& context, DbStore& db, const QString& path) {
    if (QFileInfo(path).isDir()) {
        QString error;
        if (ThemePack::Pack(path, db, error))
            return true;
        QTextStream(stderr) << error << '\n';
        return false;
    }
    return context.Load(db, path);
}

int Run(CommandContext& context) {
    const CliArgs& args = context.args();
    DbStore a, b;
    // Like diff(1): trouble reading either side is not an answer, so it
    // shares the usage error's status rather than "they differ".
    if (!LoadEither(context, a, args.positional()[0]) || !LoadEither(context, b, args.positional()[1]))
        return ExitUsage;
    const ThemeDiff diff = ThemeDiff::Compare(a, b);
    QTextStream out(stdout);
    if (args.flag(QStringLiteral("--json")))
        out << QString::fromUtf8(diff.Json());
    else
        out << diff.Text();
    out.flush();
    if (args.has(QStringLiteral("--html"))) {
        QString error, note;
        const bool written = ThemeDiffReport::Write(diff, a, b, args.positional()[0], args.positional()[1],
                                                    args.option(QStringLiteral("--html")), error, &note);
        if (!note.isEmpty())
            QTextStream(stderr) << note << '\n';
        if (!written) {
            QTextStream(stderr) << error << '\n';
            return ExitUsage;
        }
    }
    return diff.same() ? ExitOk : ExitFailure;
}

const CommandRegistrar registrar(
    {QStringLiteral("diff"),
     QStringLiteral("A B"),
     2,
     2,
     QStringLiteral("compare two databases or theme folders; exit 0 equal, 1 different"),
     {CommandOption::Flag(QStringLiteral("--json"), QStringLiteral("print JSON instead of text")),
      CommandOption::Text(QStringLiteral("--html"), QStringLiteral("DIR"),
                          QStringLiteral("also write a report with pictures into DIR (new files only)"))},
     false,
     Run});

} // namespace

} // namespace CmdDiff
