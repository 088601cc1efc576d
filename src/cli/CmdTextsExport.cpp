#include "cli/CliArgs.h"
#include "cli/CliDatabase.h"
#include "cli/CmdTextsSupport.h"
#include "cli/Command.h"
#include "db/GraphicDB.h"

namespace {

int run(const QStringList& argv) {
    CliArgs args(argv, {}, {});
    if (!args.expect(2, 2).ok())
        return CliDatabase::UsageError(QStringLiteral("texts-export"), args.error());
    GraphicDB db;
    bool compressed = false;
    return CmdTextsSupport::TransferTexts(args, true, db, compressed);
}

const CommandRegistrar registrar({QStringLiteral("texts-export"), QStringLiteral("FILE OUT"),
                                  QStringLiteral("write the texts of the first TEXT section to a UTF-16 text file"),
                                  run});

}  // namespace
