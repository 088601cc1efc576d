#include "db/AtomicFile.h"
#include "db/DbStatus.h"

#include <QSaveFile>

int AtomicFile::Write(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return DbCannotCreate;
    if (file.write(bytes) != bytes.size() || !file.commit())
        return DbWriteFailed;
    return DbOk;
}
