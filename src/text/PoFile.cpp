/*
 * Exports a database's TEXT section to a gettext PO file and imports translations back, through
 * the gettext-po library. Export builds the catalogue in memory, with one message per non-empty
 * text, its four-hex-digit index as msgctxt and the source database's text as msgid. The library
 * then writes it to a temporary file whose bytes become the result. Import writes the given bytes
 * to a temporary file, has the library read it and checks the charset. It then collects the usable
 * entries, drops any index named more than once, and stores only changed texts inside one undo
 * macro. Library diagnostics reach the report that ReportScope installs through a thread-local
 * pointer.
 */
#include "text/PoFile.h"
#include "db/AtomicFile.h"
#include "db/GraphicDB.h"
#include "db/RegularFile.h"
#include "text/TextRecord.h"
#include "text/TextSection.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <gettext-po.h>
#include <memory>

namespace {

constexpr char16_t LineBreak = TextRecord::LineBreak;

// What the library reports while it reads or writes. Its handlers are plain
// C callbacks, so the report being filled is reached through this pointer.
struct LibraryReport {
    QStringList messages;
    int errors = 0;
};
// Being thread_local keeps calls running on different threads from filling each other's report.
thread_local LibraryReport* currentReport = nullptr;

void Collect(int severity, size_t lineno, const char* text) {
    if (!currentReport)
        return;
    QString message = QString::fromUtf8(text ? text : "").trimmed();
    // Both size_t(-1) and 0 mean the library gave no line, so no prefix is added.
    if (lineno != size_t(-1) && lineno != 0)
        message = QStringLiteral("line %1: ").arg(lineno) + message;
    // Errors and fatal errors both count; warnings are only listed.
    if (severity != PO_SEVERITY_WARNING)
        ++currentReport->errors;
    // The summary the reader ends with repeats the count of what it listed.
    if (severity == PO_SEVERITY_FATAL_ERROR && lineno == size_t(-1) && currentReport->errors > 1)
        return;
    currentReport->messages.append(message);
}

// The handler may return after a fatal error: the reader reports one only
// to sum up at the end of the file, the writer only after its last write,
// and both then close their file and return normally.
void OnError(int severity, po_message_t, const char*, size_t lineno, size_t, int, const char* text) {
    Collect(severity, lineno, text);
}

void OnError2(int severity, po_message_t, const char*, size_t lineno1, size_t, int, const char* text1,
              po_message_t, const char*, size_t, size_t, int, const char* text2) {
    // The two texts of a paired diagnostic are joined with a space, and the line number is taken
    // from the first.
    Collect(severity, lineno1, (QByteArray(text1 ? text1 : "") + ' ' + (text2 ? text2 : "")).constData());
}

const po_xerror_handler Handler = {OnError, OnError2};

// Installs `report` as the one the library's handlers fill, for one call.
class ReportScope {
  public:
    // Saving the previous pointer lets scopes nest, and the destructor restores it even when the
    // enclosing call returns early.
    explicit ReportScope(LibraryReport& report) : m_previous(currentReport) { currentReport = &report; }
    ~ReportScope() { currentReport = m_previous; }
    ReportScope(const ReportScope&) = delete;
    ReportScope& operator=(const ReportScope&) = delete;

  private:
    LibraryReport* m_previous;
};

struct PoFileDeleter {
    // The deleters hand the library's objects back to it when the smart pointers go out of scope,
    // including on early returns.
    void operator()(po_file_t file) const { po_file_free(file); }
};
using PoFilePtr = std::unique_ptr<std::remove_pointer_t<po_file_t>, PoFileDeleter>;

struct IteratorDeleter {
    void operator()(po_message_iterator_t it) const { po_message_iterator_free(it); }
};
using IteratorPtr = std::unique_ptr<std::remove_pointer_t<po_message_iterator_t>, IteratorDeleter>;

QString Hex4(int value) {
    // For example, 26 gives "001A"; this is the form used as msgctxt and in every note.
    return QString::asprintf("%04X", value);
}

// A stored text as a PO string: UTF-8, the line break a "\n".
QByteArray ToPo(const QString& stored) {
    QString text = stored;
    // Only LineBreak becomes "\n"; a stored "\n" stays as it is, and on import it would come back
    // as LineBreak, which is why Uncarried reports such texts.
    text.replace(QChar(LineBreak), QChar(u'\n'));
    return text.toUtf8();
}

// A PO string as a stored text; nothing for bytes that are not UTF-8.
std::optional<QString> FromPo(const char* utf8) {
    const QByteArray bytes(utf8);
    QString text = QString::fromUtf8(bytes);
    // fromUtf8 replaces invalid sequences, so a round trip that does not give back the same bytes
    // marks the input as not UTF-8.
    if (text.toUtf8() != bytes)
        return std::nullopt;
    // "\r\n" is replaced first so that it yields one break, not two; a lone "\n" or "\r" then
    // becomes one break each.
    text.replace(QStringLiteral("\r\n"), QString(QChar(LineBreak)));
    text.replace(QChar(u'\n'), QChar(LineBreak));
    text.replace(u'\r', QChar(LineBreak));
    return text;
}

bool StartsWithBreak(const QByteArray& po) {
    return po.startsWith('\n');
}
bool EndsWithBreak(const QByteArray& po) {
    return po.endsWith('\n');
}

// A file name of our own for the library, which reads and writes only by name.
bool TemporaryName(QTemporaryFile& file, QString& error) {
    // QTemporaryFile fills in the XXXXXX when it opens the file and removes the file when the
    // object is destroyed.
    file.setFileTemplate(QDir::tempPath() + QStringLiteral("/vxg-XXXXXX.po"));
    if (!file.open()) {
        error = QStringLiteral("Cannot create a temporary file: ") + file.errorString();
        return false;
    }
    return true;
}

void Note(QStringList* list, const QString& what) {
    // A null list means the caller does not want notes.
    if (list)
        list->append(what);
}

} // namespace

