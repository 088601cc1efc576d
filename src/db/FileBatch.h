#pragma once
#include <QSet>
#include <QString>

// Makes a batch of atomic file writes durable once, at the end, instead of
// once per file. While a FileBatch lives, AtomicFile::Write on its thread
// still writes every file under a temporary name and renames it into place
// (a crash never leaves half a file), but skips the per-file flush to disk;
// finish() (or the destructor) then flushes every folder written in one go.
// A batch of thousands of small exports thus waits for the disk once (where
// the system cannot flush a file system at once, each file is flushed).
class FileBatch {
  public:
    FileBatch();
    ~FileBatch();
    FileBatch(const FileBatch&) = delete;
    FileBatch& operator=(const FileBatch&) = delete;

    // Flushes every folder written so far to disk; false when that failed.
    bool finish();

    // The batch open on this thread, or null.
    static FileBatch* Current();
    void noteWritten(const QString& path);

  private:
    QSet<QString> m_folders;
    FileBatch* m_outer;
};
