/*
 * Pushes written data from the system's cache to disk with fsync and, on Linux, syncfs. Other Unix
 * systems have only the per-file flushes. Where VXG_PORTABLE_FALLBACK is set, or off Unix, each
 * call at most flushes Qt's buffer and reports success.
 */
#include "db/DiskSync.h"

#include <QFile>

#if defined(Q_OS_UNIX) && !defined(VXG_PORTABLE_FALLBACK)
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

bool DiskSync::File(QFileDevice& file) {
    return file.flush() && ::fsync(file.handle()) == 0;
}

bool DiskSync::Descriptor(int descriptor) {
    // The || short-circuits, so errno is read for the EINVAL test only after fsync has failed.
    return ::fsync(descriptor) == 0 || errno == EINVAL;
}

bool DiskSync::Path(const QString& path, FileError* error) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::fsync(fd) == 0;
    if (!ok && error)
        *error = FileError::OfNumber(errno);
    // The descriptor is closed whether or not the flush succeeded, after errno has already been
    // read.
    if (fd >= 0)
        ::close(fd);
    return ok;
}

bool DiskSync::FlushesFileSystems() {
#if defined(__linux__)
    return true;
#else
    return false;
#endif
}

bool DiskSync::FileSystemOf(const QString& folder) {
#if defined(__linux__)
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::syncfs(fd) == 0;
    ::close(fd);
    return ok;
#else
    Q_UNUSED(folder);
    return true;
#endif
}

#else

bool DiskSync::File(QFileDevice& file) {
    return file.flush();
}

// Only FileHandle's POSIX branch has descriptors.
bool DiskSync::Descriptor(int descriptor) {
    Q_UNUSED(descriptor);
    return true;
}

bool DiskSync::Path(const QString& path, FileError* error) {
    Q_UNUSED(path);
    Q_UNUSED(error);
    return true;
}

bool DiskSync::FileSystemOf(const QString& folder) {
    Q_UNUSED(folder);
    return true;
}

bool DiskSync::FlushesFileSystems() {
    return false;
}

#endif
