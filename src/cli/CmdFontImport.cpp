/*
 * Implements the font-import command: it loads the database, finds the base font named by INDEX,
 * rebuilds it from the glyph strip picture at STRIP through FontStripFile::Import, and saves the
 * database only when the import succeeds.
 */
#include "cli/CliArgs.h"
#include "cli/CmdFontSupport.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/GraphicDB.h"
#include "font/FontStripFile.h"

#include <QTextStream>

// Each command file has a namespace of its own: they compile together in groups.
namespace CmdFontImport {

namespace {

int Run(CommandContext& context) {
    const CliArgs& args = context.args();
    GraphicDB db;
    CmdFontSupport::Target target;
    // Passing false lets an empty slot be the target, so a strip can be imported where no record
    // exists yet.
    if (const int status = CmdFontSupport::Load(context, db, target, false))
        return status;
    const QString path = args.positional()[2];
    QString why;
    const auto result = FontStripFile::Import(db, target.section, target.element, path, &why);
    if (result != FontStripFile::Result::Done) {
        // Here false selects the import wording of the message.
        QTextStream(stderr) << FontStripFile::Message(result, path, false, why) << '\n';
        return ExitFailure;
    }
    return context.Save(db) ? ExitOk : ExitFailure;
}

const CommandRegistrar registrar({QStringLiteral("font-import"),
                                  QStringLiteral("FILE INDEX STRIP"),
                                  3,
                                  3,
                                  QStringLiteral("rebuild a base font from a glyph strip picture"),
                                  {},
                                  true,
                                  Run});

} // namespace

} // namespace CmdFontImport
