/*
 * Implements unpack. It checks that DIR can take the output before loading THEME, then has
 * ThemeUnpack write the database there. Notes are printed to stderr whether or not the unpack
 * succeeds, followed by the error on failure.
 */
#include "cli/CliArgs.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/DbStore.h"
#include "theme/ThemeUnpack.h"

#include <QTextStream>

// Each command file has a namespace of its own: they compile together in groups.
namespace CmdUnpack {

namespace {

int Run(CommandContext& context) {
    const CliArgs& args = context.args();
    const QString dir = args.positional()[1];
    // Checking DIR first means an existing non-empty folder is a usage error and THEME is never
    // read.
    if (!ThemeUnpack::CanUnpackInto(dir))
        return context.UsageError(QStringLiteral("%1 exists and is not an empty folder").arg(dir));
    DbStore db;
    if (!context.Load(db, args.positional()[0]))
        return ExitFailure;
    QStringList notes;
    QString error;
    const bool ok = ThemeUnpack::Unpack(db, dir, notes, error);
    QTextStream err(stderr);
    for (const QString& note : notes)
        err << note << '\n';
    if (!ok) {
        err << error << '\n';
        return ExitFailure;
    }
    return ExitOk;
}

const CommandRegistrar
    registrar({QStringLiteral("unpack"),
               QStringLiteral("THEME DIR"),
               2,
               2,
               QStringLiteral("write a database as a folder of ordinary files (DIR new or empty)"),
               {},
               false,
               Run});

} // namespace

} // namespace CmdUnpack
