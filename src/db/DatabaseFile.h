#pragma once
#include <QString>
#include <functional>

class ByteTap;
class DbStore;
class GraphicDB;

// Database files: plain containers, or bzip2-wrapped ones, which are
// unpacked and packed in memory, so no file beside the user's ever gets
// written or removed. Saving compresses by the name (".bz2" in any case);
// loading knows bzip2 data by its signature, whatever the file is called.
class DatabaseFile {
  public:
    static bool IsCompressedPath(const QString& path);

    // Called while loading with the bytes of the file read so far and its
    // size; returning false cancels the load.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    // Loads `path` into `db`; `compressed` tells whether it was bzip2-wrapped.
    // 0 or a negative DbStatus (a cancelled load fails like a short file).
    // Only a regular file is read; when it cannot be opened, `systemError`
    // gets why ("No such file or directory", "it is a pipe (FIFO)...").
    static int Load(DbStore& db, const QString& path, bool& compressed, const Progress& progress = {},
                    QString* systemError = nullptr);
    // The same into the editor's database, which takes what was read only
    // once the whole file has loaded, with a new history.
    static int Load(GraphicDB& db, const QString& path, bool& compressed, const Progress& progress = {},
                    QString* systemError = nullptr);
    // As Load, checked the same way, but every slot stays empty: the header
    // and the sections with their sizes and slot counts, for describing it.
    static int LoadLayout(DbStore& db, const QString& path, bool& compressed, QString* systemError = nullptr);

    // Writes `db` to `path` (compressed when `compressed`, whatever the name
    // ends with), showing every byte written to `tap` when one is given.
    // 0 or a negative DbStatus; on failure `systemError` gets the system's
    // words for it ("No space left on device") when there are any.
    static int Save(DbStore& db, const QString& path, bool compressed, ByteTap* tap = nullptr,
                    QString* systemError = nullptr);
    // The same from the editor's database, which counts as saved after it.
    static int Save(GraphicDB& db, const QString& path, bool compressed, ByteTap* tap = nullptr,
                    QString* systemError = nullptr);

  private:
    static int Read(DbStore& db, const QString& path, bool& compressed, const Progress& progress,
                    QString* systemError, bool layoutOnly);
};
