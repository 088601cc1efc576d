#pragma once
#include "cli/CliArgs.h"
#include "descriptor/DatabaseSave.h"

#include <QByteArray>
#include <QString>

struct Command;
class DbStore;
class GraphicDB;

// What a running command is given: its checked arguments, and loading and
// saving through the editor's own load and save flows, reporting failures
// with the editor's messages on standard error.
class CommandContext {
  public:
    CommandContext(const Command& command, const CliArgs& args);

    const CliArgs& args() const { return m_args; }
    const QStringList& positional() const { return m_args.positional(); }
    const QString& name() const;

    // False after printing "Error loading VXG file. code : N" and the cause in words.
    bool Load(DbStore& db, const QString& path);
    bool Load(GraphicDB& db, const QString& path);
    // Load with every slot left empty, for commands that only describe a file.
    bool LoadLayout(DbStore& db, const QString& path);
    // Whether the file the last load read was bzip2-compressed.
    bool loadedCompressed() const { return m_compressed; }
    // The first section of the type, or -1 after printing "The database has no CODE section."
    static int FindSection(const DbStore& db, const QByteArray& code);
    static int FindSection(const GraphicDB& db, const QByteArray& code);
    // Load, then FindSection: -1 after printing why either failed.
    int LoadSection(DbStore& db, const QString& path, const QByteArray& code);
    int LoadSection(GraphicDB& db, const QString& path, const QByteArray& code);
    // Writes `db` to `path`, bzip2-compressed exactly when the name ends in
    // ".bz2" (any case), as the editor's window saves: what the input was
    // does not matter. False after printing "Error saving VXG file. code : N"
    // with the cause in words, or that the database was saved but its
    // descriptor was not.
    static bool Save(DbStore& db, const QString& path);
    static bool Save(GraphicDB& db, const QString& path);
    // Save to the command's -o OUT.
    bool Save(DbStore& db) const;
    bool Save(GraphicDB& db) const;
    // The -o OUT of a command that writes one.
    QString out() const { return m_args.option(QStringLiteral("-o")); }
    // Prints the usage error with the command's synopsis; returns ExitUsage.
    int UsageError(const QString& why) const;
    static int UsageError(const Command& command, const QString& why);

  private:
    // True for DbOk; otherwise prints the load error with its cause.
    static bool Reported(const QString& path, int status, const QString& cause);
    // True when the save fully succeeded; otherwise prints what failed.
    static bool Saved(const QString& path, const DatabaseSave::SaveResult& result);

    const Command& m_command;
    const CliArgs& m_args;
    bool m_compressed = false;
};