bool PoFile::IsPoName(const QString& path) {
    return path.endsWith(QStringLiteral(".po"), Qt::CaseInsensitive) ||
           path.endsWith(QStringLiteral(".pot"), Qt::CaseInsensitive);
}

bool PoFile::IsLanguageCode(const QString& code) {
    // An empty code also matches, which gives an empty Language field in the header.
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_@.-]*$"));
    return allowed.match(code).hasMatch();
}

QStringList PoFile::Uncarried(const GraphicDB& db) {
    QStringList uncarried;
    const QMap<int, QString> texts = TextSection::StoredTexts(db);
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        QStringList what;
        // A stored line feed would be exported as a PO line break and read back as LineBreak, so
        // the text would not survive a round trip.
        if (it.value().contains(QChar(u'\n')))
            what.append(QStringLiteral("a line feed (U+000A)"));
        // A lone surrogate does not survive the UTF-8 round trip, so such a text cannot be written
        // to the file exactly.
        if (QString::fromUtf8(it.value().toUtf8()) != it.value())
            what.append(QStringLiteral("half a surrogate pair"));
        if (!what.isEmpty())
            uncarried.append(Hex4(it.key()) + QStringLiteral(": ") + what.join(QStringLiteral(", ")));
    }
    return uncarried;
}

QString PoFile::UncarriedMessage(const QStringList& uncarried) {
    return CannotCarry + u'\n' + uncarried.join(u'\n');
}

QByteArray PoFile::Header(const GraphicDB& theme, const ExportOptions& options) {
    const QDateTime revision =
        options.revision.isValid() ? options.revision : QDateTime::currentDateTimeUtc();
    QByteArray header;
    header += "Project-Id-Version: " + theme.GetHeader().name() + '\n';
    header +=
        "PO-Revision-Date: " + revision.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm")).toLatin1() +
        "+0000\n";
    header += "Last-Translator: \n";
    header += "Language-Team: \n";
    // A code with other characters is left out, so it cannot add text such as a line break to the
    // header.
    header +=
        "Language: " + (IsLanguageCode(options.language) ? options.language.toLatin1() : QByteArray()) + '\n';
    header += "MIME-Version: 1.0\n";
    header += "Content-Type: text/plain; charset=UTF-8\n";
    header += "Content-Transfer-Encoding: 8bit\n";
    return header;
}

