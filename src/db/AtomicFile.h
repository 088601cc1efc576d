#pragma once
#include <QByteArray>
#include <QString>

// Replaces a file in one step: the bytes go to a temporary file in the same
// folder, which is renamed over the target only when fully written, so a
// failure never destroys the file that was there. Inside a FileBatch the
// flush to disk waits for the end of the batch.
class AtomicFile {
public:
    // DbOk, DbCannotCreate or DbWriteFailed.
    static int Write(const QString& path, const QByteArray& bytes);
};
