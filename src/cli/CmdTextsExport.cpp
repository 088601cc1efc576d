#include "cli/CliArgs.h"
#include "cli/CliDatabase.h"
#include "cli/CmdTextsSupport.h"
#include "cli/Command.h"
#include "db/GraphicDB.h"
#include "text/PoFile.h"

namespace {

const QString Name = QStringLiteral("texts-export");
const QString Source = QStringLiteral("--source");
const QString Language = QStringLiteral("--language");

int exportPo(const CliArgs& args) {
    const QString language = args.option(Language);
    if (!PoFile::IsLanguageCode(language))
        return CliDatabase::UsageError(Name, QStringLiteral("--language takes a code such as pl or pt_BR"));
    GraphicDB db, source;
    bool compressed = false;
    if (CliDatabase::LoadSection(db, args.positional()[0], "TEXT", compressed) < 0)
        return ExitFailure;
    if (args.has(Source) && CliDatabase::LoadSection(source, args.option(Source), "TEXT", compressed) < 0)
        return ExitFailure;
    const QStringList uncarried = PoFile::Uncarried(db);
    if (!uncarried.isEmpty())
        CmdTextsSupport::Report(PoFile::UncarriedMessage(uncarried));
    QStringList notes;
    QString error;
    if (!PoFile::Export(db, args.has(Source) ? &source : nullptr, {language, QDateTime::currentDateTimeUtc()},
                        args.positional()[1], &notes, error)) {
        CmdTextsSupport::Report(error);
        return ExitFailure;
    }
    for (const QString& note : notes)
        CmdTextsSupport::Report(note);
    return uncarried.isEmpty() ? ExitOk : ExitFailure;
}

int run(const QStringList& argv) {
    CliArgs args(argv, {}, {Source, Language});
    if (!args.expect(2, 2).ok())
        return CliDatabase::UsageError(Name, args.error());
    if (PoFile::IsPoName(args.positional()[1]))
        return exportPo(args);
    if (args.has(Source) || args.has(Language))
        return CliDatabase::UsageError(Name, QStringLiteral("--source and --language are for a .po or .pot file"));
    GraphicDB db;
    bool compressed = false;
    return CmdTextsSupport::TransferTexts(args, true, db, compressed);
}

const CommandRegistrar registrar(
    {Name, QStringLiteral("FILE OUT [--source SOURCE_FILE] [--language CODE]"),
     QStringLiteral("write the texts of the first TEXT section to a UTF-16 text file, or to a gettext PO file when OUT "
                    "ends in .po or .pot (msgctxt the index, msgid the text of SOURCE_FILE, default FILE itself)"),
     run});

}  // namespace