bool PoFile::Export(const GraphicDB& theme, const GraphicDB* source, const ExportOptions& options,
                    QByteArray& file, QStringList* notes, QString& error) {
    const QMap<int, QString> texts = TextSection::StoredTexts(theme);
    // Without a source database the theme's own texts serve as msgids, so each msgstr repeats its
    // msgid.
    const QMap<int, QString> sourceTexts = source ? TextSection::StoredTexts(*source) : texts;
    const PoFilePtr po(po_file_create());
    {
        // The iterator lives only in this block, so it is freed before the file is written.
        const IteratorPtr it(po_message_iterator(po.get(), nullptr));
        po_message_t header = po_message_create();
        // An entry with an empty msgid and no context is the PO header; Import recognises and
        // skips it by the same test.
        po_message_set_msgid(header, "");
        po_message_set_msgstr(header, Header(theme, options).constData());
        po_message_insert(it.get(), header);
        for (auto text = texts.cbegin(); text != texts.cend(); ++text) {
            // Empty texts are not exported, so on import their index has no entry and the text
            // stays as it is.
            if (text.value().isEmpty())
                continue;
            const QByteArray msgstr = ToPo(text.value());
            QByteArray msgid = ToPo(sourceTexts.value(text.key()));
            if (msgid.isEmpty()) {
                Note(notes,
                     Hex4(text.key()) + QStringLiteral(": the source has no text here; the theme's own text "
                                                       "is the msgid"));
                msgid = msgstr;
            }
            // msgid and msgstr must agree on a leading and a trailing line break; msgid "Hi" with
            // msgstr "Hi\n" does not, so its msgstr is written empty and the entry is
            // untranslated.
            const bool breaksAgree = StartsWithBreak(msgid) == StartsWithBreak(msgstr) &&
                                     EndsWithBreak(msgid) == EndsWithBreak(msgstr);
            if (!breaksAgree)
                Note(notes, Hex4(text.key()) +
                                QStringLiteral(": a line break at its start or end that the source "
                                               "lacks (or the other way round); written untranslated, "
                                               "as gettext's tools refuse such an entry"));
            po_message_t message = po_message_create();
            po_message_set_msgctxt(message, Hex4(text.key()).toLatin1().constData());
            po_message_set_msgid(message, msgid.constData());
            // An empty msgstr marks the entry as untranslated, and Import leaves such texts alone.
            po_message_set_msgstr(message, breaksAgree ? msgstr.constData() : "");
            po_message_insert(it.get(), message);
        }
    }
    QTemporaryFile out;
    if (!TemporaryName(out, error))
        return false;
    LibraryReport report;
    {
        const ReportScope scope(report);
        // Failures show up only through the handlers, so the report's error count is what decides
        // success.
        po_file_write(po.get(), QFile::encodeName(out.fileName()).constData(), &Handler);
    }
    if (report.errors > 0) {
        error = QStringLiteral("The PO file could not be written:\n") + report.messages.join(u'\n');
        return false;
    }
    // Nothing was read or written through this handle, so readAll starts at the beginning and sees
    // what the library wrote to the file by name.
    file = out.readAll();
    return true;
}

bool PoFile::Export(const GraphicDB& theme, const GraphicDB* source, const ExportOptions& options,
                    const QString& path, QStringList* notes, QString& error) {
    QByteArray bytes;
    if (!Export(theme, source, options, bytes, notes, error))
        return false;
    AtomicFile file(path);
    // The steps run in order and the first failure stops the rest; file.cause() supplies the
    // reason for the message.
    if (!file.open() || !file.write(bytes) || !file.commit()) {
        error = QStringLiteral("Error writing export file : ") + path + u'\n' + file.cause();
        return false;
    }
    return true;
}

