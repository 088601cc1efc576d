#pragma once
#include "db/FileError.h"

#include <QString>

class QFile;

// What a name in the file system stands for, asked of the system without
// reading it: a pipe or a device given where a file is expected would block
// a read or never end, so it is recognised before any byte is read. The
// one place the file-kind calls of the system live (stat, lstat, readlink,
// access, the non-blocking open); elsewhere only Qt and the C++ library,
// which cannot tell pipes apart from devices nor open without blocking.
class FileKind {
  public:
    enum Kind { Missing, Regular, Folder, Pipe, Device, Socket, Link, Other, Unknown };

    FileKind(Kind kind = Unknown, unsigned mode = 0, FileError error = {});

    // `path` with its links followed; Missing when nothing is there, Unknown
    // (with the error) when the system could not say.
    static FileKind Of(const QString& path);
    // The name itself: a symbolic link is Link.
    static FileKind OfName(const QString& path);
    // Opens `file` (named already) read-only when it is a regular file,
    // asking the open handle itself, so nothing can be swapped in between
    // the check and the reads. The file is open only when the kind is Regular.
    static FileKind OpenIfRegular(QFile& file);
    // Where the link `path` points, relative targets joined to the link's
    // folder; empty when it is no link or cannot be read.
    static QString LinkTarget(const QString& path);
    // The kind a POSIX file mode (st_mode) stands for, with its permission
    // bits; Other where the system has no such modes.
    static FileKind OfMode(unsigned mode);
    // Whether this user may write to `path`; false with the reason otherwise.
    static bool Writable(const QString& path, FileError* error);

    Kind kind() const { return m_kind; }
    bool isRegular() const { return m_kind == Regular; }
    // The permission bits, in the form FileHandle::setMode takes them back.
    unsigned mode() const { return m_mode; }
    // Why the system could not tell or open it; empty otherwise.
    const FileError& error() const { return m_error; }
    // "it is a folder, not a regular file" and the like ("it is a symbolic
    // link, which is not followed"); for Missing and Unknown the system's cause.
    QString notRegularCause() const;

  private:
    Kind m_kind = Unknown;
    unsigned m_mode = 0;
    FileError m_error;
};
