#include "db/AtomicFile.h"
#include "db/DbStatus.h"
#include "db/FileBatch.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <optional>

#if defined(__linux__)
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

int writeAndSync(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return DbCannotCreate;
    if (file.write(bytes) != bytes.size() || !file.commit())
        return DbWriteFailed;
    return DbOk;
}

#if defined(__linux__)
bool writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

// A new file is written unnamed in its folder and linked in under its name
// once complete (as QSaveFile does): it appears whole or not at all, and the
// folder gets one entry instead of a temporary one renamed. Null when the
// file system cannot do this or the name was taken meanwhile: the caller
// then writes under a temporary name.
std::optional<int> linkNewFile(const QByteArray& target, const QByteArray& bytes) {
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    const int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0)
        return std::nullopt;
    if (!writeAll(fd, bytes)) {
        ::close(fd);
        return DbWriteFailed;
    }
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    if (::linkat(AT_FDCWD, self, AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    if (::close(fd) != 0) {
        ::unlink(target.constData());
        return DbWriteFailed;
    }
    return DbOk;
}

// Inside a batch: the same temporary-name-and-rename as QSaveFile, without
// its flush to disk, which the batch does once for all files.
int writeInBatch(const QString& path, const QByteArray& bytes, FileBatch& batch) {
    const QByteArray target = QFile::encodeName(path);
    struct stat existing {};
    const bool replaces = ::stat(target.constData(), &existing) == 0;
    if (replaces && !S_ISREG(existing.st_mode))
        return DbCannotCreate;
    if (!replaces) {
        if (const std::optional<int> linked = linkNewFile(target, bytes)) {
            if (*linked == DbOk)
                batch.noteWritten(path);
            return *linked;
        }
    }
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        temp = target + ".tmp" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return DbCannotCreate;
    }
    if (fd < 0)
        return DbCannotCreate;
    bool ok = writeAll(fd, bytes);
    if (ok && replaces)
        ok = ::fchmod(fd, existing.st_mode & 07777) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.constData(), target.constData()) == 0) {
        batch.noteWritten(path);
        return DbOk;
    }
    ::unlink(temp.constData());
    return DbWriteFailed;
}
#endif

}  // namespace

int AtomicFile::Write(const QString& path, const QByteArray& bytes) {
#if defined(__linux__)
    if (FileBatch* batch = FileBatch::Current())
        return writeInBatch(path, bytes, *batch);
#endif
    return writeAndSync(path, bytes);
}
