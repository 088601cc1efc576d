#pragma once
#include <QString>

class GraphicDB;

// The editor's save: the database file, then the descriptor beside it.
class DatabaseSave {
public:
    struct SaveResult {
        int status = 0;           // DbStatus of the write
        bool descriptor = false;  // whether the descriptor beside it was refreshed
    };
    // Writes `db` to `path` (compressed when `compressed`, whatever the name
    // ends with), then refreshes the descriptor of the written file.
    static SaveResult Save(GraphicDB& db, const QString& path, bool compressed);
};
