#include "db/AtomicFile.h"
#include "db/DbStatus.h"
#include "db/FileBatch.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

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

// Inside a batch: the same temporary-name-and-rename as QSaveFile, without
// its flush to disk, which the batch does once for all files.
int writeInBatch(const QString& path, const QByteArray& bytes, FileBatch& batch) {
    const QByteArray target = QFile::encodeName(path);
    struct stat existing {};
    const bool replaces = ::stat(target.constData(), &existing) == 0;
    if (replaces && !S_ISREG(existing.st_mode))
        return DbCannotCreate;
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
