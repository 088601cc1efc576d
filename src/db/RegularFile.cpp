/*
 * Opens only regular files and reads them whole, giving a cause in words for each refusal: wrong
 * kind, too large, out of memory, device error or short read.
 */
#include "db/RegularFile.h"
#include "db/FileKind.h"

#include <QFile>

#include <new>

bool RegularFile::Open(QFile& file, QString* cause) {
    const FileKind kind = FileKind::OpenIfRegular(file);
    if (kind.isRegular())
        return true;
    if (cause)
        *cause = kind.notRegularCause();
    return false;
}

bool RegularFile::ReadAll(const QString& path, QByteArray& bytes, QString* cause, qint64 limit) {
    QFile file(path);
    if (!Open(file, cause))
        return false;
    const qint64 size = file.size();
    // A negative limit means none; the size is checked before reading, so an oversized file is
    // refused without allocating for it.
    if (limit >= 0 && size > limit) {
        if (cause)
            *cause =
                QStringLiteral("the file is too large (%1 bytes, at most %2 are read)").arg(size).arg(limit);
        return false;
    }
    try {
        // A read too large for memory throws bad_alloc here, which becomes a cause in words.
        bytes = file.readAll();
    } catch (const std::bad_alloc&) {
        if (cause)
            *cause = QStringLiteral("not enough memory to read %1 bytes").arg(size);
        return false;
    }
    // A short read with no device error means the file shrank after its size was taken.
    if (file.error() != QFileDevice::NoError || bytes.size() != size) {
        if (cause)
            *cause = file.error() != QFileDevice::NoError
                         ? file.errorString()
                         : QStringLiteral("the file changed while it was read");
        return false;
    }
    return true;
}
