#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class GraphicDB;
class QIODevice;

// The text exchange file: UTF-16 little-endian with the mark FF FE, one line
// per text: "%04X", a tab, the text in host form, CR LF. Shared by the editor
// and vxgtool so both write and read exactly the same bytes. Import also
// takes what a spreadsheet or another editor makes of it: LF line ends, a
// last line without one, keys without their leading zeros.
class TextFile {
  public:
    static inline const QString DefaultName = QStringLiteral("TEXT.txt");
    static inline const QString CreateError = QStringLiteral("Error creating export file : ");
    static inline const QString WriteError = QStringLiteral("Error writing export file : ");
    static inline const QString ReadError = QStringLiteral("Error reading import file : ");
    static inline const QString NotUnicode = QStringLiteral("Import file is not a valid unicode text file");
    static inline const QString Expected = QStringLiteral(
        "Expected: UTF-16 little-endian text starting with the byte order mark FF FE, one line per text: "
        "the element's number in hexadecimal (four digits; a shorter number such as 10 means 0010), a tab, "
        "the text, CR LF or LF.");
    static inline const QString Done = QStringLiteral("Done");

    struct Line {
        int element = 0;
        QString text;
        int number = 0; // line number in the file, from 1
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
    // A line ends with LF or CR LF, the last one may end with the file; it
    // is read in full whatever its length, empty ones are skipped. A line
    // whose key is not one to four hexadecimal digits and a tab is refused,
    // and so is every line of an element that more than one line names.
    // What did not read as written goes to `problems` when given, and the
    // number of refused lines to `refused`.
    static bool Parse(const QByteArray& file, QList<Line>& lines, Problems* problems = nullptr,
                      int* refused = nullptr);
    // Stores every parsed line at its element of `section`, as one undoable
    // step. Lines naming no existing element are refused by the database.
    // When any line was refused nothing is stored. False only when the file
    // cannot be read or is no exchange file at all; everything that could
    // not be imported as written is listed in `problems`.
    static bool Import(GraphicDB& db, int section, const QByteArray& file, QString& error,
                       Problems* problems = nullptr);
    static bool Import(GraphicDB& db, int section, const QString& path, QString& error,
                       Problems* problems = nullptr);
    // The message for a file without the FF FE mark: what it seems to be, and what is expected.
    static QString NotUnicodeMessage(const QByteArray& file);

  private:
    static constexpr qsizetype KeyDigits = 4;
    static std::optional<Line> ParseLine(const QList<char16_t>& units, Problems* problems, int number);
    static std::optional<int> ParseIndex(const QList<char16_t>& units);
    // Takes out the lines of elements named more than once; returns how many.
    static int RefuseRepeatedElements(QList<Line>& lines, Problems* problems);
    static bool StoreLine(GraphicDB& db, int section, const Line& line, Problems* problems);
};
