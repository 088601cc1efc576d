#pragma once
#include <QString>

class DbStore;

// Builds a database from a theme folder: the inverse of ThemeUnpack.
class ThemePack {
  public:
    // Fills `db` as if it had been loaded (variant mark from theme.json).
    // False, with `error` naming the file (and the line, for JSON) and `db`
    // untouched, when any file is missing, malformed, names something outside
    // `dir`, or holds a picture of another size than its texture.
    static bool Pack(const QString& dir, DbStore& db, QString& error);
};
