/*
 * Writes a file through raw POSIX calls on Unix, or through QFile and std::filesystem where
 * VXG_PORTABLE_FALLBACK is set or off Unix. Each failing member records the reason in m_error and
 * returns false, so calls chain with &&. A caller opens with openUnnamed or openNew, writes, may
 * call sync and setMode, then closes. An unnamed file needs linkTo while it is still open to get a
 * name; a named one is moved with Rename. The destructor closes a file still open and drops the
 * result.
 */
#include "db/FileHandle.h"
#include "db/DiskSync.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#if defined(Q_OS_UNIX) && !defined(VXG_PORTABLE_FALLBACK)
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <climits>
#include <sys/uio.h>
#include <unistd.h>
#else
#include <filesystem>
#endif

FileHandle::FileHandle() = default;

FileHandle::~FileHandle() {
    if (isOpen())
        close();
}

#if defined(Q_OS_UNIX) && !defined(VXG_PORTABLE_FALLBACK)

// Captures errno right after the failing call and returns false, so each member can end in `ok ||
// failed()`.
bool FileHandle::failed() {
    m_error = FileError::OfNumber(errno);
    return false;
}

bool FileHandle::openUnnamed(const QString& folder) {
#if defined(O_TMPFILE)
    m_fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    return m_fd >= 0 || failed();
#else
    Q_UNUSED(folder);
    m_error = FileError::OfNumber(EOPNOTSUPP);
    return false;
#endif
}

bool FileHandle::openNew(const QString& path) {
    // O_EXCL makes the create fail with EEXIST when anything already has the name, a dangling
    // symbolic link included.
    m_fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    return m_fd >= 0 || failed();
}

bool FileHandle::isOpen() const {
    return m_fd >= 0;
}

bool FileHandle::write(const char* data, qint64 n) {
    while (n > 0) {
        // Each call writes at most 1 GiB. A write interrupted by a signal is retried, and a short
        // one continues from where it stopped.
        const ssize_t done = ::write(m_fd, data, size_t(qMin<qint64>(n, qint64(1) << 30)));
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0)
            return failed();
        // A write that takes no bytes would loop forever, so it is reported as a full disk.
        if (done == 0) {
            m_error = FileError::OfNumber(ENOSPC);
            return false;
        }
        data += done;
        n -= done;
    }
    return true;
}

// One gathered write per IOV_MAX pieces; a short write resumes inside the
// piece where it stopped.
bool FileHandle::write(const BytePiece* pieces, qsizetype count) {
    // The vectors live on the stack, so one batch is capped at 1024 pieces even where IOV_MAX
    // allows more.
    constexpr qsizetype Most = IOV_MAX < 1024 ? IOV_MAX : 1024;
    iovec vectors[Most];
    qsizetype next = 0;
    qint64 done = 0; // of pieces[next]
    while (next < count) {
        // Steps past pieces that are empty or already written whole, so none of them reaches
        // writev.
        if (pieces[next].size <= done) {
            ++next;
            done = 0;
            continue;
        }
        int n = 0;
        for (qsizetype i = next; i < count && n < Most; ++i) {
            const qint64 skip = i == next ? done : 0;
            vectors[n++] = {const_cast<char*>(pieces[i].data + skip), size_t(pieces[i].size - skip)};
        }
        ssize_t wrote = ::writev(m_fd, vectors, n);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0)
            return failed();
        if (wrote == 0) {
            m_error = FileError::OfNumber(ENOSPC);
            return false;
        }
        // Walks the returned byte count across the pieces. With pieces of 10 and 20 bytes and done
        // at 0, writing 15 moves next to the second piece with done at 5.
        while (wrote > 0) {
            const qint64 left = pieces[next].size - done;
            if (wrote < left) {
                done += wrote;
                break;
            }
            wrote -= left;
            ++next;
            done = 0;
        }
    }
    return true;
}

bool FileHandle::sync() {
    return DiskSync::Descriptor(m_fd) || failed();
}

bool FileHandle::setMode(unsigned mode) {
    return ::fchmod(m_fd, mode_t(mode)) == 0 || failed();
}

// The unnamed file is still reachable through its descriptor's entry in
// /proc; linking that entry gives it its first name.
bool FileHandle::linkTo(const QString& path) {
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", m_fd);
    // AT_SYMLINK_FOLLOW makes linkat link the file the /proc entry points to, rather than the
    // entry itself.
    return ::linkat(AT_FDCWD, self, AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_FOLLOW) == 0 ||
           failed();
}

