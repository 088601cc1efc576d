#include "cli/CliArgs.h"
#include "cli/CliDatabase.h"
#include "cli/Command.h"
#include "db/GraphicDB.h"
#include "check/DatabaseCheck.h"

#include <QTextStream>

namespace {

int run(const QStringList& argv) {
    CliArgs args(argv, {QStringLiteral("--json")}, {});
    if (!args.expect(1, 1).ok())
        return CliDatabase::UsageError(QStringLiteral("check"), args.error());
    GraphicDB db;
    bool compressed = false;
    const QString path = args.positional()[0];
    if (!CliDatabase::Load(db, path, compressed))
        return ExitFailure;
    const QList<CheckReport::Problem> problems = DatabaseCheck::Run(db, path);
    QTextStream out(stdout);
    if (args.flag(QStringLiteral("--json")))
        out << DatabaseCheck::ToJson(problems);
    else
        for (const CheckReport::Problem& problem : problems)
            out << CheckReport::LineOf(problem) << '\n';
    return problems.isEmpty() ? ExitOk : ExitFailure;
}

const CommandRegistrar registrar(
    {QStringLiteral("check"), QStringLiteral("FILE [--json]"),
     QStringLiteral("list every reference and size a head unit would trip over, one line per problem (exit 1 when any)"),
     run});

}  // namespace
