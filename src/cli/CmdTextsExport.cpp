#include "cli/CliArgs.h"
#include "cli/CliDatabase.h"
#include "cli/CmdTextsSupport.h"
#include "cli/Command.h"
#include "db/GraphicDB.h"
#include "text/TextFile.h"

namespace {

int run(const QStringList& argv) {
    CliArgs args(argv, {}, {});
    if (!args.expect(2, 2).ok())
        return CliDatabase::UsageError(QStringLiteral("texts-export"), args.error());
    GraphicDB db;
    bool compressed = false;
    if (!CliDatabase::Load(db, args.positional()[0], compressed))
        return ExitFailure;
    const int section = CmdTextsSupport::FindSection(db, "TEXT");
    if (section < 0)
        return ExitFailure;
    QString error;
    if (!TextFile::Export(db, section, args.positional()[1], error)) {
        CmdTextsSupport::Report(error);
        return ExitFailure;
    }
    return ExitOk;
}

const CommandRegistrar registrar({QStringLiteral("texts-export"), QStringLiteral("FILE OUT"),
                                  QStringLiteral("write the texts of the first TEXT section to a UTF-16 text file"),
                                  run});

}  // namespace
