#include "check/TextsCheck.h"
#include "cli/CliArgs.h"
#include "cli/CliDatabase.h"
#include "cli/Command.h"
#include "db/GraphicDB.h"

#include <QTextStream>

namespace {

int run(const QStringList& argv) {
    CliArgs args(argv, {QStringLiteral("--json")}, {});
    if (!args.expect(1, 1).ok())
        return CliDatabase::UsageError(QStringLiteral("texts-check"), args.error());
    GraphicDB db;
    bool compressed = false;
    if (!CliDatabase::Load(db, args.positional()[0], compressed))
        return ExitFailure;
    const TextsCheck::Report report = TextsCheck::Run(db);
    QTextStream out(stdout);
    if (args.flag(QStringLiteral("--json"))) {
        out << TextsCheck::ToJson(report);
        QTextStream err(stderr);
        for (const QString& note : report.notes)
            err << "note: " << note << '\n';
    } else {
        for (const QString& line : TextsCheck::Lines(report))
            out << line << '\n';
    }
    return report.passed() ? ExitOk : ExitFailure;
}

const CommandRegistrar registrar(
    {QStringLiteral("texts-check"), QStringLiteral("FILE [--json]"),
     QStringLiteral("list the characters each FONT element cannot draw and the fixed texts wider than their widget "
                    "(widths are estimates; exit 1 when a text has no FONT element drawing it all, or is too wide)"),
     run});

}  // namespace
