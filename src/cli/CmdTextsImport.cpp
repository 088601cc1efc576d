#include "cli/CliArgs.h"
#include "cli/CliDatabase.h"
#include "cli/CmdTextsSupport.h"
#include "cli/Command.h"
#include "db/GraphicDB.h"

namespace {

int run(const QStringList& argv) {
    CliArgs args(argv, {}, {QStringLiteral("-o")});
    if (!args.expect(2, 2).ok())
        return CliDatabase::UsageError(QStringLiteral("texts-import"), args.error());
    if (!args.has(QStringLiteral("-o")))
        return CliDatabase::UsageError(QStringLiteral("texts-import"), QStringLiteral("-o OUT is required"));
    GraphicDB db;
    bool compressed = false;
    TextFile::Problems problems;
    if (const int status = CmdTextsSupport::TransferTexts(args, false, db, compressed, &problems))
        return status;
    // When nothing was stored (every line refused, or a file refused as a
    // whole) OUT would be FILE again, and in place a rewrite for nothing.
    if (!problems.isEmpty() && !db.history()->canUndo()) {
        CmdTextsSupport::Report(QStringLiteral("No text imported; %1 not written.").arg(args.option(QStringLiteral("-o"))));
        return ExitFailure;
    }
    // What could be imported is saved; the problems listed make the run a failure all the same.
    if (!CliDatabase::Save(db, args.option(QStringLiteral("-o"))))
        return ExitFailure;
    return problems.isEmpty() ? ExitOk : ExitFailure;
}

const CommandRegistrar registrar({QStringLiteral("texts-import"), QStringLiteral("FILE IN -o OUT"),
                                  QStringLiteral("replace texts of the first TEXT section from a UTF-16 text file "
                                                 "(HEX<tab>TEXT lines; key 10 means 0010; a refused line imports nothing)"),
                                  run});

}  // namespace