bool PoFile::Import(GraphicDB& db, const QByteArray& file, QString& error, QStringList* problems) {
    const int section = db.FindSection("TEXT");
    // Checked first, so no temporary file is made for a database that has no place for texts.
    if (section < 0) {
        error = QStringLiteral("The database has no TEXT section.");
        return false;
    }
    // MaxFileSize >> 20 turns bytes into megabytes for the message.
    if (file.size() > MaxFileSize) {
        error = QStringLiteral("The PO file is larger than %1 MB.").arg(MaxFileSize >> 20);
        return false;
    }
    QTemporaryFile in;
    if (!TemporaryName(in, error))
        return false;
    // The bytes must be in the file before the library opens it by name; a short write or a failed
    // flush stops here.
    if (in.write(file) != file.size() || !in.flush()) {
        error = QStringLiteral("Cannot write a temporary file: ") + in.errorString();
        return false;
    }
    LibraryReport report;
    PoFilePtr po;
    {
        const ReportScope scope(report);
        po.reset(po_file_read(QFile::encodeName(in.fileName()).constData(), &Handler));
    }
    // Any error counts as failure even when the library returned a file; when there are only
    // warnings, they are passed on as problems.
    if (!po || report.errors > 0) {
        error = QStringLiteral("The file is no PO file gettext can read:\n") + report.messages.join(u'\n');
        return false;
    }
    for (const QString& warning : report.messages)
        Note(problems, warning);

    struct Entry {
        int element;
        QString text;
    };
    QList<Entry> entries;
    QHash<int, int> named; // element -> entries naming it
    const char* const* domains = po_file_domains(po.get());
    // Each domain is checked and read in turn, and the list ends at a null pointer.
    for (; domains && *domains; ++domains) {
        if (const char* header = po_file_domain_header(po.get(), *domains)) {
            // po_header_field returns a newly allocated string or null, which is why free is the
            // deleter.
            const std::unique_ptr<char, decltype(&free)> type(po_header_field(header, "Content-Type"), &free);
            const QByteArray contentType = QByteArray(type ? type.get() : "").toLower();
            const qsizetype at = contentType.indexOf("charset=");
            const QByteArray charset = at < 0 ? QByteArray() : contentType.mid(at + 8).trimmed();
            // No charset, UTF-8 and ASCII all pass; "charset" is the template value "CHARSET" that
            // gettext's tools leave in new files, lower-cased here.
            if (!charset.isEmpty() && charset != "utf-8" && charset != "ascii" && charset != "us-ascii" &&
                charset != "charset") {
                error = QStringLiteral("The PO file is in %1, not UTF-8; convert it first with "
                                       "\"msgconv --to-code=UTF-8\".")
                            .arg(QString::fromLatin1(charset));
                return false;
            }
        }
        const IteratorPtr it(po_message_iterator(po.get(), *domains));
        while (po_message_t message = po_next_message(it.get())) {
            const char* context = po_message_msgctxt(message);
            const QString ctx = QString::fromUtf8(context ? context : "");
            if (!context && *po_message_msgid(message) == '\0')
                continue; // the header
            // The label names the entry in notes by its context, or by the first 40 characters of
            // its msgid when it has none.
            const QString entry = context ? QStringLiteral("entry \"%1\"").arg(ctx)
                                          : QStringLiteral("entry without msgctxt (msgid \"%1\")")
                                                .arg(QString::fromUtf8(po_message_msgid(message)).left(40));
            if (po_message_is_obsolete(message)) {
                Note(problems, entry + QStringLiteral(": obsolete; skipped"));
                continue;
            }
            if (po_message_is_fuzzy(message)) {
                Note(problems, entry + QStringLiteral(": fuzzy; skipped"));
                continue;
            }
            if (po_message_msgid_plural(message)) {
                Note(problems, entry + QStringLiteral(": has plural forms, which texts do not; skipped"));
                continue;
            }
            // Exactly four hexadecimal digits, the form Export writes; "001A" gives element 26.
            static const QRegularExpression index(QStringLiteral("^[0-9A-Fa-f]{4}$"));
            if (!context || !index.match(ctx).hasMatch()) {
                Note(problems,
                     entry + QStringLiteral(": the context is not a text index (four hexadecimal digits); "
                                            "skipped"));
                continue;
            }
            const int element = ctx.toInt(nullptr, 16);
            // The element is never negative and at most 0xFFFF, so only the upper bound against
            // the section's count needs checking.
            if (element >= db.GetElementCount(section)) {
                Note(problems, entry + QStringLiteral(": there is no text %1; skipped").arg(Hex4(element)));
                continue;
            }
            // An empty msgstr leaves the text alone and is not counted among the entries.
            if (*po_message_msgstr(message) == '\0')
                continue; // untranslated: the text stays
            const std::optional<QString> text = FromPo(po_message_msgstr(message));
            if (!text) {
                Note(problems, entry + QStringLiteral(": the msgstr is not valid UTF-8; skipped"));
                continue;
            }
            entries.append({element, *text});
            // named counts the entries per element, so duplicates can be found once all domains
            // have been read.
            ++named[element];
        }
    }
    QList<Entry> changed;
    for (const Entry& entry : entries) {
        const int times = named.value(entry.element);
        // Setting the count to 0 after the first note makes later duplicates skip both the note
        // and the store; three entries for 001A give one note saying 3, and none of them is
        // stored.
        if (times > 1) {
            // Which of them the translator meant cannot be told.
            Note(problems, QStringLiteral("text %1 is named by %2 entries; none of them is taken")
                               .arg(Hex4(entry.element))
                               .arg(times));
            named[entry.element] = 0;
            continue;
        }
        // An unchanged text keeps its record exactly as it is.
        if (times == 1 && TextRecord::StoredText(db.GetElement(section, entry.element)) != entry.text)
            changed.append(entry);
    }
    if (!changed.isEmpty()) {
        // All changes go into one undo macro, so a single undo takes back the whole import; a
        // store that fails is noted and the rest still go ahead.
        db.history()->beginMacro(QStringLiteral("Import texts"));
        for (const Entry& entry : changed)
            if (db.SetElement(section, entry.element, TextRecord::StoredToFile(entry.text)) != DbOk)
                Note(problems, QStringLiteral("text %1 could not be stored").arg(Hex4(entry.element)));
        db.history()->endMacro();
    }
    // True even when entries were skipped or could not be stored; those appear only in problems.
    return true;
}

bool PoFile::Import(GraphicDB& db, const QString& path, QString& error, QStringList* problems) {
    QByteArray bytes;
    QString cause;
    // MaxFileSize is passed to the reader, and the byte overload below also checks the size.
    if (!RegularFile::ReadAll(path, bytes, &cause, MaxFileSize)) {
        error = QStringLiteral("Error reading import file : ") + path + u'\n' + cause;
        return false;
    }
    return Import(db, bytes, error, problems);
}
