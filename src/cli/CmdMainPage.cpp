/*
 * Implements the main-page command, which builds a main page background from a picture. run checks
 * --decoration and --color before loading FILE, then builds a MainPageTool over the database,
 * warns about what it reports missing and stops if the tool is unusable. It loads the source
 * picture with the optional --crop, composes it with the tool's geometry, decoration and colour,
 * and passes the tool's writes to CmdToolSupport::Write.
 */
#include "cli/CliArgs.h"
#include "cli/CmdToolSupport.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/GraphicDB.h"
#include "tools/MainPageTool.h"

#include <QColor>
#include <QTextStream>

// Each command file has a namespace of its own: they compile together in groups.
namespace CmdMainPage {

namespace {

const QString Name = QStringLiteral("main-page");

int run(CommandContext& context) {
    const CliArgs& args = context.args();
    const QString out = context.out();
    const int decoration = args.integer(QStringLiteral("--decoration"), 0);
    const QColor colour(args.option("--color", "#FFFFFF"));
    // QColor alone also accepts colour names such as "red"; requiring a leading # limits input to
    // the hex form. The default is white.
    if (!colour.isValid() || !args.option("--color", "#FFFFFF").startsWith(u'#'))
        return context.UsageError(QStringLiteral("--color takes #RRGGBB"));

    GraphicDB db;
    if (!context.Load(db, args.positional()[0]))
        return ExitFailure;
    const MainPageTool tool(db);
    // Missing parts only produce warnings; usable() alone decides whether the run goes on.
    CmdToolSupport::WarnMissing(db, tool.missing());
    if (!tool.usable()) {
        QTextStream(stderr) << tool.refusal() << '\n';
        return ExitFailure;
    }
    const auto crop = CmdToolSupport::LoadSource(args.positional()[1], false, args.option("--crop"), true);
    if (!crop)
        return ExitFailure;
    const QImage composed = MainPageCompose::Compose(*crop, tool.geometry(), decoration, colour);
    return CmdToolSupport::Write(db, tool.Writes(composed), QStringLiteral("Main page background"), out);
}

const CommandRegistrar registrar(
    {Name,
     QStringLiteral("FILE PICTURE"),
     2,
     2,
     QStringLiteral(
         "main page background from a picture (decoration 0 none, 1 lines, 2 frames, 3 shadow, 4 balloon)"),
     {CmdToolSupport::CropOption(QStringLiteral("--crop"), QStringLiteral("the picture")),
      CommandOption::Integer(QStringLiteral("--decoration"), QStringLiteral("KEY"), 0, 4,
                             QStringLiteral("0 none, 1 lines, 2 frames, 3 shadow, 4 balloon (default 0)")),
      CommandOption::Text(QStringLiteral("--color"), QStringLiteral("#RRGGBB"),
                          QStringLiteral("the decoration colour (default #FFFFFF)"))},
     true,
     run});

} // namespace

} // namespace CmdMainPage
