/*
 * Implements the recolor command, which shifts hue, saturation and lightness across a theme's
 * textures, text colours and widget colours. run reads the settings and the scope from the options
 * first, so bad input is a usage error before the theme is loaded. It then checks that every name
 * in --textures matches something, and runs RecolourBatch with a store callback that overwrites
 * each texture as soon as it is done. Only when no texture failed are the collected changes
 * replaced into the database and the file saved.
 */
#include "cli/CliArgs.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/DbStore.h"
#include "tools/RecolourBatch.h"

#include <QTextStream>
#include <optional>

// Each command file has a namespace of its own: they compile together in groups.
namespace CmdRecolor {

namespace {

const QString Name = QStringLiteral("recolor");

// --range CENTRE,WIDTH into the settings; the message when it is wrong.
bool ReadRange(const CliArgs& args, RecolourSettings& settings, QString& error) {
    // Without --range, the settings keep their constructed values.
    if (!args.has("--range"))
        return true;
    const QStringList parts = args.option("--range").split(u',');
    double centre = 0, width = 0;
    // Both parts are parsed before the count is checked. value() yields an empty string past the
    // end, so "120" alone fails on the width instead of reading out of range.
    const bool okCentre = CliArgs::ParseNumber(parts.value(0), centre);
    const bool okWidth = CliArgs::ParseNumber(parts.value(1), width);
    // The centre must lie in 0..360 inclusive and the width in WidthMin..WidthMax; "120,30" passes
    // while "400,30" fails on the centre.
    if (parts.size() != 2 || !okCentre || !okWidth || centre < 0 || centre > 360 ||
        width < RecolourSettings::WidthMin || width > RecolourSettings::WidthMax) {
        error = QStringLiteral("--range takes CENTRE,WIDTH: a centre of 0 to 360 and a width of 0 to 360 "
                               "(degrees), not \"%1\"")
                    .arg(args.option("--range"));
        return false;
    }
    // Hue restriction is turned on only once both numbers have passed.
    settings.restrictHue = true;
    settings.rangeCentre = centre;
    settings.rangeWidth = width;
    return true;
}

std::optional<RecolourSettings> ReadSettings(const CliArgs& args, QString& error) {
    RecolourSettings settings;
    if (!ReadRange(args, settings, error))
        return std::nullopt;
    // When absent, the options default to a hue turn of 0 and saturation and lightness scales of
    // 100.
    settings.hue = args.number(QStringLiteral("--hue"), 0);
    settings.saturation = args.number(QStringLiteral("--saturation"), 100);
    settings.lightness = args.number(QStringLiteral("--lightness"), 100);
    settings.greys = args.flag("--greys");
    return settings;
}

std::optional<RecolourScope> ReadScope(const CliArgs& args, QString& error) {
    QString why;
    // An absent --textures means "all", and why carries the parser's reason into the usage
    // message.
    auto scope = RecolourScope::ParseTextures(args.option("--textures", "all"), &why);
    if (!scope) {
        error =
            QStringLiteral("--textures takes all, none or a list of texture indices, ranges FIRST-LAST and "
                           "widget section codes: %1")
                .arg(why);
        return std::nullopt;
    }
    // Colours and widgets are recoloured unless their --no- flag is given; the positive flags only
    // exclude their negatives.
    scope->colours = !args.flag("--no-colours");
    scope->widgets = !args.flag("--no-widgets");
    return scope;
}

int run(CommandContext& context) {
    const CliArgs& args = context.args();
    QString error;
    const auto settings = ReadSettings(args, error);
    // The scope is read only if the settings parsed, so error holds the message of the first
    // failure.
    const auto scope = settings ? ReadScope(args, error) : std::nullopt;
    if (!scope)
        return context.UsageError(error);

    DbStore db;
    if (!context.Load(db, args.positional()[0]))
        return ExitFailure;
    // Unmatched names the parts of --textures that match nothing in this theme, which can only be
    // checked after loading.
    const QString unmatched = scope->Unmatched(db);
    if (!unmatched.isEmpty())
        return context.UsageError(
            QStringLiteral("--textures names %1, which matches no texture and no widget section of %2")
                .arg(unmatched, args.positional()[0]));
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
    // stdout is flushed before the stderr message so that the summary appears first.
    stdOut.flush();
    // The overwritten textures exist only in memory, so returning before Save leaves the file on
    // disk as it was.
    if (!result.failed.isEmpty()) {
        QTextStream(stderr) << "Nothing was saved: some textures could not be recoloured.\n";
        return ExitFailure;
    }
    // After a clean run, each change is also applied with ReplaceElement before the save.
    for (const RecolourBatch::Change& change : result.changes)
        db.ReplaceElement(change.section, change.element, change.bytes);
    return context.Save(db) ? ExitOk : ExitFailure;
}

const CommandRegistrar registrar(
    {Name,
     QStringLiteral("THEME"),
     1,
     1,
     QStringLiteral("recolour textures, text colours and widget colours (LIST: indices, ranges FIRST-LAST, "
                    "widget section codes)"),
     {CommandOption::Number(QStringLiteral("--hue"), QStringLiteral("DEG"), RecolourSettings::HueMin,
                            RecolourSettings::HueMax, QStringLiteral("degrees"),
                            QStringLiteral("turn every hue by this angle"))
          .Required(),
      CommandOption::Number(QStringLiteral("--saturation"), QStringLiteral("PCT"),
                            RecolourSettings::PercentMin, RecolourSettings::PercentMax,
                            QStringLiteral("percent"), QStringLiteral("scale the saturation (default 100)")),
      CommandOption::Number(QStringLiteral("--lightness"), QStringLiteral("PCT"),
                            RecolourSettings::PercentMin, RecolourSettings::PercentMax,
                            QStringLiteral("percent"), QStringLiteral("scale the lightness (default 100)")),
      CommandOption::Text(QStringLiteral("--range"), QStringLiteral("CENTRE,WIDTH"),
                          QStringLiteral("change only hues within WIDTH degrees around CENTRE")),
      CommandOption::Flag(QStringLiteral("--greys"), QStringLiteral("also tint grey pixels")),
      CommandOption::Text(QStringLiteral("--textures"), QStringLiteral("all|none|LIST"),
                          QStringLiteral("the textures to recolour (default all)")),
      CommandOption::Flag(QStringLiteral("--colours"),
                          QStringLiteral("recolour the text colours (the default)"))
          .Excludes(QStringLiteral("--no-colours")),
      CommandOption::Flag(QStringLiteral("--no-colours"), QStringLiteral("leave the text colours")),
      CommandOption::Flag(QStringLiteral("--widgets"),
                          QStringLiteral("recolour the widget colours (the default)"))
          .Excludes(QStringLiteral("--no-widgets")),
      CommandOption::Flag(QStringLiteral("--no-widgets"), QStringLiteral("leave the widget colours"))},
     true,
     run});

} // namespace

} // namespace CmdRecolor
