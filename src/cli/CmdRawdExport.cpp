#include "cli/CmdTextsSupport.h"
#include "cli/Command.h"

namespace {

int run(const QStringList& argv) { return CmdTextsSupport::RunRawd(argv, QStringLiteral("rawd-export"), true); }

const CommandRegistrar registrar({QStringLiteral("rawd-export"), QStringLiteral("FILE ELEMENT DIR [ENTRY...]"),
                                  QStringLiteral("write raw data entries to files under DIR (all when none named)"),
                                  run});

}  // namespace
