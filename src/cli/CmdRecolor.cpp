#include "cli/CliArgs.h"
#include "cli/CliDatabase.h"
#include "cli/Command.h"
#include "db/DbStore.h"
#include "tools/RecolourBatch.h"

#include <QTextStream>
#include <optional>

namespace {

const QString Name = QStringLiteral("recolor");

// The option's number when it lies in [low, high]; else the message naming both.
std::optional<double> Number(const CliArgs& args, const QString& option, double fallback, double low, double high,
                             const QString& unit, QString& error)
{
    if (!args.has(option))
        return fallback;
    bool ok = false;
    const double value = args.option(option).toDouble(&ok);
    if (ok && value >= low && value <= high)
        return value;
    error = QStringLiteral("%1 takes %2 to %3 (%4), not \"%5\"")
                .arg(option)
                .arg(low)
                .arg(high)
                .arg(unit, args.option(option));
    return std::nullopt;
}

// --range CENTRE,WIDTH into the settings; the message when it is wrong.
bool ReadRange(const CliArgs& args, RecolourSettings& settings, QString& error)
{
    if (!args.has("--range"))
        return true;
    const QStringList parts = args.option("--range").split(u',');
    bool okCentre = false, okWidth = false;
    const double centre = parts.value(0).toDouble(&okCentre);
    const double width = parts.value(1).toDouble(&okWidth);
    if (parts.size() != 2 || !okCentre || !okWidth || centre < 0 || centre > 360
        || width < RecolourSettings::WidthMin || width > RecolourSettings::WidthMax) {
        error = QStringLiteral("--range takes CENTRE,WIDTH: a centre of 0 to 360 and a width of 0 to 360 "
                               "(degrees), not \"%1\"")
                    .arg(args.option("--range"));
        return false;
    }
    settings.restrictHue = true;
    settings.rangeCentre = centre;
    settings.rangeWidth = width;
    return true;
}

std::optional<RecolourSettings> ReadSettings(const CliArgs& args, QString& error)
{
    RecolourSettings settings;
    const auto hue = Number(args, "--hue", 0, RecolourSettings::HueMin, RecolourSettings::HueMax, "degrees", error);
    const auto saturation = hue ? Number(args, "--saturation", 100, RecolourSettings::PercentMin,
                                         RecolourSettings::PercentMax, "percent", error)
                                : std::nullopt;
    const auto lightness = saturation ? Number(args, "--lightness", 100, RecolourSettings::PercentMin,
                                               RecolourSettings::PercentMax, "percent", error)
                                      : std::nullopt;
    if (!lightness || !ReadRange(args, settings, error))
        return std::nullopt;
    settings.hue = *hue;
    settings.saturation = *saturation;
    settings.lightness = *lightness;
    settings.greys = args.flag("--greys");
    return settings;
}

std::optional<RecolourScope> ReadScope(const CliArgs& args, QString& error)
{
    if (args.flag("--colours") && args.flag("--no-colours")) {
        error = QStringLiteral("--colours and --no-colours exclude each other");
        return std::nullopt;
    }
    if (args.flag("--widgets") && args.flag("--no-widgets")) {
        error = QStringLiteral("--widgets and --no-widgets exclude each other");
        return std::nullopt;
    }
    QString why;
    auto scope = RecolourScope::ParseTextures(args.option("--textures", "all"), &why);
    if (!scope) {
        error = QStringLiteral("--textures takes all, none or a list of texture indices, ranges FIRST-LAST and "
                               "widget section codes: %1")
                    .arg(why);
        return std::nullopt;
    }
    scope->colours = !args.flag("--no-colours");
    scope->widgets = !args.flag("--no-widgets");
    return scope;
}

int run(const QStringList& argv)
{
    CliArgs args(argv, {"--greys", "--colours", "--no-colours", "--widgets", "--no-widgets"},
                 {"-o", "--hue", "--saturation", "--lightness", "--range", "--textures"});
    if (!args.expect(1, 1).ok())
        return CliDatabase::UsageError(Name, args.error());
    const QString out = args.option("-o");
    if (out.isEmpty())
        return CliDatabase::UsageError(Name, QStringLiteral("missing -o OUT"));
    if (!args.has("--hue"))
        return CliDatabase::UsageError(Name, QStringLiteral("missing --hue DEG"));
    QString error;
    const auto settings = ReadSettings(args, error);
    const auto scope = settings ? ReadScope(args, error) : std::nullopt;
    if (!scope)
        return CliDatabase::UsageError(Name, error);

    DbStore db;
    bool compressed = false;
    if (!CliDatabase::Load(db, args.positional()[0], compressed))
        return ExitFailure;
    // Each texture is written over its old bytes as soon as it is done, so
    // the whole run holds the database and one texture per core, not a
    // second copy of every texture. Nothing is saved if anything fails.
    const auto store = [&db](const RecolourBatch::Change& change) {
        return db.OverwriteElement(change.section, change.element, change.bytes);
    };
    const RecolourBatch::Result result = RecolourBatch::Run(db, *settings, *scope, {}, 0, store);
    QTextStream stdOut(stdout);
    for (const QString& line : RecolourBatch::Summary(result))
        stdOut << line << '\n';
    stdOut.flush();
    if (!result.failed.isEmpty()) {
        QTextStream(stderr) << "Nothing was saved: some textures could not be recoloured.\n";
        return ExitFailure;
    }
    for (const RecolourBatch::Change& change : result.changes)
        db.ReplaceElement(change.section, change.element, change.bytes);
    return CliDatabase::Save(db, out) ? ExitOk : ExitFailure;
}

const CommandRegistrar registrar(
    {Name,
     QStringLiteral("THEME --hue DEG [--saturation PCT] [--lightness PCT] [--range CENTRE,WIDTH] [--greys] "
                    "[--textures all|none|LIST] [--colours|--no-colours] [--widgets|--no-widgets] -o OUT"),
     QStringLiteral("recolour textures, text colours and widget colours (LIST: indices, ranges FIRST-LAST, "
                    "widget section codes)"),
     run});

}  // namespace
