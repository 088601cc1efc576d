#include "cli/CliArgs.h"
#include "cli/CmdTextsSupport.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/GraphicDB.h"

namespace {

int run(CommandContext& context) {
    GraphicDB db;
    return CmdTextsSupport::TransferTexts(context, true, db);
}

const CommandRegistrar
    registrar({QStringLiteral("texts-export"),
               QStringLiteral("FILE OUT"),
               2,
               2,
               QStringLiteral("write the texts of the first TEXT section to a UTF-16 text file"),
               {},
               false,
               run});

} // namespace
