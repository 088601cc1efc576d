#include "cli/CliArgs.h"
#include "cli/CliDatabase.h"
#include "cli/CmdTextsSupport.h"
#include "cli/Command.h"
#include "db/GraphicDB.h"
#include "text/PoFile.h"

namespace {

// The texts of a PO file; problems named on stderr.
int importPo(const CliArgs& args, GraphicDB& db, QStringList& problems) {
    bool compressed = false;
    if (CliDatabase::LoadSection(db, args.positional()[0], "TEXT", compressed) < 0)
        return ExitFailure;
    QString error;
    const QString& path = args.positional()[1];
    if (!PoFile::Import(db, path, error, &problems)) {
        CmdTextsSupport::Report(error);
        return ExitFailure;
    }
    for (const QString& problem : problems)
        CmdTextsSupport::Report(path + QStringLiteral(": ") + problem);
    return ExitOk;
}

int run(const QStringList& argv) {
    CliArgs args(argv, {}, {QStringLiteral("-o")});
    if (!args.expect(2, 2).ok())
        return CliDatabase::UsageError(QStringLiteral("texts-import"), args.error());
    if (!args.has(QStringLiteral("-o")))
        return CliDatabase::UsageError(QStringLiteral("texts-import"), QStringLiteral("-o OUT is required"));
    GraphicDB db;
    bool compressed = false;
    QStringList problems;
    const int status = PoFile::IsPoName(args.positional()[1])
        ? importPo(args, db, problems)
        : CmdTextsSupport::TransferTexts(args, false, db, compressed, &problems);
    if (status)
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

const CommandRegistrar registrar(
    {QStringLiteral("texts-import"), QStringLiteral("FILE IN -o OUT"),
     QStringLiteral("replace texts of the first TEXT section from a UTF-16 text file (HEX<tab>TEXT lines; key 10 "
                    "means 0010; a refused line imports nothing), or from the msgstr of a gettext PO file when IN "
                    "ends in .po or .pot (empty msgstr keeps the text; fuzzy and obsolete entries are skipped)"),
     run});

}  // namespace
