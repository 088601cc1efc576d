#pragma once
#include <QString>

// Where an archive entry's file lives under the folder the user chose.
// Entry names come from the database file, so they are outside input: a name
// may only ever reach a file inside the chosen folder. Both "/" and "\" part
// a name into folders.
class RawDataPath {
  public:
    // The file's path (platform separators) for the entry name, or an empty
    // string with `error` set when the name is absolute, starts with a drive
    // letter, has a ".." part or names no file.
    static QString Resolve(const QString& folder, const QString& entryName, QString& error);
    // True when `path`, with every link followed as far as it exists, still
    // lies inside `folder`.
    static bool StaysInside(const QString& folder, const QString& path);
};
