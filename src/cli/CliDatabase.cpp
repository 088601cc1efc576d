/*
 * Wraps DatabaseFile and DatabaseSave for the commands. Each call returns success as a bool or a
 * section index and, on failure, has already written the message to standard error, so a command
 * only has to map the result to an exit code.
 */
#include "cli/CliDatabase.h"
#include "cli/Command.h"
#include "db/DatabaseFile.h"
#include "db/DbStatusText.h"
#include "descriptor/DatabaseSave.h"
#include "db/DbStore.h"

#include <QTextStream>

bool CliDatabase::Load(DbStore& db, const QString& path, bool& compressed) {
    QString cause;
    return Reported(path, DatabaseFile::Load(db, path, compressed, {}, &cause), cause);
}

bool CliDatabase::LoadLayout(DbStore& db, const QString& path, bool& compressed) {
    QString cause;
    return Reported(path, DatabaseFile::LoadLayout(db, path, compressed, &cause), cause);
}

// Each load call sends its status here, and DbOk is the only status that counts as success.
bool CliDatabase::Reported(const QString& path, int status, const QString& cause) {
    if (status == DbOk)
        return true;
    QTextStream(stderr) << DbStatusText::LoadError(path, status, cause) << '\n';
    return false;
}

int CliDatabase::FindSection(const DbStore& db, const QByteArray& code) {
    const int section = db.FindSection(code);
    if (section < 0)
        QTextStream(stderr) << "The database has no " << QString::fromLatin1(code) << " section.\n";
    return section;
}

int CliDatabase::LoadSection(DbStore& db, const QString& path, const QByteArray& code, bool& compressed) {
    return Load(db, path, compressed) ? FindSection(db, code) : -1;
}

bool CliDatabase::Save(DbStore& db, const QString& path) {
    const DatabaseSave::SaveResult result = DatabaseSave::Save(db, path, DatabaseFile::IsCompressedPath(path));
    // An empty message means the save, descriptor included, went through; any other message is
    // printed and turns into false.
    const QString error = DatabaseSave::ErrorMessage(path, result);
    if (!error.isEmpty())
        QTextStream(stderr) << error << '\n';
    return error.isEmpty();
}

int CliDatabase::UsageError(const QString& command, const QString& why) {
    // A command name that the registry does not know still gets the message, with an empty usage
    // after it.
    const Command* c = CommandRegistry::Find(command);
    QTextStream(stderr) << "vxgtool " << command << ": " << why << "\nUsage: vxgtool " << command << ' '
                        << (c ? c->usage : QString()) << '\n';
    return ExitUsage;
}
