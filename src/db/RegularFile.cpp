#include "db/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

QString RegularFile::NotRegularCause(unsigned mode) {
    const char* kind = S_ISDIR(mode)                     ? "a folder"
                       : S_ISFIFO(mode)                  ? "a pipe (FIFO)"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                       : S_ISSOCK(mode)                  ? "a socket"
                                                         : "something other than a file";
    return QStringLiteral("it is %1, not a regular file").arg(QLatin1String(kind));
}

bool RegularFile::Open(QFile& file, QString* cause) {
    // Non-blocking, so opening a FIFO returns at once; the flag is dropped
    // again once the handle is known to be a regular file.
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (cause)
            *cause = qt_error_string(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (cause)
            *cause = S_ISREG(info.st_mode) ? qt_error_string(errno) : NotRegularCause(info.st_mode);
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (cause)
            *cause = file.errorString();
        return false;
    }
    return true;
}

bool RegularFile::ReadAll(const QString& path, QByteArray& bytes, QString* cause, qint64 limit) {
    QFile file(path);
    if (!Open(file, cause))
        return false;
    const qint64 size = file.size();
    if (limit >= 0 && size > limit) {
        if (cause)
            *cause = QStringLiteral("the file is too large (%1 bytes, at most %2 are read)").arg(size).arg(limit);
        return false;
    }
    try {
        bytes = file.readAll();
    } catch (const std::bad_alloc&) {
        if (cause)
            *cause = QStringLiteral("not enough memory to read %1 bytes").arg(size);
        return false;
    }
    if (file.error() != QFileDevice::NoError || bytes.size() != size) {
        if (cause)
            *cause = file.error() != QFileDevice::NoError ? file.errorString()
                                                          : QStringLiteral("the file changed while it was read");
        return false;
    }
    return true;
}
