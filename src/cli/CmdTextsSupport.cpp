/*
 * Provides helpers shared by the text and raw data commands. TransferTexts moves the first TEXT
 * section between the database and a UTF-16 text file, in either direction. RunRawd drives a raw
 * data transfer in three steps. First, LoadRawdTarget parses the arguments and loads the RAWD
 * section. Then RawDataJob handles each entry, with ReportAndGoOn as the per-entry handler.
 * Finally, an import saves. Every failure goes to stderr through Report.
 */
#include "cli/CmdTextsSupport.h"
#include "cli/CliArgs.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/GraphicDB.h"
#include "text/RawDataJob.h"
#include "text/RawDataRecord.h"
#include "text/TextFile.h"

#include <QDir>

#include <QTextStream>

void CmdTextsSupport::Report(const QString& message) {
    QTextStream(stderr) << message << '\n';
}

// The positional order is FILE ELEMENT DIR [ENTRY...]. The indices are parsed before FILE is
// loaded, so a bad number is a usage error without any load.
int CmdTextsSupport::LoadRawdTarget(CommandContext& context, bool exporting, GraphicDB& db,
                                    RawdTarget& target) {
    const QStringList& positional = context.positional();
    QString bad;
    if (!CliArgs::ParseIndex(positional[1], target.element))
        return context.UsageError(QStringLiteral("ELEMENT must be an index"));
    // Everything after DIR is an entry index; bad receives the text that failed, for the message.
    if (!CliArgs::ParseIndices(positional.mid(3), target.entries, bad))
        return context.UsageError(QStringLiteral("ENTRY must be an index, not %1").arg(bad));
    target.section = context.LoadSection(db, positional[0], "RAWD");
    if (target.section < 0)
        return ExitFailure;
    const QByteArray bytes = db.GetElement(target.section, target.element);
    // An empty element is refused the same way as a missing one.
    if (bytes.isEmpty()) {
        Report(QStringLiteral("RAWD element %1 is empty or does not exist.").arg(target.element));
        return ExitFailure;
    }
    // With no entries named, every entry is taken; for example, an element holding 3 entries gives
    // 0, 1 and 2.
    if (target.entries.isEmpty())
        for (int k = 0; k < RawDataRecord(bytes).EntryCount(); ++k)
            target.entries.append(k);
    target.folder = positional[2];
    // Only an export creates the folder; the check that follows applies to both directions.
    if (exporting && !QDir().mkpath(target.folder)) {
        Report(QStringLiteral("Cannot create the folder %1.").arg(target.folder));
        return ExitFailure;
    }
    if (!QDir(target.folder).exists()) {
        Report(QStringLiteral("The folder %1 does not exist.").arg(target.folder));
        return ExitFailure;
    }
    return ExitOk;
}

// Returns true so that a raw data job keeps going after each failed entry.
bool CmdTextsSupport::ReportAndGoOn(const QString& message) {
    Report(message);
    return true;
}

int CmdTextsSupport::TransferTexts(CommandContext& context, bool exporting, GraphicDB& db,
                                   TextFile::Problems* problems) {
    const CliArgs& args = context.args();
    const int section = context.LoadSection(db, args.positional()[0], "TEXT");
    if (section < 0)
        return ExitFailure;
    QString error;
    const QString& path = args.positional()[1];
    // Texts the file cannot carry are named first; the file is still written.
    const QStringList uncarried = exporting ? TextFile::Uncarried(db, section) : QStringList();
    if (!uncarried.isEmpty())
        Report(TextFile::UncarriedMessage(uncarried));
    if (!(exporting ? TextFile::Export(db, section, path, error)
                    : TextFile::Import(db, section, path, error, problems))) {
        Report(error);
        return ExitFailure;
    }
    // An export with uncarried texts has already written the file, yet it still ends in failure.
    if (!uncarried.isEmpty())
        return ExitFailure;
    // When problems is null, an empty temporary list is iterated, so nothing is printed.
    for (const QString& problem : problems ? *problems : TextFile::Problems())
        Report(path + QStringLiteral(": ") + problem);
    return ExitOk;
}

int CmdTextsSupport::RunRawd(CommandContext& context, bool exporting) {
    GraphicDB db;
    RawdTarget target;
    if (const int status = LoadRawdTarget(context, exporting, db, target))
        return status;
    const RawDataJob::Result result = exporting
                                          ? RawDataJob::Export(db, target.section, target.element,
                                                               target.entries, target.folder, ReportAndGoOn)
                                          : RawDataJob::Import(db, target.section, target.element,
                                                               target.entries, target.folder, ReportAndGoOn);
    // When every entry failed, OUT would only be a copy of FILE: none is written.
    if (!exporting && result.done == 0) {
        Report(QStringLiteral("No entry imported; %1 not written.").arg(context.out()));
        return ExitFailure;
    }
    if (!exporting && !context.Save(db))
        return ExitFailure;
    // Some entries can succeed while others fail; the successful ones are saved on import, yet any
    // failure makes the exit status a failure.
    return result.failures == 0 ? ExitOk : ExitFailure;
}
