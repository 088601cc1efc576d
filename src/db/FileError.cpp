#include "db/FileError.h"

#include <cerrno>

bool FileError::repeats() const {
    switch (code) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOENT:
    case ENOTDIR:
    case EIO:
        return true;
    default:
        return false;
    }
}

QString FileError::StopNote() {
    return QStringLiteral("Stopped: the remaining files would fail the same way. The files already written are kept.");
}

QString FileError::below() const { return cause.isEmpty() ? QString() : QStringLiteral("\n") + cause; }
