/*
 * Implements the "texts-check" command, which loads FILE, runs TextsCheck over it and prints the
 * report. The report is printed either as text lines or as JSON. The exit status follows only
 * report.passed().
 */
#include "check/TextsCheck.h"
#include "cli/CliArgs.h"
#include "cli/CommandContext.h"
#include "cli/Command.h"
#include "db/GraphicDB.h"

#include <QTextStream>

// Each command file has a namespace of its own: they compile together in groups.
namespace CmdTextsCheck {

namespace {

int run(CommandContext& context) {
    const CliArgs& args = context.args();
    GraphicDB db;
    if (!context.Load(db, args.positional()[0]))
        return ExitFailure;
    const TextsCheck::Report report = TextsCheck::Run(db);
    QTextStream out(stdout);
    // In JSON mode the notes go to stderr, so stdout holds the JSON document alone.
    if (args.flag(QStringLiteral("--json"))) {
        out << TextsCheck::ToJson(report);
        QTextStream err(stderr);
        for (const QString& note : report.notes)
            err << "note: " << note << '\n';
    } else {
        for (const QString& line : TextsCheck::Lines(report))
            out << line << '\n';
    }
    // Notes do not affect the exit status; only the report's pass result does.
    return report.passed() ? ExitOk : ExitFailure;
}

const CommandRegistrar registrar(
    {QStringLiteral("texts-check"),
     QStringLiteral("FILE"),
     1,
     1,
     QStringLiteral(
         "list the characters each FONT element cannot draw and the fixed texts wider than their widget "
         "(widths are estimates; exit 1 when a text has no FONT element drawing it all, or is too wide)"),
     {CommandOption::Flag(QStringLiteral("--json"), QStringLiteral("write the report as JSON"))},
     false,
     run});

} // namespace

} // namespace CmdTextsCheck
