#include "cli/CliArgs.h"
#include "cli/CliDatabase.h"
#include "cli/CmdToolSupport.h"
#include "cli/Command.h"
#include "db/GraphicDB.h"
#include "tools/CarShapeTool.h"

#include <QRegularExpression>

namespace {

const QString Name = QStringLiteral("car-shape");

std::optional<CarTarget> TargetNamed(const QString& name)
{
    const QMap<QString, CarTarget> names = {{"tire-diag", CarTarget::TireDiag},
                                            {"obd", CarTarget::Obd},
                                            {"doors", CarTarget::Doors},
                                            {"park-assist", CarTarget::ParkAssist}};
    if (!names.contains(name))
        return std::nullopt;
    return names[name];
}

// Takes every "--target NAME [X,Y,W,H]" out of `args`; an empty placement
// means the target's default. False (with `error`) on a bad one.
bool TakeTargets(QStringList& args, QMap<CarTarget, QString>& targets, QString& error)
{
    static const QRegularExpression numbers(QStringLiteral("^-?\\d+,-?\\d+,-?\\d+,-?\\d+$"));
    for (qsizetype i = 0; i < args.size();) {
        if (args[i] != QLatin1String("--target")) {
            ++i;
            continue;
        }
        const auto target = i + 1 < args.size() ? TargetNamed(args[i + 1]) : std::nullopt;
        if (!target) {
            error = QStringLiteral("--target takes tire-diag, obd, doors or park-assist");
            return false;
        }
        const bool placed = i + 2 < args.size() && numbers.match(args[i + 2]).hasMatch();
        targets[*target] = placed ? args[i + 2] : QString();
        args.remove(i, placed ? 3 : 2);
    }
    if (targets.isEmpty())
        error = QStringLiteral("name at least one --target");
    return !targets.isEmpty();
}

int run(const QStringList& argv)
{
    QStringList rest = argv;
    QMap<CarTarget, QString> targets;
    QString error;
    if (!TakeTargets(rest, targets, error))
        return CliDatabase::UsageError(Name, error);
    CliArgs args(rest, {"--station-wagon"}, {"-o", "--crop"});
    if (!args.expect(2, 2).ok())
        return CliDatabase::UsageError(Name, args.error());
    const QString out = args.option("-o");
    if (out.isEmpty())
        return CliDatabase::UsageError(Name, QStringLiteral("missing -o OUT"));

    GraphicDB db;
    bool compressed = false;
    if (!CliDatabase::Load(db, args.positional()[0], compressed))
        return ExitFailure;
    const CarShapeTool tool(db);
    QMap<CarTarget, CarPlacement> placements;
    for (auto it = targets.begin(); it != targets.end(); ++it) {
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

const CommandRegistrar registrar(
    {Name,
     QStringLiteral("FILE PICTURE [--crop X,Y,W,H] [--target tire-diag|obd|doors|park-assist [X,Y,W,H]]... "
                    "[--station-wagon] -o OUT"),
     QStringLiteral("the car in the tire, OBD, doors and park assist pictures (default placement when none given)"),
     run});

}  // namespace
