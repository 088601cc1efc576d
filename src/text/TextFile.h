#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class GraphicDB;
class QIODevice;

// The text exchange file: UTF-16 little-endian with the mark FF FE, one line
// per text: "%04X", a tab, the text in host form, CR LF. Shared by the editor
// and vxgtool so both write and read exactly the same bytes.
class TextFile {
public:
    static inline const QString DefaultName = QStringLiteral("TEXT.txt");
    static inline const QString CreateError = QStringLiteral("Error creating export file : ");
    static inline const QString WriteError = QStringLiteral("Error writing export file : ");
    static inline const QString ReadError = QStringLiteral("Error reading import file : ");
    static inline const QString NotUnicode = QStringLiteral("Import file is not a valid unicode text file");
    static inline const QString Expected = QStringLiteral(
        "Expected: UTF-16 little-endian text starting with the byte order mark FF FE, one line per text: "
        "four hexadecimal digits of the element, a tab, the text, CR LF.");
    static inline const QString Done = QStringLiteral("Done");

    struct Line {
        int element = 0;  // -1 when the digits name no possible element
        QString text;
        int number = 0;  // line number in the file, from 1
        bool operator==(const Line&) const = default;
    };
    // "line N: what is wrong" for each line that was not imported as written
    // (N 0 for the file as a whole).
    using Problems = QStringList;

    static inline const QString CannotCarry = QStringLiteral(
        "The text file cannot carry these texts as they are; they will not come back the same on import:");

    // "%04X: what" for every text of the section the file cannot carry: a
    // line feed (it ends the line), a carriage return written as it stands
    // (the first character's), or a "|" that is a character and not a line
    // break (import turns it into a line break). Empty when all can be carried.
    static QStringList Uncarried(const GraphicDB& db, int section);
    // CannotCarry followed by the list, one element a line.
    static QString UncarriedMessage(const QStringList& uncarried);

    // The file bytes for every non-empty element of the section.
    static QByteArray Export(const GraphicDB& db, int section);
    // Writes the export atomically; on failure `error` gets the message.
    static bool Export(const GraphicDB& db, int section, const QString& path, QString& error);

    // The lines of an exchange file; false (and no lines) without the mark.
    // Lines are read in full whatever their length; a last line without a
    // line feed is ignored, as are lines shorter than 7 units with their feed.
    // What did not read as written goes to `problems` when given.
    static bool Parse(const QByteArray& file, QList<Line>& lines, Problems* problems = nullptr);
    // Stores every parsed line at its element of `section`, as one undoable
    // step. Lines naming no existing element are refused by the database.
    // False only when the file cannot be read or is no exchange file at all;
    // everything that could not be imported as written is listed in `problems`.
    static bool Import(GraphicDB& db, int section, const QByteArray& file, QString& error,
                       Problems* problems = nullptr);
    static bool Import(GraphicDB& db, int section, const QString& path, QString& error,
                       Problems* problems = nullptr);
    // The message for a file without the FF FE mark: what it seems to be, and what is expected.
    static QString NotUnicodeMessage(const QByteArray& file);

private:
    static Line ParseLine(const QList<char16_t>& units, Problems* problems, int number);
    static int ParseIndex(const QList<char16_t>& units);
    static void CheckEnd(const QByteArray& file, const QList<char16_t>& rest, int number, Problems* problems);
    static bool StoreLine(GraphicDB& db, int section, const Line& line, Problems* problems);
};
