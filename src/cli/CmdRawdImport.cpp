#include "cli/CmdTextsSupport.h"
#include "cli/Command.h"

namespace {

int run(const QStringList& argv) { return CmdTextsSupport::RunRawd(argv, QStringLiteral("rawd-import"), false); }

const CommandRegistrar registrar({QStringLiteral("rawd-import"), QStringLiteral("FILE ELEMENT DIR [ENTRY...] -o OUT"),
                                  QStringLiteral("read raw data entries back from files of the same size"), run});

}  // namespace
