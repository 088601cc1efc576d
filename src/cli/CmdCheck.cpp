/*
 * Implements the check command: it loads one database, runs DatabaseCheck over it, and prints the
 * problems found, either one text line each or, with --json, as one JSON document. The exit status
 * alone tells a script whether anything was found.
 */
#include "check/DatabaseCheck.h"
#include "cli/CliArgs.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/GraphicDB.h"

#include <QTextStream>

// Each command file has a namespace of its own: they compile together in groups.
namespace CmdCheck {

namespace {

int run(CommandContext& context) {
    const CliArgs& args = context.args();
    GraphicDB db;
    const QString path = args.positional()[0];
    if (!context.Load(db, path))
        return ExitFailure;
    const QList<CheckReport::Problem> problems = DatabaseCheck::Run(db, path);
    QTextStream out(stdout);
    if (args.flag(QStringLiteral("--json")))
        out << DatabaseCheck::ToJson(problems);
    else
        for (const CheckReport::Problem& problem : problems)
            out << CheckReport::LineOf(problem) << '\n';
    // An empty list means the database passed (exit 0). Any problem gives exit 1 even though the
    // check itself ran.
    return problems.isEmpty() ? ExitOk : ExitFailure;
}

const CommandRegistrar registrar(
    {QStringLiteral("check"),
     QStringLiteral("FILE"),
     1,
     1,
     QStringLiteral(
         "list every reference and size a head unit would trip over, one line per problem (exit 1 when any)"),
     {CommandOption::Flag(QStringLiteral("--json"), QStringLiteral("print JSON instead of text"))},
     false,
     run});

} // namespace

} // namespace CmdCheck
