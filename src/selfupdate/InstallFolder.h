#pragma once
#include <QDateTime>
#include <QString>

// The program folder an update goes into, and the updater's own folder inside
// it (".vxg-update": the download, the staging copy, the journal, the backups
// and the date of the newest version list accepted).
class InstallFolder {
  public:
    enum class State { Writable, Missing, NotFolder, ReadOnly, Managed };

    // Whether an update may be installed into `dir`. This is the one place
    // that decides it; every caller asks here.
    static State Probe(const QString& dir);
    // What to tell the user about a folder that cannot take an update.
    static void Explain(State state, const QString& dir, QString& text, QString& detail);

    // A name that stays inside the program folder: relative, '/' separated,
    // no drive letter, no backslash, no "." or ".." part, no control character.
    static bool IsSafeRelativeName(const QString& name);

    static QString PrivateDir(const QString& dir);
    // The first folder name an archive entry may not use: the updater's own.
    static bool IsPrivateName(const QString& entryName);

    // The issue time of the newest version list accepted for `dir`; invalid
    // when none, and when the file is not a regular one (`problem` says so).
    static QDateTime NewestList(const QString& dir, QString* problem = nullptr);
    // Remembers `issued` when it is newer; quietly does nothing where the folder cannot be written.
    static void RememberList(const QString& dir, const QDateTime& issued);
};
