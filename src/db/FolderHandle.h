#pragma once
#include "db/FileError.h"
#include "db/FileKind.h"

#include <QByteArray>
#include <QString>

// A folder held open, and the names inside it reached from that handle
// without following a symbolic link at any level: a folder someone else can
// write to (a program folder, its update folder) may hold a link where a
// file or folder is expected, and following it would read, move or delete
// things elsewhere. Names are relative, their parts separated by '/' or
// '\'; an empty, "." or ".." part is refused. Every failure's cause begins
// with the full path of the name it met ("/app/sub: a symbolic link, which
// is not followed"). The one place the system's calls on names relative to
// a folder live (openat with O_NOFOLLOW, fstatat, renameat, linkat,
// unlinkat, mkdirat); elsewhere the C++ library's file system calls, each
// part checked by name just before the call.
class FolderHandle {
  public:
    FolderHandle();
    ~FolderHandle();
    FolderHandle(FolderHandle&& other) noexcept;
    FolderHandle& operator=(FolderHandle&& other) noexcept;
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;

    // The folder `path` itself, taken as given (how the user reached it is
    // theirs to choose); closed, with the reason in `error`, when it is none.
    static FolderHandle Open(const QString& path, FileError* error = nullptr);
    bool isOpen() const;
    const QString& path() const { return m_path; }

    // What `name` is, no part of it followed: Link for a symbolic link,
    // Missing when it or a folder on the way is not there, and for a link
    // or a non-folder on the way that kind with the error naming it.
    FileKind kindOf(const QString& name) const;
    // The size of the regular file `name`, asked without opening or
    // following it; -1 with the error when it is no regular file.
    qint64 sizeOf(const QString& name, FileError* error) const;
    // The contents of the regular file `name`: opened without following a
    // link and without blocking, the kind checked on the open handle, at
    // most `maxBytes` read (a larger file is an error).
    bool read(const QString& name, qint64 maxBytes, QByteArray& bytes, FileError* error) const;
    // `bytes` as the file `name`, durably: written under a new temporary
    // name beside it, flushed, renamed over it, the folder flushed.
    bool write(const QString& name, const QByteArray& bytes, FileError* error) const;
    // The missing folders of `name`, one by one.
    bool makeFolders(const QString& name, FileError* error) const;
    // `from` takes the name `to` in one step (both inside this folder).
    bool rename(const QString& from, const QString& to, FileError* error = nullptr) const;
    // A second name `to` for the regular file `from`: a hard link, or a
    // flushed copy where the file system has none.
    bool keepCopy(const QString& from, const QString& to, FileError* error = nullptr) const;
    // Whether `a` and `b` are names of one file.
    bool sameFile(const QString& a, const QString& b) const;
    // Removes the name `name` (a file or a link, never what it points to).
    bool remove(const QString& name, FileError* error = nullptr) const;
    // Removes the folder `name` when it is empty.
    bool removeFolder(const QString& name) const;
    // Removes the folder `name` and everything in it; a link inside is
    // removed as a name, never entered.
    bool removeTree(const QString& name, FileError* error = nullptr) const;
    // Makes the names in the folder `name` (this one when empty) durable.
    bool sync(const QString& name = QString()) const;

  private:
    explicit FolderHandle(int descriptor, QString path);

    int m_fd = -1; // the system's descriptor, where its calls are used
    QString m_path;
};
