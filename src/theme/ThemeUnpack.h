#pragma once
#include <QString>
#include <QStringList>

class DbStore;

// Writes a database as a theme folder: theme.json, one folder per section,
// one file per non-empty slot (texts and colours: one file per section).
class ThemeUnpack {
  public:
    // `dir` must not exist or be empty. `notes` receives one line for each
    // element (or section) kept as bytes and why. False, with `error` set and
    // nothing left behind in `dir`, when a file cannot be written.
    static bool Unpack(const DbStore& db, const QString& dir, QStringList& notes, QString& error);
    // Whether `dir` may receive a theme: absent, or an empty folder.
    static bool CanUnpackInto(const QString& dir);
};
