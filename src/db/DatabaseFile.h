#pragma once
#include <QString>

class ByteTap;
class GraphicDB;

// Database files as the user names them: plain containers, or bzip2-wrapped
// ones (".bz2" / ".BZ2"), which are unpacked and packed in memory, so no
// file beside the user's ever gets written or removed.
class DatabaseFile {
public:
    static bool IsCompressedPath(const QString& path);

    // Loads `path` into `db`; `compressed` tells whether it was bzip2-wrapped.
    // 0 or a negative DbStatus.
    static int Load(GraphicDB& db, const QString& path, bool& compressed);

    // Writes `db` to `path` (compressed when `compressed`, whatever the name
    // ends with), showing every byte written to `tap` when one is given.
    // 0 or a negative DbStatus.
    static int Save(GraphicDB& db, const QString& path, bool compressed, ByteTap* tap = nullptr);
};
