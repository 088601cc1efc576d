#include "cli/CliArgs.h"
#include "cli/CliDatabase.h"
#include "cli/CmdTextsSupport.h"
#include "cli/Command.h"
#include "db/GraphicDB.h"
#include "text/RawDataJob.h"

namespace {

int run(const QStringList& argv) {
    CliArgs args(argv, {}, {});
    if (!args.expect(3, -1).ok())
        return CliDatabase::UsageError(QStringLiteral("rawd-export"), args.error());
    GraphicDB db;
    CmdTextsSupport::RawdTarget target;
    if (const int status = CmdTextsSupport::LoadRawdTarget(args, QStringLiteral("rawd-export"), true, db, target))
        return status;
    const RawDataJob::Result result = RawDataJob::Export(db, target.section, target.element, target.entries,
                                                         target.folder, CmdTextsSupport::ReportAndGoOn);
    return result.failures == 0 ? ExitOk : ExitFailure;
}

const CommandRegistrar registrar({QStringLiteral("rawd-export"), QStringLiteral("FILE ELEMENT DIR [ENTRY...]"),
                                  QStringLiteral("write raw data entries to files under DIR (all when none named)"),
                                  run});

}  // namespace
