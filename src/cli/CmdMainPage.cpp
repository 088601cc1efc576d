#include "cli/CliArgs.h"
#include "cli/CliDatabase.h"
#include "cli/CmdToolSupport.h"
#include "cli/Command.h"
#include "db/GraphicDB.h"
#include "tools/MainPageTool.h"

#include <QColor>
#include <QTextStream>

namespace {

const QString Name = QStringLiteral("main-page");

int run(const QStringList& argv)
{
    CliArgs args(argv, {}, {"-o", "--crop", "--decoration", "--color"});
    if (!args.expect(2, 2).ok())
        return CliDatabase::UsageError(Name, args.error());
    const QString out = args.option("-o");
    if (out.isEmpty())
        return CliDatabase::UsageError(Name, QStringLiteral("missing -o OUT"));
    bool numeric = false;
    const int decoration = args.option("--decoration", "0").toInt(&numeric);
    if (!numeric || decoration < 0 || decoration > 4)
        return CliDatabase::UsageError(Name, QStringLiteral("--decoration takes 0 to 4"));
    const QColor colour(args.option("--color", "#FFFFFF"));
    if (!colour.isValid() || !args.option("--color", "#FFFFFF").startsWith(u'#'))
        return CliDatabase::UsageError(Name, QStringLiteral("--color takes #RRGGBB"));

    GraphicDB db;
    bool compressed = false;
    if (!CliDatabase::Load(db, args.positional()[0], compressed))
        return ExitFailure;
    const MainPageTool tool(db);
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
    {Name, QStringLiteral("FILE PICTURE [--crop X,Y,W,H] [--decoration KEY] [--color #RRGGBB] -o OUT"),
     QStringLiteral("main page background from a picture (decoration 0 none, 1 lines, 2 frames, 3 shadow, "
                    "4 balloon)"),
     run});

}  // namespace
