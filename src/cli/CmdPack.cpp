#include "cli/CliArgs.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/ContainerFormat.h"
#include "db/DatabaseFile.h"
#include "db/DbStore.h"
#include "theme/ThemePack.h"

#include <QTextStream>

// Each command file has a namespace of its own: they compile together in groups.
namespace CmdPack {

namespace {

int Run(CommandContext& context) {
    const CliArgs& args = context.args();
    const QString out = args.positional()[1];
    DbStore db;
    QString error;
    if (!ThemePack::Pack(args.positional()[0], db, error)) {
        QTextStream(stderr) << error << '\n';
        return ExitFailure;
    }
    // The head unit tells the variant by the file's name alone.
    const bool compressed = DatabaseFile::IsCompressedPath(out);
    if (ContainerFormat::IsMapgfxPath(compressed ? out.chopped(4) : out) != db.IsMapgfx())
        QTextStream(stderr) << "Note: " << out << " is written " << (db.IsMapgfx() ? "in" : "without")
                            << " the MAPGFX layout the theme was unpacked from, but its name says otherwise; "
                               "it will not load as it was.\n";
    return context.Save(db, out) ? ExitOk : ExitFailure;
}

const CommandRegistrar
    registrar({QStringLiteral("pack"),
               QStringLiteral("DIR OUT"),
               2,
               2,
               QStringLiteral("build a database from an unpacked theme folder (OUT.bz2: compressed)"),
               {},
               false,
               Run});

} // namespace

} // namespace CmdPack
