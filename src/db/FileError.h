#pragma once
#include <QString>

#include <system_error>

// Why a file could not be written: the cause in words and, when the system
// gave one, its error number.
struct FileError {
    QString cause;
    int code = 0;

    // A failure every further file in the same place would meet as well (no
    // space, no permission, a size limit, a read-only file system): a batch
    // stops at the first one instead of failing file after file.
    bool repeats() const;
    // " (cause)" or nothing, to follow a message's first line.
    QString below() const;
    // What a batch says, once, when it stops at a failure that repeats.
    static QString StopNote();
    // `first`, and `cause` on a line of its own when there is one.
    static QString WithCause(const QString& first, const QString& cause);
    // The system's error number `code` with its words.
    static FileError OfNumber(int code);
    // A C++ library error, with the error number it stands for where there is one.
    static FileError Of(const std::error_code& error);
};