bool FileHandle::close() {
    // m_fd is cleared before the close, so isOpen turns false and the destructor never closes
    // again, even when close reports an error.
    const int fd = m_fd;
    m_fd = -1;
    return ::close(fd) == 0 || failed();
}

bool FileHandle::Rename(const QString& from, const QString& to, FileError* error) {
    // rename replaces an existing `to` in one step, so readers see either the old file or the new
    // one.
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (error)
        *error = FileError::OfNumber(errno);
    return false;
}

bool FileHandle::Link(const QString& from, const QString& to) {
    return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

void FileHandle::Remove(const QString& path) {
    ::unlink(QFile::encodeName(path).constData());
}

#else

// QFile gives no error number, only a kind of failure and words; the number
// a batch decides on (FileError::repeats) is told by the kind, or for a file
// that could not be made by the state of its folder.
namespace {

namespace fs = std::filesystem;

fs::path native(const QString& path) {
    return fs::path(path.toStdU16String());
}

int numberOf(const QFile& file) {
    switch (file.error()) {
    case QFileDevice::ResourceError:
        return ENOSPC;
    case QFileDevice::PermissionsError:
        return EACCES;
    default:
        return 0;
    }
}

// Derives the error number of a failed create from the path: a name already there gives EEXIST, a
// missing parent ENOENT, an unwritable parent EACCES, and anything else 0.
int creationNumber(const QString& path) {
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink())
        return EEXIST;
    const QFileInfo folder(info.path());
    return !folder.isDir() ? ENOENT : !folder.isWritable() ? EACCES : 0;
}

} // namespace

bool FileHandle::failed() {
    m_error = {m_file->errorString(), numberOf(*m_file)};
    return false;
}

bool FileHandle::openUnnamed(const QString& folder) {
    Q_UNUSED(folder);
    m_error = {QStringLiteral("unnamed files are not available here"), 0};
    return false;
}

bool FileHandle::openNew(const QString& path) {
    m_file = std::make_unique<QFile>(path);
    // Unbuffered sends every write straight to the system, and NewOnly refuses an existing name as
    // O_EXCL does.
    if (m_file->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return true;
    m_error = {m_file->errorString(), creationNumber(path)};
    m_file.reset();
    return false;
}

bool FileHandle::isOpen() const {
    return m_file != nullptr;
}

bool FileHandle::write(const char* data, qint64 n) {
    while (n > 0) {
        const qint64 done = m_file->write(data, qMin<qint64>(n, qint64(1) << 30));
        if (done < 0)
            return failed();
        if (done == 0) {
            m_error = FileError::OfNumber(ENOSPC);
            return false;
        }
        data += done;
        n -= done;
    }
    return true;
}

bool FileHandle::write(const BytePiece* pieces, qsizetype count) {
    for (qsizetype i = 0; i < count; ++i)
        if (!write(pieces[i].data, pieces[i].size))
            return false;
    return true;
}

bool FileHandle::sync() {
    return DiskSync::File(*m_file) || failed();
}

bool FileHandle::setMode(unsigned mode) {
    std::error_code error;
    fs::permissions(native(m_file->fileName()), fs::perms(mode), error);
    if (error)
        m_error = FileError::Of(error);
    return !error;
}

bool FileHandle::linkTo(const QString& path) {
    Q_UNUSED(path);
    m_error = {QStringLiteral("unnamed files are not available here"), 0};
    return false;
}

bool FileHandle::close() {
    // Clears any earlier error first, so the check below sees only a failure of the close itself.
    m_file->unsetError();
    m_file->close();
    const bool ok = m_file->error() == QFileDevice::NoError || failed();
    m_file.reset();
    return ok;
}

bool FileHandle::Rename(const QString& from, const QString& to, FileError* error) {
    std::error_code failure;
    fs::rename(native(from), native(to), failure);
    if (failure && error)
        *error = FileError::Of(failure);
    return !failure;
}

bool FileHandle::Link(const QString& from, const QString& to) {
    std::error_code failure;
    fs::create_hard_link(native(from), native(to), failure);
    return !failure;
}

void FileHandle::Remove(const QString& path) {
    QFile::remove(path);
}

#endif
