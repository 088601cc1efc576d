#pragma once
#include <QString>

class DbStore;
class GraphicDB;

// The editor's save: the database file, then the descriptor beside it.
class DatabaseSave {
  public:
    struct SaveResult {
        int status = 0;          // DbStatus of the write
        bool descriptor = false; // whether the descriptor beside it was refreshed
        QString systemError;     // why the database or its descriptor was not written, when known
    };
    // Writes `db` to `path` (compressed when `compressed`, whatever the name
    // ends with), then refreshes the descriptor of the written file.
    static SaveResult Save(DbStore& db, const QString& path, bool compressed);
    // The same from the editor's database, which counts as saved after it.
    static SaveResult Save(GraphicDB& db, const QString& path, bool compressed);
    // What to tell the user about a save that did not fully succeed (empty
    // when it did): the write error with its cause, or that the database was
    // saved but its descriptor was not.
    static QString ErrorMessage(const QString& path, const SaveResult& result);
};
