/*
 * Holds the running command and its parsed arguments. It wraps database loading, section lookup
 * and saving so that each failure is printed to stderr and returned as false, -1 or ExitUsage.
 * Loads pass m_compressed to DatabaseFile. Saves choose compression from the output path's name
 * instead, via IsCompressedPath.
 */
#include "cli/CommandContext.h"
#include "db/GraphicDB.h"
#include "cli/Command.h"
#include "db/DatabaseFile.h"
#include "db/DbStatusText.h"
#include "db/DbStore.h"
#include "descriptor/DatabaseSave.h"

#include <QTextStream>

CommandContext::CommandContext(const Command& command, const CliArgs& args)
    : m_command(command), m_args(args) {}

const QString& CommandContext::name() const {
    return m_command.name;
}

bool CommandContext::Load(DbStore& db, const QString& path) {
    QString cause;
    return Reported(path, DatabaseFile::Load(db, path, m_compressed, {}, &cause), cause);
}

bool CommandContext::Load(GraphicDB& db, const QString& path) {
    QString cause;
    return Reported(path, DatabaseFile::Load(db, path, m_compressed, {}, &cause), cause);
}

bool CommandContext::LoadLayout(DbStore& db, const QString& path) {
    QString cause;
    return Reported(path, DatabaseFile::LoadLayout(db, path, m_compressed, &cause), cause);
}

// Any status other than DbOk is printed with its path and cause, so callers only return
// ExitFailure.
bool CommandContext::Reported(const QString& path, int status, const QString& cause) {
    if (status == DbOk)
        return true;
    QTextStream(stderr) << DbStatusText::LoadError(path, status, cause) << '\n';
    return false;
}

int CommandContext::FindSection(const DbStore& db, const QByteArray& code) {
    const int section = db.FindSection(code);
    // Prints the code asked for, as in The database has no TXUR section., and passes the negative
    // index on.
    if (section < 0)
        QTextStream(stderr) << "The database has no " << QString::fromLatin1(code) << " section.\n";
    return section;
}

// -1 for a failed load, otherwise FindSection's result, so one negative check covers both
// failures.
int CommandContext::LoadSection(DbStore& db, const QString& path, const QByteArray& code) {
    return Load(db, path) ? FindSection(db, code) : -1;
}

int CommandContext::FindSection(const GraphicDB& db, const QByteArray& code) {
    return FindSection(db.store(), code);
}

int CommandContext::LoadSection(GraphicDB& db, const QString& path, const QByteArray& code) {
    return Load(db, path) ? FindSection(db, code) : -1;
}

bool CommandContext::Saved(const QString& path, const DatabaseSave::SaveResult& result) {
    // An empty message from ErrorMessage means the save worked.
    const QString error = DatabaseSave::ErrorMessage(path, result);
    if (!error.isEmpty())
        QTextStream(stderr) << error << '\n';
    return error.isEmpty();
}

bool CommandContext::Save(DbStore& db, const QString& path) {
    return Saved(path, DatabaseSave::Save(db, path, DatabaseFile::IsCompressedPath(path)));
}

// Saves to the command's -o OUT path.
bool CommandContext::Save(DbStore& db) const {
    return Save(db, out());
}

bool CommandContext::Save(GraphicDB& db, const QString& path) {
    return Saved(path, DatabaseSave::Save(db, path, DatabaseFile::IsCompressedPath(path)));
}

bool CommandContext::Save(GraphicDB& db) const {
    return Save(db, out());
}

int CommandContext::UsageError(const QString& why) const {
    return UsageError(m_command, why);
}

// Static, so only a Command is needed. It always returns ExitUsage, printing for example vxgtool
// textures: why, then Usage: vxgtool textures followed by the synopsis.
int CommandContext::UsageError(const Command& command, const QString& why) {
    QTextStream(stderr) << "vxgtool " << command.name << ": " << why << "\nUsage: vxgtool " << command.name
                        << ' ' << command.usage() << '\n';
    return ExitUsage;
}
