#include "db/AtomicFile.h"
#include "db/DbStatus.h"
#include "db/FileBatch.h"
#include "db/FileError.h"
#include "db/RegularFile.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

// A fresh name beside `target` that nothing has yet; open (O_EXCL) on `fd`.
QByteArray createTemporary(const QByteArray& target, int& fd) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray temp = target + ".tmp" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return temp;
    }
    return {};
}

}  // namespace

AtomicFile::AtomicFile(const QString& path) : m_path(path) {}

AtomicFile::~AtomicFile() { discard(); }

QString AtomicFile::ResolveLinks(const QString& path, QString* cause) {
    QByteArray current = QFile::encodeName(path);
    // As many links as the system itself follows before it calls it a loop.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(current.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return QFile::decodeName(current);
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(current.constData(), buffer, sizeof buffer);
        if (n <= 0 || n >= ssize_t(sizeof buffer))
            return QFile::decodeName(current);
        const QByteArray link(buffer, n);
        current = link.startsWith('/') ? link : folderOf(current) + '/' + link;
    }
    if (cause)
        *cause = qt_error_string(ELOOP);
    return {};
}

bool AtomicFile::fail(int status, const QString& cause, int code) {
    if (m_status == DbOk) {
        m_status = status;
        m_cause = cause;
        m_errorCode = code;
    }
    discard();
    return false;
}

bool AtomicFile::failErrno(int status) {
    const int code = errno;
    return fail(status, qt_error_string(code), code);
}

// What the name stands for now: nothing (a new file), a regular file that may
// be replaced, or something that must stay as it is.
bool AtomicFile::checkReplaceable() {
    const QByteArray target = QFile::encodeName(m_target);
    struct stat info {};
    if (::stat(target.constData(), &info) != 0) {
        if (errno != ENOENT)
            return failErrno(DbCannotCreate);
        m_replaces = false;
        return true;
    }
    if (!S_ISREG(info.st_mode))
        return fail(DbCannotCreate, RegularFile::NotRegularCause(info.st_mode));
    if (::access(target.constData(), W_OK) != 0)
        return failErrno(DbCannotCreate);
    m_replaces = true;
    m_mode = info.st_mode & 07777;
    return true;
}

bool AtomicFile::open() {
    discard();
    m_status = DbOk;
    m_cause.clear();
    m_errorCode = 0;
    m_target = ResolveLinks(m_path, &m_cause);
    if (m_target.isEmpty())
        return fail(DbCannotCreate, m_cause, ELOOP);
    if (!checkReplaceable())
        return false;
    const QByteArray target = QFile::encodeName(m_target);
#if defined(O_TMPFILE)
    // A new file is written unnamed in its folder and linked in under its
    // name once complete: it appears whole or not at all, and the folder gets
    // one entry instead of a temporary one renamed.
    if (!m_replaces) {
        m_fd = ::open(folderOf(target).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (m_fd >= 0)
            return true;
    }
#endif
    m_temp = createTemporary(target, m_fd);
    if (m_fd < 0) {
        m_temp.clear();
        return failErrno(DbCannotCreate);
    }
    return true;
}

bool AtomicFile::write(const char* data, qint64 n) {
    if (m_fd < 0)
        return fail(DbWriteFailed, m_cause.isEmpty() ? QStringLiteral("the file is not open") : m_cause);
    while (n > 0) {
        const ssize_t done = ::write(m_fd, data, size_t(qMin<qint64>(n, qint64(1) << 30)));
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0)
            return failErrno(DbWriteFailed);
        if (done == 0)
            return fail(DbWriteFailed, qt_error_string(ENOSPC), ENOSPC);
        data += done;
        n -= done;
    }
    return true;
}

// Closes the descriptor; the close is the last place a write can fail.
bool AtomicFile::closeFile() {
    const int fd = m_fd;
    m_fd = -1;
    return ::close(fd) == 0 || failErrno(DbWriteFailed);
}

// Gives the finished file the target's name: a named temporary file is
// closed and renamed over it; an unnamed one is linked in (and removed again
// should its close fail), or, when the name was taken meanwhile, linked
// under a temporary name and handled like a named one.
bool AtomicFile::link() {
    const QByteArray target = QFile::encodeName(m_target);
    if (m_temp.isEmpty()) {
        char self[64];
        std::snprintf(self, sizeof self, "/proc/self/fd/%d", m_fd);
        if (::linkat(AT_FDCWD, self, AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) == 0) {
            if (closeFile())
                return true;
            ::unlink(target.constData());
            return false;
        }
        if (errno != EEXIST)
            return failErrno(DbWriteFailed);
        for (int attempt = 0; m_temp.isEmpty() && attempt < 16; ++attempt) {
            const QByteArray temp = target + ".tmp" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
            if (::linkat(AT_FDCWD, self, AT_FDCWD, temp.constData(), AT_SYMLINK_FOLLOW) == 0)
                m_temp = temp;
            else if (errno != EEXIST)
                return failErrno(DbWriteFailed);
        }
        if (m_temp.isEmpty())
            return fail(DbWriteFailed, qt_error_string(EEXIST), EEXIST);
    }
    // Something other than a file may have taken the name meanwhile.
    if (!closeFile() || !checkReplaceable())
        return false;
    if (::rename(m_temp.constData(), target.constData()) != 0)
        return failErrno(DbWriteFailed);
    m_temp.clear();
    return true;
}

bool AtomicFile::commit() {
    if (m_fd < 0)
        return fail(DbWriteFailed, m_cause.isEmpty() ? QStringLiteral("the file is not open") : m_cause);
    FileBatch* batch = FileBatch::Current();
    // Only the flush to disk tells whether the data found room (on network
    // and some local file systems a write succeeds and the flush fails).
    if (!batch && ::fsync(m_fd) != 0 && errno != EINVAL)
        return failErrno(DbWriteFailed);
    if (m_replaces && ::fchmod(m_fd, mode_t(m_mode)) != 0)
        return failErrno(DbWriteFailed);
    if (!link())
        return false;
    if (batch)
        batch->noteWritten(m_target);
    return true;
}

void AtomicFile::discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.isEmpty()) {
        ::unlink(m_temp.constData());
        m_temp.clear();
    }
}

void AtomicFile::ReportSizeLimitAsError() { ::signal(SIGXFSZ, SIG_IGN); }

FileError AtomicFile::error() const { return {m_cause, m_errorCode}; }

int AtomicFile::Write(const QString& path, const QByteArray& bytes, FileError* error) {
    AtomicFile file(path);
    if (file.open() && file.write(bytes))
        file.commit();
    if (error)
        *error = file.error();
    return file.status();
}
