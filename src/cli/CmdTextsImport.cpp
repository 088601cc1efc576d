#include "cli/CliArgs.h"
#include "cli/CmdTextsSupport.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/GraphicDB.h"
#include "text/PoFile.h"
#include "text/TextFile.h"

// Each command file has a namespace of its own: they compile together in groups.
namespace CmdTextsImport {

namespace {

// The texts of a PO file; problems named on stderr.
int importPo(CommandContext& context, GraphicDB& db, QStringList& problems) {
    if (context.LoadSection(db, context.positional()[0], "TEXT") < 0)
        return ExitFailure;
    QString error;
    const QString& path = context.positional()[1];
    if (!PoFile::Import(db, path, error, &problems)) {
        CmdTextsSupport::Report(error);
        return ExitFailure;
    }
    for (const QString& problem : problems)
        CmdTextsSupport::Report(path + QStringLiteral(": ") + problem);
    return ExitOk;
}

int run(CommandContext& context) {
    GraphicDB db;
    TextFile::Problems problems;
    const int status = PoFile::IsPoName(context.positional()[1])
                           ? importPo(context, db, problems)
                           : CmdTextsSupport::TransferTexts(context, false, db, &problems);
    if (status)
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

const CommandRegistrar registrar(
    {QStringLiteral("texts-import"),
     QStringLiteral("FILE IN"),
     2,
     2,
     QStringLiteral(
         "replace texts of the first TEXT section from a UTF-16 text file (HEX<tab>TEXT lines; key 10 "
         "means 0010; a refused line imports nothing), or from the msgstr of a gettext PO file when IN "
         "ends in .po or .pot (empty msgstr keeps the text; fuzzy and obsolete entries are skipped)"),
     {},
     true,
     run});

} // namespace

} // namespace CmdTextsImport
