/*
 * Implements the font-export command: it loads the database, finds the base font named by INDEX,
 * and writes it to OUT.bmp as a glyph strip through FontStripFile::Export, without saving the
 * database.
 */
#include "cli/CliArgs.h"
#include "cli/CmdFontSupport.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/GraphicDB.h"
#include "font/FontStripFile.h"

#include <QTextStream>

// Each command file has a namespace of its own: they compile together in groups.
namespace CmdFontExport {

namespace {

int Run(CommandContext& context) {
    const CliArgs& args = context.args();
    GraphicDB db;
    CmdFontSupport::Target target;
    // Passing true makes an empty slot an error, because there is no record to export.
    if (const int status = CmdFontSupport::Load(context, db, target, true))
        return status;
    const QString path = args.positional()[2];
    QString why;
    const auto result = FontStripFile::Export(db, target.section, target.element, path, &why);
    if (result != FontStripFile::Result::Done) {
        // The true argument selects the export wording of the message; the import command passes
        // false.
        QTextStream(stderr) << FontStripFile::Message(result, path, true, why) << '\n';
        return ExitFailure;
    }
    return ExitOk;
}

const CommandRegistrar registrar({QStringLiteral("font-export"),
                                  QStringLiteral("FILE INDEX OUT.bmp"),
                                  3,
                                  3,
                                  QStringLiteral("write a base font as its glyph strip (32-bit BMP)"),
                                  {},
                                  false,
                                  Run});

} // namespace

} // namespace CmdFontExport
