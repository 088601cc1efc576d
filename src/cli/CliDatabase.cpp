#include "cli/CliDatabase.h"
#include "cli/Command.h"
#include "db/DatabaseFile.h"
#include "db/GraphicDB.h"

#include <QTextStream>

bool CliDatabase::Load(GraphicDB& db, const QString& path, bool& compressed) {
    const int status = DatabaseFile::Load(db, path, compressed);
    if (status == DbOk)
        return true;
    QTextStream(stderr) << "Error loading VXG file. code : " << status << '\n';
    return false;
}

bool CliDatabase::Save(GraphicDB& db, const QString& path, bool compressed) {
    const DatabaseFile::SaveResult result = DatabaseFile::Save(db, path, compressed);
    if (result.status != DbOk) {
        QTextStream(stderr) << "Error saving VXG file. code : " << result.status << '\n';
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
