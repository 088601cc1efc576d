#include "cli/CmdTextsSupport.h"
#include "cli/CliArgs.h"
#include "cli/CliDatabase.h"
#include "cli/Command.h"
#include "db/GraphicDB.h"
#include "text/RawDataRecord.h"

#include <QDir>

#include <QTextStream>

int CmdTextsSupport::FindSection(const GraphicDB& db, const QByteArray& code) {
    const int section = db.FindSection(code);
    if (section < 0)
        Report(QStringLiteral("The database has no %1 section.").arg(QString::fromLatin1(code)));
    return section;
}

bool CmdTextsSupport::ParseIndex(const QString& text, int& index) {
    bool ok = false;
    const bool hex = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    const int value = hex ? text.mid(2).toInt(&ok, 16) : text.toInt(&ok, 10);
    if (!ok || value < 0)
        return false;
    index = value;
    return true;
}

bool CmdTextsSupport::ParseIndices(const QStringList& texts, QList<int>& indices, QString& bad) {
    indices.clear();
    for (const QString& text : texts) {
        int index = 0;
        if (!ParseIndex(text, index)) {
            bad = text;
            return false;
        }
        indices.append(index);
    }
    return true;
}

void CmdTextsSupport::Report(const QString& message) { QTextStream(stderr) << message << '\n'; }

int CmdTextsSupport::LoadRawdTarget(const CliArgs& args, const QString& command, bool exporting, GraphicDB& db,
                                    RawdTarget& target) {
    const QStringList& positional = args.positional();
    QString bad;
    if (!ParseIndex(positional[1], target.element))
        return CliDatabase::UsageError(command, QStringLiteral("ELEMENT must be an index"));
    if (!ParseIndices(positional.mid(3), target.entries, bad))
        return CliDatabase::UsageError(command, QStringLiteral("ENTRY must be an index, not %1").arg(bad));
    if (!CliDatabase::Load(db, positional[0], target.compressed))
        return ExitFailure;
    target.section = FindSection(db, "RAWD");
    if (target.section < 0)
        return ExitFailure;
    const QByteArray bytes = db.GetElement(target.section, target.element);
    if (bytes.isEmpty()) {
        Report(QStringLiteral("RAWD element %1 is empty or does not exist.").arg(target.element));
        return ExitFailure;
    }
    if (target.entries.isEmpty())
        for (int k = 0; k < RawDataRecord(bytes).EntryCount(); ++k)
            target.entries.append(k);
    target.folder = positional[2];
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

bool CmdTextsSupport::ReportAndGoOn(const QString& message) {
    Report(message);
    return true;
}
