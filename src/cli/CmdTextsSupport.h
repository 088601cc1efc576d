#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class CliArgs;
class GraphicDB;

// What the text, colour and raw data commands share: finding their section
// and reading indices from the command line.
class CmdTextsSupport {
public:
    // The first section of the type, or -1 after printing why on stderr.
    static int FindSection(const GraphicDB& db, const QByteArray& code);
    // Decimal, or hexadecimal with a "0x" prefix; false for anything else.
    static bool ParseIndex(const QString& text, int& index);
    // Every argument as an index; false (with `bad` set) at the first that is not one.
    static bool ParseIndices(const QStringList& texts, QList<int>& indices, QString& bad);
    // FILE ELEMENT DIR [ENTRY...] of the raw data transfers, loaded and
    // checked; all entries of the element when none are named.
    struct RawdTarget {
        int section = -1;
        int element = -1;
        QList<int> entries;
        QString folder;
        bool compressed = false;
    };
    // ExitOk when `target` is ready, else the status to exit with (reported).
    // An export creates its folder; an import needs an existing one.
    static int LoadRawdTarget(const CliArgs& args, const QString& command, bool exporting, GraphicDB& db,
                              RawdTarget& target);
    // Reports a failed entry on stderr and goes on.
    static bool ReportAndGoOn(const QString& message);
    // Prints a failure message on stderr.
    static void Report(const QString& message);
};
