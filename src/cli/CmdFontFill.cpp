#include "cli/CliArgs.h"
#include "cli/CliDatabase.h"
#include "cli/Command.h"
#include "db/GraphicDB.h"
#include "font/FontFill.h"
#include "font/TextLayout.h"
#include "text/TextSection.h"

#include <QTextStream>

namespace {

const QString Name = QStringLiteral("font-fill");

QString Named(const QList<char16_t>& codes) {
    QStringList names;
    for (char16_t code : codes)
        names.append(TextLayout::Name(code));
    return names.join(QStringLiteral(", "));
}

bool ParseTrim(const CliArgs& args, const QString& option, int& value) {
    bool ok = true;
    value = args.option(option, QStringLiteral("0")).toInt(&ok);
    return ok && value >= 0;
}

int run(const QStringList& argv) {
    CliArgs args(argv, {},
                 {QStringLiteral("-o"), QStringLiteral("--family"), QStringLiteral("--font"),
                  QStringLiteral("--trim-top"), QStringLiteral("--trim-bottom")});
    if (!args.expect(1, 1).ok())
        return CliDatabase::UsageError(Name, args.error());
    if (!args.has(QStringLiteral("-o")) || !args.has(QStringLiteral("--family")))
        return CliDatabase::UsageError(Name, QStringLiteral("--family NAME and -o OUT are required"));
    FontFill::Options options;
    options.family = args.option(QStringLiteral("--family"));
    if (args.has(QStringLiteral("--font")) && !CliArgs::ParseIndex(args.option(QStringLiteral("--font")), options.font))
        return CliDatabase::UsageError(Name, QStringLiteral("--font takes the index of a FONT element"));
    if (!ParseTrim(args, QStringLiteral("--trim-top"), options.top) ||
        !ParseTrim(args, QStringLiteral("--trim-bottom"), options.bottom))
        return CliDatabase::UsageError(Name, QStringLiteral("--trim-top and --trim-bottom take numbers from 0 up"));
    GraphicDB db;
    bool compressed = false;
    if (!CliDatabase::Load(db, args.positional()[0], compressed))
        return ExitFailure;
    FontFill::Result result;
    QString error;
    if (!FontFill::Run(db, TextSection::StoredTexts(db).values(), options, result, error)) {
        QTextStream(stderr) << error << '\n';
        return ExitFailure;
    }
    QTextStream out(stdout), err(stderr);
    for (auto it = result.added.cbegin(); it != result.added.cend(); ++it)
        out << QString::asprintf("BFNT %04X: added ", it.key()) << Named(it.value()) << '\n';
    if (!result.unmapped.isEmpty())
        err << "No FONT block maps the page of " << Named(result.unmapped) << '\n';
    if (!result.undrawn.isEmpty())
        err << options.family << " draws nothing for " << Named(result.undrawn) << '\n';
    for (const QString& refused : result.refused)
        err << refused << '\n';
    if (!CliDatabase::Save(db, args.option(QStringLiteral("-o"))))
        return ExitFailure;
    const bool complete = result.unmapped.isEmpty() && result.undrawn.isEmpty() && result.refused.isEmpty();
    return complete ? ExitOk : ExitFailure;
}

const CommandRegistrar registrar(
    {Name, QStringLiteral("FILE --family NAME [--font N] [--trim-top N] [--trim-bottom N] -o OUT"),
     QStringLiteral("render the characters the texts need into the base fonts whose page a FONT block maps, from a "
                    "desktop font family, keeping every existing glyph (exit 1 when a page has no base font)"),
     run, true});

}  // namespace
