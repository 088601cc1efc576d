#include "cli/CmdTextsSupport.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"

// Each command file has a namespace of its own: they compile together in groups.
namespace CmdRawdImport {

namespace {

int run(CommandContext& context) {
    return CmdTextsSupport::RunRawd(context, false);
}

const CommandRegistrar registrar({QStringLiteral("rawd-import"),
                                  QStringLiteral("FILE ELEMENT DIR [ENTRY...]"),
                                  3,
                                  -1,
                                  QStringLiteral("read raw data entries back from files of the same size"),
                                  {},
                                  true,
                                  run});

} // namespace

} // namespace CmdRawdImport
