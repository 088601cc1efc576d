/*
 * Opens database files on disk and passes their bytes to DbStore: reading tells a plain container
 * from a bzip2-wrapped one by the file's first three bytes, while writing compresses only when the
 * caller asks. Load and LoadLayout share Read, which wraps the file in a progress-reporting
 * source, adds a parallel bzip2 source for compressed data, and then lets the store parse it. Save
 * writes through an atomic file and a tap sink, with an optional bzip2 packer in front of them.
 * The commit callback finishes the target, and any failure discards the new file. The GraphicDB
 * overloads load into a side store, so the editor's database changes only on success.
 */
#include "db/DatabaseFile.h"
#include "db/GraphicDB.h"
#include "db/AtomicFile.h"
#include "db/Bzip2Sink.h"
#include "db/Bzip2ParallelSource.h"
#include "db/ContainerFormat.h"
#include "db/FileSink.h"
#include "db/FileSource.h"
#include "db/DbStore.h"
#include "db/ProgressFileSource.h"
#include "db/RegularFile.h"
#include "db/TapSink.h"

#include <QFile>

bool DatabaseFile::IsCompressedPath(const QString& path) {
    return path.endsWith(QLatin1String(".bz2"), Qt::CaseInsensitive);
}

int DatabaseFile::Load(DbStore& db, const QString& path, bool& compressed, const Progress& progress,
                       QString* systemError) {
    return Read(db, path, compressed, progress, systemError, false);
}

int DatabaseFile::LoadLayout(DbStore& db, const QString& path, bool& compressed, QString* systemError) {
    return Read(db, path, compressed, {}, systemError, true);
}

int DatabaseFile::Read(DbStore& db, const QString& path, bool& compressed, const Progress& progress,
                       QString* systemError, bool layoutOnly) {
    QFile file(path);
    if (!RegularFile::Open(file, systemError))
        return DbCannotOpen;
    // The signature decides, so a compressed file saved under a plain name
    // (or the reverse) still opens.
    compressed = file.peek(3) == "BZh";
    ProgressFileSource raw(file, progress);
    // The variant is told by the name without ".bz2", as the unit sees it.
    const bool mapgfx = ContainerFormat::IsMapgfxPath(IsCompressedPath(path) ? path.chopped(4) : path);
    if (!compressed)
        return layoutOnly ? db.LoadLayoutFrom(raw, mapgfx) : db.LoadFrom(raw, mapgfx);
    Bzip2ParallelSource container(raw);
    return layoutOnly ? db.LoadLayoutFrom(container, mapgfx) : db.LoadFrom(container, mapgfx);
}

int DatabaseFile::Save(DbStore& db, const QString& path, bool compressed, ByteTap* tap,
                       QString* systemError) {
    AtomicFile file(path);
    // Discards the partial file so an existing one stays as it was, passes on the file's own
    // cause, and prefers the file's status to the caller's, so a create or write error the file
    // saw is the one reported.
    const auto failed = [&](int status) {
        file.discard();
        if (systemError)
            *systemError = file.cause();
        return file.status() != DbOk ? file.status() : status;
    };
    if (!file.open())
        return failed(DbCannotCreate);
    FileSink fileSink(file);
    TapSink sink(fileSink, tap);
    // The sink is flushed before the commit so buffered and tapped bytes reach the file before it
    // replaces the old one.
    const auto commit = [&] { return sink.flush() && file.commit() ? int(DbOk) : int(DbWriteFailed); };
    int status = DbOk;
    if (compressed) {
        Bzip2Sink packer(sink);
        // The packer must finish, writing its last compressed block into the sink, before that
        // sink is flushed and committed.
        status = db.SaveTo(packer, [&] { return packer.finish() ? commit() : int(DbWriteFailed); });
    } else {
        status = db.SaveTo(sink, commit);
    }
    return status == DbOk ? status : failed(status);
}

int DatabaseFile::Load(GraphicDB& db, const QString& path, bool& compressed, const Progress& progress,
                       QString* systemError) {
    // A side store with the editor's load limit: a failed or cancelled load leaves `db` untouched.
    DbStore loaded;
    loaded.SetLoadLimit(db.LoadLimit());
    const int status = Load(loaded, path, compressed, progress, systemError);
    if (status == 0)
        db.TakeContent(loaded);
    return status;
}

int DatabaseFile::Save(GraphicDB& db, const QString& path, bool compressed, ByteTap* tap,
                       QString* systemError) {
    return db.SaveWith([&](DbStore& store) { return Save(store, path, compressed, tap, systemError); });
}
