#include "cli/CmdTextsSupport.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"

// Each command file has a namespace of its own: they compile together in groups.
namespace CmdRawdExport {

namespace {

int run(CommandContext& context) {
    return CmdTextsSupport::RunRawd(context, true);
}

const CommandRegistrar
    registrar({QStringLiteral("rawd-export"),
               QStringLiteral("FILE ELEMENT DIR [ENTRY...]"),
               3,
               -1,
               QStringLiteral("write raw data entries to files under DIR (all when none named)"),
               {},
               false,
               run});

} // namespace

} // namespace CmdRawdExport
