#pragma once
#include <QByteArray>
#include <QString>

class QFile;

// Opens files for reading only when they are regular files. A FIFO given
// as a database or a picture would block the open or the read forever, and
// a device may never end: both are refused, on the open handle itself where
// the system allows it (FileKind), so nothing can be swapped in between the
// check and the read.
class RegularFile {
  public:
    // Opens `file` (named already) read-only; false with the cause in words otherwise.
    static bool Open(QFile& file, QString* cause = nullptr);
    // The whole of a regular file; false with the cause when it cannot be
    // read, is no regular file, or is larger than `limit` bytes (when given).
    static bool ReadAll(const QString& path, QByteArray& bytes, QString* cause = nullptr, qint64 limit = -1);
};
