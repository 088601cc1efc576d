#pragma once
#include "db/FileError.h"

#include <QString>

class QFileDevice;

// Makes what was written survive a power cut: a file's data, a folder's
// list of names, or everything pending on a file system at once. The one
// place the system's flushes to disk live (fsync, syncfs). Qt alone has no
// such flush: there the bytes are only handed to the system, which writes
// them out in its own time, and folder flushes do nothing.
class DiskSync {
  public:
    // The data of an open file: Qt's buffer, then the system's.
    static bool File(QFileDevice& file);
    // An open file by the system's descriptor (FileHandle's). A descriptor
    // whose file system cannot flush it (EINVAL) has nothing more to give
    // and counts as flushed; any other failure leaves its number in errno.
    static bool Descriptor(int descriptor);
    // What was written to `path`, a file, or a folder's list of names;
    // false with the reason when that failed.
    static bool Path(const QString& path, FileError* error = nullptr);
    // Everything written so far to the file system that holds `folder`: one
    // flush for a whole batch of files, like `sync -f`.
    static bool FileSystemOf(const QString& folder);
    // Whether FileSystemOf flushes anything: where it does not, a batch of
    // files has each one flushed on its own.
    static bool FlushesFileSystems();
};
