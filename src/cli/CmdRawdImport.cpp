#include "cli/CliArgs.h"
#include "cli/CliDatabase.h"
#include "cli/CmdTextsSupport.h"
#include "cli/Command.h"
#include "db/GraphicDB.h"
#include "text/RawDataJob.h"

namespace {

int run(const QStringList& argv) {
    CliArgs args(argv, {}, {QStringLiteral("-o")});
    if (!args.expect(3, -1).ok())
        return CliDatabase::UsageError(QStringLiteral("rawd-import"), args.error());
    if (!args.has(QStringLiteral("-o")))
        return CliDatabase::UsageError(QStringLiteral("rawd-import"), QStringLiteral("-o OUT is required"));
    GraphicDB db;
    CmdTextsSupport::RawdTarget target;
    if (const int status = CmdTextsSupport::LoadRawdTarget(args, QStringLiteral("rawd-import"), false, db, target))
        return status;
    const RawDataJob::Result result = RawDataJob::Import(db, target.section, target.element, target.entries,
                                                         target.folder, CmdTextsSupport::ReportAndGoOn);
    if (!CliDatabase::Save(db, args.option(QStringLiteral("-o")), target.compressed))
        return ExitFailure;
    return result.failures == 0 ? ExitOk : ExitFailure;
}

const CommandRegistrar registrar({QStringLiteral("rawd-import"), QStringLiteral("FILE ELEMENT DIR [ENTRY...] -o OUT"),
                                  QStringLiteral("read raw data entries back from files of the same size"), run});

}  // namespace
