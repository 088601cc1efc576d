#include "cli/CliDatabase.h"
#include "cli/Command.h"
#include "db/DatabaseFile.h"
#include "update/DatabaseSave.h"
#include "db/GraphicDB.h"

#include <QTextStream>

bool CliDatabase::Load(GraphicDB& db, const QString& path, bool& compressed) {
    const int status = DatabaseFile::Load(db, path, compressed);
    if (status == DbOk)
        return true;
    QTextStream err(stderr);
    err << "Error loading VXG file. code : " << status << '\n';
    if (status == DbOutOfMemory)
        err << "Not enough memory: the database would need more than "
            << db.LoadLimit() / (1024 * 1024) << " MiB, or the system has no more to give.\n";
    return false;
}

int CliDatabase::FindSection(const GraphicDB& db, const QByteArray& code) {
    const int section = db.FindSection(code);
    if (section < 0)
        QTextStream(stderr) << "The database has no " << QString::fromLatin1(code) << " section.\n";
    return section;
}

int CliDatabase::LoadSection(GraphicDB& db, const QString& path, const QByteArray& code, bool& compressed) {
    return Load(db, path, compressed) ? FindSection(db, code) : -1;
}

bool CliDatabase::Save(GraphicDB& db, const QString& path, bool compressed) {
    const DatabaseSave::SaveResult result = DatabaseSave::Save(db, path, compressed);
    if (result.status != DbOk) {
        QTextStream err(stderr);
        err << "Error saving VXG file. code : " << result.status << '\n';
        if (result.status == DbOutOfMemory)
            err << "Not enough memory to write the database.\n";
        return false;
    }
    if (!result.descriptor) {
        QTextStream(stderr) << "Error writing descriptor file " << path << ".inf\n";
        return false;
    }
    return true;
}

int CliDatabase::UsageError(const QString& command, const QString& why) {
    const Command* c = CommandRegistry::Find(command);
    QTextStream(stderr) << "vxgtool " << command << ": " << why << "\nUsage: vxgtool " << command << ' '
                        << (c ? c->usage : QString()) << '\n';
    return ExitUsage;
}
