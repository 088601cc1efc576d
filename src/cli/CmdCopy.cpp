#include "cli/CliArgs.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/DbStore.h"

// Each command file has a namespace of its own: they compile together in groups.
namespace CmdCopy {

namespace {

int run(CommandContext& context) {
    const CliArgs& args = context.args();
    DbStore db;
    if (!context.Load(db, args.positional()[0]))
        return ExitFailure;
    return context.Save(db, args.positional()[1]) ? ExitOk : ExitFailure;
}

const CommandRegistrar
    registrar({QStringLiteral("copy"),
               QStringLiteral("IN OUT"),
               2,
               2,
               QStringLiteral("load and save again, compressed when OUT ends in .bz2, with its descriptor"),
               {},
               false,
               run});

} // namespace

} // namespace CmdCopy
