/*
 * Implements the font-fill command: it collects the stored texts of the database and has FontFill
 * draw every character they need into the base fonts whose page a FONT block maps, using a desktop
 * family. Added characters are listed per base font on stdout. Characters with no mapped page,
 * characters the family does not draw, and refused fonts go to stderr. The database is saved even
 * when some characters could not be added, and the exit status then reports the shortfall.
 */
#include "cli/CliArgs.h"
#include "cli/CommandContext.h"
#include "cli/Command.h"
#include "db/GraphicDB.h"
#include "font/FontFill.h"
#include "font/TextLayout.h"
#include "text/TextSection.h"

#include <QTextStream>

// Each command file has a namespace of its own: they compile together in groups.
namespace CmdFontFill {

namespace {

// Joins the TextLayout names of the given codes with commas for the report lines.
QString Named(const QList<char16_t>& codes) {
    QStringList names;
    for (char16_t code : codes)
        names.append(TextLayout::Name(code));
    return names.join(QStringLiteral(", "));
}

int run(CommandContext& context) {
    const CliArgs& args = context.args();
    FontFill::Options options;
    options.family = args.option(QStringLiteral("--family"));
    if (args.has(QStringLiteral("--font")))
        options.font = args.option(QStringLiteral("--font")).toInt();
    options.top = args.option(QStringLiteral("--trim-top"), QStringLiteral("0")).toInt();
    options.bottom = args.option(QStringLiteral("--trim-bottom"), QStringLiteral("0")).toInt();
    GraphicDB db;
    if (!context.Load(db, args.positional()[0]))
        return ExitFailure;
    FontFill::Result result;
    QString error;
    if (!FontFill::Run(db, TextSection::StoredTexts(db).values(), options, result, error)) {
        QTextStream(stderr) << error << '\n';
        return ExitFailure;
    }
    QTextStream out(stdout), err(stderr);
    // One line per changed base font, keyed by its element index in hex: for example, "BFNT 0012:
    // added" followed by the character names.
    for (auto it = result.added.cbegin(); it != result.added.cend(); ++it)
        out << QString::asprintf("BFNT %04X: added ", it.key()) << Named(it.value()) << '\n';
    if (!result.unmapped.isEmpty())
        err << "No FONT block maps the page of " << Named(result.unmapped) << '\n';
    if (!result.undrawn.isEmpty())
        err << options.family << " draws nothing for " << Named(result.undrawn) << '\n';
    for (const QString& refused : result.refused)
        err << refused << '\n';
    // Saving happens before the completeness test, so partial work is kept. A failed save exits 1
    // on its own.
    if (!context.Save(db))
        return ExitFailure;
    // Exit 1 when any character was left unmapped or undrawn, or any font was refused, even though
    // the save succeeded.
    const bool complete = result.unmapped.isEmpty() && result.undrawn.isEmpty() && result.refused.isEmpty();
    return complete ? ExitOk : ExitFailure;
}

const CommandRegistrar registrar(
    {QStringLiteral("font-fill"),
     QStringLiteral("FILE"),
     1,
     1,
     QStringLiteral(
         "render the characters the texts need into the base fonts whose page a FONT block maps, from a "
         "desktop font family, keeping every existing glyph (exit 1 when a page has no base font)"),
     {CommandOption::Text(QStringLiteral("--family"), QStringLiteral("NAME"),
                          QStringLiteral("the desktop font family"))
          .Required(),
      CommandOption::Integer(QStringLiteral("--font"), QStringLiteral("N"), 0, 0xFFFF,
                             QStringLiteral("only the base fonts this FONT element maps")),
      CommandOption::Integer(QStringLiteral("--trim-top"), QStringLiteral("N"), 0, 255,
                             QStringLiteral("rows cut off the top of every rendered glyph")),
      CommandOption::Integer(QStringLiteral("--trim-bottom"), QStringLiteral("N"), 0, 255,
                             QStringLiteral("rows cut off the bottom of every rendered glyph"))},
     true,
     run,
     true});

} // namespace

} // namespace CmdFontFill
