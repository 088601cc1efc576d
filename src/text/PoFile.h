#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

class GraphicDB;

// The texts as a gettext PO file for translators, read and written by GNU
// gettext's own library so that every PO tool reads what we write and we
// read what they write. One entry per non-empty text: msgctxt the element
// index ("%04X"), msgid the text of a source theme (the one it was
// translated from), msgstr the theme's text; the stored line break (code
// unit 13) is "\n". Import takes the msgstr of each entry.
class PoFile {
  public:
    // More than any theme's texts; refused before the library reads it, as
    // the library ends the program when it runs out of memory.
    static constexpr qint64 MaxFileSize = qint64(64) << 20;

    static inline const QString CannotCarry = QStringLiteral(
        "The PO file cannot carry these texts as they are; they will not come back the same on import:");

    struct ExportOptions {
        QString language;   // the header's Language, e.g. "pl"; may be empty
        QDateTime revision; // the header's PO-Revision-Date
    };

    // A name whose extension says PO (".po", ".pot", any letter case).
    static bool IsPoName(const QString& path);
    // A language code the header can carry: letters, digits, "_", "@", "-", ".".
    static bool IsLanguageCode(const QString& code);

    // "%04X: what" for every text of the theme the PO file cannot carry: a
    // line feed (it comes back as a line break) or half a surrogate pair.
    static QStringList Uncarried(const GraphicDB& db);
    // CannotCarry followed by the list, one element a line.
    static QString UncarriedMessage(const QStringList& uncarried);

    // The PO file of `theme`'s texts; msgids from `source` (the theme itself
    // when null). `notes` names entries that could not be written as asked:
    // texts the source lacks (their own text is the msgid) and texts whose
    // leading or trailing line breaks differ from the source's (written
    // untranslated, since gettext's tools refuse such an entry). False with
    // `error` when the library fails.
    static bool Export(const GraphicDB& theme, const GraphicDB* source, const ExportOptions& options,
                       QByteArray& file, QStringList* notes, QString& error);
    // Writes the export atomically.
    static bool Export(const GraphicDB& theme, const GraphicDB* source, const ExportOptions& options,
                       const QString& path, QStringList* notes, QString& error);

    // Stores the msgstr of every entry at its text, the changed texts as one
    // undoable step. An empty msgstr keeps the text. Fuzzy, obsolete and
    // plural entries, contexts that name no text, contexts named twice and
    // texts that are not valid UTF-8 are skipped and named in `problems`.
    // False (nothing stored) when the file cannot be read or gettext finds
    // errors in it; `error` then says why.
    static bool Import(GraphicDB& db, const QByteArray& file, QString& error,
                       QStringList* problems = nullptr);
    static bool Import(GraphicDB& db, const QString& path, QString& error, QStringList* problems = nullptr);

  private:
    static QByteArray Header(const GraphicDB& theme, const ExportOptions& options);
};
