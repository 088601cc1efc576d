/*
 * Builds FileError values from system error numbers or std::error_code, and sorts them into
 * failures that would recur for every further file.
 */
#include "db/FileError.h"

#include <cerrno>

bool FileError::repeats() const {
    switch (code) {
    case ENOSPC:
#ifdef EDQUOT // POSIX only: other systems report a full quota as a full disk
    case EDQUOT:
#endif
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
    return QStringLiteral(
        "Stopped: the remaining files would fail the same way. The files already written are kept.");
}

QString FileError::below() const {
    return cause.isEmpty() ? QString() : QStringLiteral("\n") + cause;
}

FileError FileError::OfNumber(int code) {
    return {qt_error_string(code), code};
}

FileError FileError::Of(const std::error_code& error) {
    // Mapping to the default condition turns a code into its generic errno value where one exists;
    // other categories keep only the message, with code 0.
    const std::error_condition condition = error.default_error_condition();
    if (condition.category() == std::generic_category())
        return OfNumber(condition.value());
    return {QString::fromLocal8Bit(error.message()), 0};
}

QString FileError::WithCause(const QString& first, const QString& cause) {
    return cause.isEmpty() ? first : first + u'\n' + cause;
}
