#include "db/DatabaseFile.h"
#include "db/AtomicFile.h"
#include "db/Bzip2.h"
#include "db/ContainerFormat.h"
#include "db/GraphicDB.h"
#include "update/DescriptorFile.h"

#include <QFile>

bool DatabaseFile::IsCompressedPath(const QString& path) {
    return path.endsWith(QLatin1String(".bz2")) || path.endsWith(QLatin1String(".BZ2"));
}

int DatabaseFile::Load(GraphicDB& db, const QString& path, bool& compressed) {
    compressed = IsCompressedPath(path);
    if (!compressed)
        return db.Load(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return DbCannotOpen;
    QByteArray container;
    int status = Bzip2::Decompress(file.readAll(), container);
    if (status != DbOk) {
        db.Clear();
        return status;
    }
    // The variant is told by the name without ".bz2", as the unit sees it.
    return db.LoadBytes(container, ContainerFormat::IsMapgfxPath(path.chopped(4)));
}

DatabaseFile::SaveResult DatabaseFile::Save(GraphicDB& db, const QString& path, bool compressed) {
    SaveResult result;
    result.status = db.SaveThrough([&](const QByteArray& container) {
        if (!compressed)
            return AtomicFile::Write(path, container);
        QByteArray packed;
        const int status = Bzip2::Compress(container, packed);
        return status == DbOk ? AtomicFile::Write(path, packed) : status;
    });
    if (result.status == DbOk)
        result.descriptor = DescriptorFile::UpdateDescriptor(path);
    return result;
}
