/*
 * Shared by the font commands: Load parses INDEX before loading the BFNT section of FILE and then
 * checks the index against that section, and PageText formats a page label.
 */
#include "cli/CmdFontSupport.h"
#include "cli/CliArgs.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/GraphicDB.h"

#include <QTextStream>

int CmdFontSupport::Load(CommandContext& context, GraphicDB& db, Target& target, bool needRecord) {
    const CliArgs& args = context.args();
    int index = 0;
    if (!CliArgs::ParseIndex(args.positional()[1], index))
        return context.UsageError(QStringLiteral("bad base font index %1").arg(args.positional()[1]));
    target.section = context.LoadSection(db, args.positional()[0], "BFNT");
    if (target.section < 0)
        return ExitFailure;
    const int count = db.GetElementCount(target.section);
    // An index past the count always fails. An empty slot fails only when needRecord is set, as it
    // is for export and build.
    if (index >= count || (needRecord && !db.HasElement(target.section, index))) {
        QTextStream(stderr) << "No base font " << QString::asprintf("%04X", index) << '\n';
        return ExitFailure;
    }
    target.element = index;
    return ExitOk;
}

QString CmdFontSupport::PageText(int highByte) {
    // Only bits 8 to 15 are shown, so 0x0412 gives 04xx.
    return QString::asprintf("%02Xxx", (highByte >> 8) & 0xFF);
}
