#pragma once
#include <QString>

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

    struct SaveResult {
        int status = 0;           // DbStatus of the write
        bool descriptor = false;  // whether the descriptor beside it was refreshed
    };
    // Writes `db` to `path` (compressed when `compressed`, whatever the name
    // ends with), then refreshes the descriptor of the written file.
    static SaveResult Save(GraphicDB& db, const QString& path, bool compressed);
};
