#include "cli/CliArgs.h"
#include "cli/CliDatabase.h"
#include "cli/Command.h"
#include "db/DbStore.h"

namespace {

int run(const QStringList& argv) {
    CliArgs args(argv, {}, {});
    if (!args.expect(2, 2).ok())
        return CliDatabase::UsageError(QStringLiteral("copy"), args.error());
    DbStore db;
    bool compressed = false;
    if (!CliDatabase::Load(db, args.positional()[0], compressed))
        return ExitFailure;
    return CliDatabase::Save(db, args.positional()[1]) ? ExitOk : ExitFailure;
}

const CommandRegistrar registrar({QStringLiteral("copy"), QStringLiteral("IN OUT"),
                                  QStringLiteral("load and save again, compressed when OUT ends in .bz2, with its descriptor"),
                                  run});

}  // namespace
