/*
 * Implements the compass command: it loads a database and a turnable picture, and optionally a
 * fixed picture, and recomposes the frames of compass 1, 2 or both. The placement options are
 * parsed and checked before any file is loaded, so a usage mistake costs no reading. For each
 * chosen compass, the current frames are loaded, missing ones are warned about, and CompassCompose
 * builds new frames from the two pictures. All the writes are collected and handed to
 * CmdToolSupport::Write in one call.
 */
#include "cli/CliArgs.h"
#include "cli/CmdToolSupport.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/GraphicDB.h"
#include "tools/CompassTool.h"

// Each command file has a namespace of its own: they compile together in groups.
namespace CmdCompass {

namespace {

const QString Name = QStringLiteral("compass");

// "X,Y,SCALE" per compass: none (defaults), one for every compass, or one each.
bool Placements(const QStringList& texts, int compasses, QList<QList<int>>& out, const QString& option,
                QString& error) {
    // Every compass starts at 0,0 with scale 100, and keeps that when the option is not given at
    // all.
    out = QList<QList<int>>(compasses, QList<int>{0, 0, 100});
    // With two compasses, one or two texts are accepted and three are refused. With one compass,
    // any count above one is refused.
    if (texts.size() > 1 && texts.size() != compasses) {
        error = QStringLiteral("give %1 once, or once per compass").arg(option);
        return false;
    }
    // A single text is reused for every compass (index 0); otherwise text c goes to compass c. The
    // loop does nothing when the option is absent, so the defaults stay.
    for (int c = 0; c < compasses && !texts.isEmpty(); ++c) {
        const auto n = CmdToolSupport::Numbers(texts[texts.size() == 1 ? 0 : c], 3);
        if (!n) {
            error = QStringLiteral("%1 takes X,Y,SCALE").arg(option);
            return false;
        }
        out[c] = *n;
    }
    return true;
}

int run(CommandContext& context) {
    const CliArgs& args = context.args();
    const QString out = context.out();
    const QString which = args.option("--compass", "both");
    QList<int> compasses;
    if (which == QLatin1String("both"))
        compasses = {1, 2};
    else if (which == QLatin1String("1") || which == QLatin1String("2"))
        compasses = {which.toInt()};
    else
        return context.UsageError(QStringLiteral("--compass takes 1, 2 or both"));
    QList<QList<int>> fixedPlaces, turnPlaces;
    QString error;
    // Both calls report through the same error string. The second Placements call runs only when
    // the first succeeds.
    if (!Placements(args.all("--fixed-at"), int(compasses.size()), fixedPlaces, "--fixed-at", error) ||
        !Placements(args.all("--turn-at"), int(compasses.size()), turnPlaces, "--turn-at", error))
        return context.UsageError(error);

    GraphicDB db;
    if (!context.Load(db, args.positional()[0]))
        return ExitFailure;
    const auto turn =
        CmdToolSupport::LoadSource(args.positional()[1], true, args.option("--turn-crop"), true);
    if (!turn)
        return ExitFailure;
    QImage fixed;
    if (args.has("--fixed")) {
        const auto loaded =
            CmdToolSupport::LoadSource(args.option("--fixed"), true, args.option("--fixed-crop"), true);
        if (!loaded)
            return ExitFailure;
        fixed = *loaded;
    }
    ImageWrites writes;
    for (int i = 0; i < compasses.size(); ++i) {
        const QList<QImage> current = CompassTool::LoadCompassFrames(db, compasses[i]);
        CmdToolSupport::WarnMissing(db, CompassTool::Missing(current, compasses[i]));
        CompassPlacement p;
        p.fixedX = fixedPlaces[i][0];
        p.fixedY = fixedPlaces[i][1];
        // Scales pass through LimitScale before use, so the scale given on the command line may
        // not be the one applied.
        p.fixedScale = CompassCompose::LimitScale(fixedPlaces[i][2]);
        p.turnX = turnPlaces[i][0];
        p.turnY = turnPlaces[i][1];
        p.turnScale = CompassCompose::LimitScale(turnPlaces[i][2]);
        // The fixed picture is drawn above the turning one unless --fixed-below is given.
        p.fixedOnTop = !args.flag("--fixed-below");
        writes +=
            CompassCompose::Writes(compasses[i], CompassCompose::ComposeFrames(current, *turn, fixed, p));
    }
    return CmdToolSupport::Write(db, writes, QStringLiteral("Compass"), out);
}

const CommandRegistrar registrar(
    {Name,
     QStringLiteral("FILE TURNABLE"),
     2,
     2,
     QStringLiteral(
         "the compass frames from a turnable and a fixed picture (one --...-at per compass when both)"),
     {CommandOption::Text(QStringLiteral("--fixed"), QStringLiteral("PICTURE"),
                          QStringLiteral("the picture that does not turn")),
      CommandOption::Text(QStringLiteral("--compass"), QStringLiteral("1|2|both"),
                          QStringLiteral("which compass to draw (default both)")),
      CmdToolSupport::CropOption(QStringLiteral("--turn-crop"), QStringLiteral("the turnable picture")),
      CmdToolSupport::CropOption(QStringLiteral("--fixed-crop"), QStringLiteral("the fixed picture")),
      CommandOption::Text(
          QStringLiteral("--fixed-at"), QStringLiteral("X,Y,SCALE"),
          QStringLiteral("where the fixed picture goes and its scale in percent; once, or once per compass"))
          .Repeatable()
          .Numbers(3),
      CommandOption::Text(
          QStringLiteral("--turn-at"), QStringLiteral("X,Y,SCALE"),
          QStringLiteral(
              "where the turnable picture goes and its scale in percent; once, or once per compass"))
          .Repeatable()
          .Numbers(3),
      CommandOption::Flag(QStringLiteral("--fixed-below"),
                          QStringLiteral("draw the fixed picture under the turning one"))},
     true,
     run});

} // namespace

} // namespace CmdCompass
