#pragma once
#include "db/BytePiece.h"
#include "db/FileError.h"

#include <QString>

#include <memory>

class QFile;

// A file being written, at the level the system offers it: created unnamed
// in its folder where the system can (nobody sees it until it is linked in
// whole), else under a name nothing has yet; written, flushed to disk, given
// its permissions and its name. With the calls on names below, the one
// place the system's calls for writing files live. Elsewhere Qt's QFile and
// the C++ library stand in: no unnamed files, a name taken by a rename.
class FileHandle {
  public:
    FileHandle();
    ~FileHandle();
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    // An unnamed file in `folder`; false where the system (or the folder's
    // file system) has none.
    bool openUnnamed(const QString& folder);
    // A new file at `path`; false with EEXIST when the name is taken.
    bool openNew(const QString& path);
    bool isOpen() const;
    // The whole of `data`; false once a write failed.
    bool write(const char* data, qint64 n);
    // The pieces one after another; false once a write failed.
    bool write(const BytePiece* pieces, qsizetype count);
    // The data flushed to disk.
    bool sync();
    // The permission bits as FileKind::mode() gave them.
    bool setMode(unsigned mode);
    // Gives the unnamed file the name `path`; false with EEXIST when the
    // name is taken meanwhile.
    bool linkTo(const QString& path);
    // Closes the file; the close is the last place a write can fail.
    bool close();
    // Why the last call that failed did.
    const FileError& error() const { return m_error; }

    // `from` takes the name `to` in one step, replacing the file there.
    static bool Rename(const QString& from, const QString& to, FileError* error = nullptr);
    // A second name `to` for the file `from` (a hard link).
    static bool Link(const QString& from, const QString& to);
    static void Remove(const QString& path);

  private:
    bool failed();

    int m_fd = -1;                 // the system's descriptor, where its calls are used
    std::unique_ptr<QFile> m_file; // Qt's file, where they are not
    FileError m_error;
};
