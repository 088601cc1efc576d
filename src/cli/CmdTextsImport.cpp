#include "cli/CliArgs.h"
#include "cli/CmdTextsSupport.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/GraphicDB.h"

namespace {

int run(CommandContext& context) {
    GraphicDB db;
    TextFile::Problems problems;
    if (const int status = CmdTextsSupport::TransferTexts(context, false, db, &problems))
        return status;
    // When nothing was stored (every line refused, or a file refused as a
    // whole) OUT would be FILE again, and in place a rewrite for nothing.
    if (!problems.isEmpty() && !db.history()->canUndo()) {
        CmdTextsSupport::Report(QStringLiteral("No text imported; %1 not written.").arg(context.out()));
        return ExitFailure;
    }
    // What could be imported is saved; the problems listed make the run a failure all the same.
    if (!context.Save(db))
        return ExitFailure;
    return problems.isEmpty() ? ExitOk : ExitFailure;
}

const CommandRegistrar
    registrar({QStringLiteral("texts-import"),
               QStringLiteral("FILE IN"),
               2,
               2,
               QStringLiteral("replace texts of the first TEXT section from a UTF-16 text file (HEX<tab>TEXT "
                              "lines; key 10 means 0010; a refused line imports nothing)"),
               {},
               true,
               run});

} // namespace
