/*
 * Declares the car-shape command and its run step. The run step reads each --target with its
 * optional placement, loads the database and settles a placement for each target, either the
 * default for the tool's layout or the four numbers given. For each target it passes the tool's
 * missing list to WarnMissing, then loads the source picture with its crop and writes the tool's
 * result.
 */
#include "cli/CliArgs.h"
#include "cli/CmdToolSupport.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/GraphicDB.h"
#include "tools/CarShapeTool.h"

// Each command file has a namespace of its own: they compile together in groups.
namespace CmdCarShape {

namespace {

const QString Name = QStringLiteral("car-shape");

// Only these four names map to a target; anything else yields nullopt, which ReadTargets turns
// into a usage error.
std::optional<CarTarget> TargetNamed(const QString& name) {
    const QMap<QString, CarTarget> names = {{"tire-diag", CarTarget::TireDiag},
                                            {"obd", CarTarget::Obd},
                                            {"doors", CarTarget::Doors},
                                            {"park-assist", CarTarget::ParkAssist}};
    if (!names.contains(name))
        return std::nullopt;
    return names[name];
}

// Every "--target NAME [X,Y,W,H]"; an empty placement means the target's
// default. False (with `error`) on a bad one.
bool ReadTargets(const QStringList& values, QMap<CarTarget, QString>& targets, QString& error) {
    for (const QString& value : values) {
        const auto target = TargetNamed(value.section(u' ', 0, 0));
        if (!target) {
            error = QStringLiteral("--target takes tire-diag, obd, doors or park-assist");
            return false;
        }
        // The map is keyed by target, so naming one target twice keeps the placement given last.
        targets[*target] = value.section(u' ', 1);
    }
    return true;
}

int run(CommandContext& context) {
    const CliArgs& args = context.args();
    QMap<CarTarget, QString> targets;
    QString error;
    if (!ReadTargets(args.all(QStringLiteral("--target")), targets, error))
        return context.UsageError(error);
    const QString out = context.out();

    GraphicDB db;
    if (!context.Load(db, args.positional()[0]))
        return ExitFailure;
    const CarShapeTool tool(db);
    QMap<CarTarget, CarPlacement> placements;
    // QMap iterates in key order, so targets are handled in CarTarget order, not in the order they
    // were given.
    for (auto it = targets.begin(); it != targets.end(); ++it) {
        // The default is computed first and replaced when four numbers were given: "10,20,300,200"
        // gives X 10, Y 20, W 300 and H 200.
        CarPlacement p = CarShapeTables::DefaultPlacement(it.key(), tool.layout());
        if (!it.value().isEmpty()) {
            const auto n = CmdToolSupport::Numbers(it.value(), 4);
            p = {(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
        }
        placements[it.key()] = p;
        CmdToolSupport::WarnMissing(db, tool.missing(it.key()));
    }
    const auto crop = CmdToolSupport::LoadSource(args.positional()[1], true, args.option("--crop"), false);
    if (!crop)
        return ExitFailure;
    return CmdToolSupport::Write(db, tool.Writes(*crop, placements, args.flag("--station-wagon")),
                                 QStringLiteral("Car shape"), out);
}

// run reads positional()[0] and [1], so it depends on the two-argument minimum and maximum
// declared here. The Follower pattern lets a placement come as its own argument after the target
// name.
const CommandRegistrar registrar(
    {Name,
     QStringLiteral("FILE PICTURE"),
     2,
     2,
     QStringLiteral(
         "the car in the tire, OBD, doors and park assist pictures (default placement when none given)"),
     {CmdToolSupport::CropOption(QStringLiteral("--crop"), QStringLiteral("the picture")),
      CommandOption::Text(
          QStringLiteral("--target"), QStringLiteral("tire-diag|obd|doors|park-assist [X,Y,W,H]"),
          QStringLiteral(
              "a picture to draw the car into, at the placement given or its default; at least one"))
          .Required()
          .Repeatable()
          .Follower(QStringLiteral("-?\\d+,-?\\d+,-?\\d+,-?\\d+")),
      CommandOption::Flag(QStringLiteral("--station-wagon"), QStringLiteral("draw the station wagon body"))},
     true,
     run});

} // namespace

} // namespace CmdCarShape
