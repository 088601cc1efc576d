#include "db/DatabaseFile.h"
#include "db/Bzip2Sink.h"
#include "db/Bzip2Source.h"
#include "db/ContainerFormat.h"
#include "db/FileSink.h"
#include "db/FileSource.h"
#include "db/GraphicDB.h"
#include "db/TapSink.h"

#include <QFile>
#include <QSaveFile>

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
    FileSource packed(file);
    Bzip2Source container(packed);
    // The variant is told by the name without ".bz2", as the unit sees it.
    return db.LoadFrom(container, ContainerFormat::IsMapgfxPath(path.chopped(4)));
}

int DatabaseFile::Save(GraphicDB& db, const QString& path, bool compressed, ByteTap* tap) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return DbCannotCreate;
    FileSink fileSink(file);
    TapSink sink(fileSink, tap);
    const auto commit = [&] { return sink.flush() && file.commit() ? int(DbOk) : int(DbWriteFailed); };
    if (compressed) {
        Bzip2Sink packer(sink);
        return db.SaveTo(packer, [&] { return packer.finish() ? commit() : int(DbWriteFailed); });
    }
    return db.SaveTo(sink, commit);
}
