#pragma once
#include "db/BytePiece.h"
#include "db/FileHandle.h"

#include <QByteArray>
#include <QString>

#include <functional>

// Replaces a file in one step: the bytes go to a temporary file in the same
// folder, which takes the target's name only once every write, the flush to
// disk and the close have succeeded, so a failure never destroys the file
// that was there and never leaves the temporary file behind. Inside a
// FileBatch the flush to disk waits for the end of the batch, where the
// system can flush a whole file system at once.
//
// The target is what the name finally points to: a symbolic link is
// followed and stays a link. A target that exists and is not a regular file
// (a folder, a device, a pipe) is refused, never replaced.
class AtomicFile {
  public:
    explicit AtomicFile(const QString& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Starts the temporary file; false (DbCannotCreate) when the target
    // cannot be replaced or the folder takes no new file.
    bool open();
    // False (DbWriteFailed) once any write has failed.
    bool write(const char* data, qint64 n);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // The pieces one after another, in as few calls as the system allows.
    bool write(const BytePiece* pieces, qsizetype count);
    // Makes the file durable and gives it the target's name; false when any
    // step failed, and then the temporary file is gone and the target is as
    // it was.
    bool commit();
    // Drops the temporary file (the destructor does this for an uncommitted file).
    void discard();

    // DbOk, DbCannotCreate or DbWriteFailed.
    int status() const { return m_status; }
    // Why it failed, in the system's words ("No space left on device"); empty when it did not.
    QString cause() const { return m_cause; }
    // The file that is (or was to be) replaced: the path with its links followed.
    QString target() const { return m_target; }

    // The system's error number of the failure; 0 when it was not the system's.
    int errorCode() const { return m_errorCode; }
    FileError error() const;

    // The whole file in one call. DbOk, DbCannotCreate or DbWriteFailed;
    // `error` gets the reason for a failure.
    static int Write(const QString& path, const QByteArray& bytes, FileError* error = nullptr);
    // Makes a write past the process's file-size limit fail with "File too
    // large" instead of ending the program, so the save reports it and
    // the old file stays. Called once at start-up by the programs.
    static void ReportSizeLimitAsError();
    // `path` with every symbolic link on its last component followed; the
    // path itself when it is no link or does not exist. Empty (with `cause`)
    // for a loop of links.
    static QString ResolveLinks(const QString& path, QString* cause = nullptr);

  private:
    bool fail(int status, const QString& cause, int code = 0);
    bool fail(int status, const FileError& error);
    bool checkReplaceable();
    QString temporaryName() const;
    bool createTemporary();
    bool underTemporaryName(int status, const std::function<bool(const QString&)>& take);
    bool linkUnnamed();
    bool link();
    bool closeFile();

    QString m_path;
    QString m_target;
    QString m_temp; // empty for an unnamed temporary file
    FileHandle m_file;
    bool m_replaces = false;
    unsigned m_mode = 0;
    int m_status = 0;
    QString m_cause;
    int m_errorCode = 0;
};
