/*
 * Implements the "texts-export" command, which writes the texts of the first TEXT section either
 * to a PO or POT file or to a UTF-16 text file. run chooses the path by the name of OUT. A PO
 * export goes through exportPo, which needs --language and optionally takes --source for the
 * msgids. Any other export goes to CmdTextsSupport::TransferTexts, which refuses the PO-only
 * options. Texts that the chosen format cannot carry are reported, the file is still written, and
 * the run exits with failure.
 */
#include "cli/CliArgs.h"
#include "cli/CmdTextsSupport.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/GraphicDB.h"
#include "text/PoFile.h"

#include <QDateTime>

// Each command file has a namespace of its own: they compile together in groups.
namespace CmdTextsExport {

namespace {

// These names are shared by the registration and the lookups, so the option spellings cannot drift
// apart.
const QString Source = QStringLiteral("--source");
const QString Language = QStringLiteral("--language");

int exportPo(CommandContext& context) {
    const CliArgs& args = context.args();
    const QString language = args.option(Language);
    // The language code is checked before any file is loaded.
    if (!PoFile::IsLanguageCode(language))
        return context.UsageError(QStringLiteral("--language takes a code such as pl or pt_BR"));
    GraphicDB db, source;
    if (context.LoadSection(db, args.positional()[0], "TEXT") < 0)
        return ExitFailure;
    // --source is loaded only when given; without it, nullptr is passed to Export.
    if (args.has(Source) && context.LoadSection(source, args.option(Source), "TEXT") < 0)
        return ExitFailure;
    // Uncarried texts are reported but do not stop the export; they only make the exit status a
    // failure at the end.
    const QStringList uncarried = PoFile::Uncarried(db);
    if (!uncarried.isEmpty())
        CmdTextsSupport::Report(PoFile::UncarriedMessage(uncarried));
    QStringList notes;
    QString error;
    // The language and the current UTC time travel together into Export.
    if (!PoFile::Export(db, args.has(Source) ? &source : nullptr, {language, QDateTime::currentDateTimeUtc()},
                        args.positional()[1], &notes, error)) {
        CmdTextsSupport::Report(error);
        return ExitFailure;
    }
    for (const QString& note : notes)
        CmdTextsSupport::Report(note);
    return uncarried.isEmpty() ? ExitOk : ExitFailure;
}

int run(CommandContext& context) {
    const CliArgs& args = context.args();
    if (PoFile::IsPoName(args.positional()[1]))
        return exportPo(context);
    // These options only make sense for a PO file, so naming them with a plain text file is a
    // usage error.
    if (args.has(Source) || args.has(Language))
        return context.UsageError(QStringLiteral("--source and --language are for a .po or .pot file"));
    GraphicDB db;
    return CmdTextsSupport::TransferTexts(context, true, db);
}

const CommandRegistrar registrar(
    {QStringLiteral("texts-export"),
     QStringLiteral("FILE OUT"),
     2,
     2,
     QStringLiteral(
         "write the texts of the first TEXT section to a UTF-16 text file, or to a gettext PO file when OUT "
         "ends in .po or .pot (msgctxt the index, msgid the text of SOURCE_FILE, default FILE itself)"),
     {CommandOption::Text(Source, QStringLiteral("SOURCE_FILE"),
                          QStringLiteral("the database whose texts are the msgids (PO only)")),
      CommandOption::Text(Language, QStringLiteral("CODE"),
                          QStringLiteral("the language of the PO file (PO only)"))},
     false,
     run});

} // namespace

} // namespace CmdTextsExport
