#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "text/TextFile.h"

class CommandContext;
class GraphicDB;

// What the text, colour and raw data commands share: finding their section
// and reading indices from the command line.
class CmdTextsSupport {
  public:
    // FILE ELEMENT DIR [ENTRY...] of the raw data transfers, loaded and
    // checked; all entries of the element when none are named.
    struct RawdTarget {
        int section = -1;
        int element = -1;
        QList<int> entries;
        QString folder;
    };
    // ExitOk when `target` is ready, else the status to exit with (reported).
    // An export creates its folder; an import needs an existing one.
    static int LoadRawdTarget(CommandContext& context, bool exporting, GraphicDB& db, RawdTarget& target);
    // Loads FILE and writes its first TEXT section to the UTF-16 text file
    // named next, or reads it back from there. ExitOk when done, else the
    // status to exit with (reported). An import lists on stderr, and in
    // `problems` when given, every line it could not import as written.
    static int TransferTexts(CommandContext& context, bool exporting, GraphicDB& db,
                             TextFile::Problems* problems = nullptr);
    // A whole raw data transfer command; an import also needs -o OUT and saves there.
    static int RunRawd(CommandContext& context, bool exporting);
    // Reports a failed entry on stderr and goes on.
    static bool ReportAndGoOn(const QString& message);
    // Prints a failure message on stderr.
    static void Report(const QString& message);
};
