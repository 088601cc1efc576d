#pragma once
#include <QByteArray>
#include <QString>

// Replaces a file in one step: the bytes go to a temporary file in the same
// folder, which is renamed over the target only when fully written, so a
// failure never destroys the file that was there.
class AtomicFile {
public:
    // DbOk, DbCannotCreate or DbWriteFailed.
    static int Write(const QString& path, const QByteArray& bytes);
};
