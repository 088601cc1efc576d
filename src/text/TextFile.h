#pragma once
#include <QList>
#include <QString>

class GraphicDB;
class QIODevice;

// The text exchange file: UTF-16 little-endian with the mark FF FE, one line
// per text: "%04X", a tab, the text in host form, CR LF. Shared by the editor
// and vxgtool so both write and read exactly the same bytes.
class TextFile {
public:
    static inline const QString DefaultName = QStringLiteral("TEXT.txt");
    static inline const QString CreateError = QStringLiteral("Error creating export file : ");
    static inline const QString ReadError = QStringLiteral("Error reading import file : ");
    static inline const QString NotUnicode = QStringLiteral("Import file is not a valid unicode text file");
    static inline const QString Done = QStringLiteral("Done");

    struct Line {
        int element = 0;  // -1 when the digits name no possible element
        QString text;
        bool operator==(const Line&) const = default;
    };

    // The file bytes for every non-empty element of the section.
    static QByteArray Export(const GraphicDB& db, int section);
    // Writes the export atomically; on failure `error` gets the message.
    static bool Export(const GraphicDB& db, int section, const QString& path, QString& error);

    // The lines of an exchange file; false (and no lines) without the mark.
    // Lines are read in full whatever their length; a last line without a
    // line feed is ignored, as are lines shorter than 7 units with their feed.
    static bool Parse(const QByteArray& file, QList<Line>& lines);
    // Stores every parsed line at its element of `section`, as one undoable
    // step. Lines naming no existing element are refused by the database.
    static bool Import(GraphicDB& db, int section, const QByteArray& file, QString& error);
    static bool Import(GraphicDB& db, int section, const QString& path, QString& error);

private:
    static Line ParseLine(const QList<char16_t>& units);
    static int ParseIndex(const QList<char16_t>& units);
};
