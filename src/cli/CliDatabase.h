#pragma once
#include <QByteArray>
#include <QString>

class DbStore;

// Loading and saving for the commands, through the editor's own load and save
// flows, reporting failures with the editor's messages on standard error.
class CliDatabase {
public:
    // False after printing "Error loading VXG file. code : N" and the cause in words.
    static bool Load(DbStore& db, const QString& path, bool& compressed);
    // Load with every slot left empty, for commands that only describe a file.
    static bool LoadLayout(DbStore& db, const QString& path, bool& compressed);
    // The first section of the type, or -1 after printing "The database has no CODE section."
    static int FindSection(const DbStore& db, const QByteArray& code);
    // Load, then FindSection: -1 after printing why either failed.
    static int LoadSection(DbStore& db, const QString& path, const QByteArray& code, bool& compressed);
    // Writes `db` to `path`, bzip2-compressed exactly when the name ends in
    // ".bz2" (any case), as the editor's window saves: what the input was
    // does not matter. False after printing "Error saving VXG file. code : N"
    // with the cause in words, or that the database was saved but its
    // descriptor was not.
    static bool Save(DbStore& db, const QString& path);
    // Prints the usage error and returns ExitUsage.
    static int UsageError(const QString& command, const QString& why);

private:
    // True for DbOk; otherwise prints the load error with its cause.
    static bool Reported(const QString& path, int status, const QString& cause);
};
