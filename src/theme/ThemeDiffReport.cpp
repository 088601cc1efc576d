/*
 * Builds one HTML page from a ThemeDiff and writes it, with PNG thumbnails, into a folder opened
 * once through FolderHandle. Write walks the header fields, then each differing section, turning
 * fields into table rows with FieldRows and Cell and slot lists with Indices. For every changed
 * element of a texture section it writes up to three pictures before going on, so the page's img
 * names always point at files written in the same call. index.html is written last.
 */
#include "theme/ThemeDiffReport.h"
#include "theme/ThemeDiff.h"
#include "theme/ThemeNames.h"
#include "db/AtomicFile.h"
#include "db/FolderHandle.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QJsonValue>

namespace {

// Longest side of a written picture. Larger pictures are scaled to fit a 256×256 box keeping their
// aspect ratio, so 1024×512 becomes 256×128; smaller ones keep their size.
constexpr int Thumb = 256;

QString Esc(const QString& text) {
    return text.toHtmlEscaped();
}

// Encodes into memory, converting first to ARGB32 so every picture reaches the PNG writer in one
// format with an alpha channel.
QByteArray Png(const QImage& picture) {
    const QImage shown = picture.width() > Thumb || picture.height() > Thumb
                             ? picture.scaled(Thumb, Thumb, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                             : picture;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(shown.convertToFormat(QImage::Format_ARGB32));
    return bytes;
}

// A text value in quotes, as a reader sees it: a line break as a visible
// mark that also breaks the line, a UTF-16 unit without its other half and
// other control characters as escapes; anything else as the words shown.
QString Cell(const QJsonValue& value, const QString& shown) {
    // Only a string whose shown form differs from its value gets quotes and marks. Numbers,
    // colours, null, undefined and strings shown exactly as stored are just HTML-escaped.
    if (!value.isString() || shown == value.toString())
        return Esc(shown);
    const QString text = value.toString();
    QString out = QStringLiteral("&quot;");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            // A CR LF pair is one break: the LF is skipped so it does not add a second mark.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            // A grey arrow, styled by the .br rule, then a real line break, so the break stays
            // visible and the text still wraps there.
            out += QStringLiteral("<span class=\"br\">&#x21B5;</span><br>");
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if (c.isSurrogate()) {
            out += QString::asprintf("\\u%04X", unsigned(c.unicode()));
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            // Tab, other control characters and DEL become two hex digits, e.g. a tab is \x09.
            out += QString::asprintf("\\x%02X", unsigned(c.unicode()));
        } else {
            out += Esc(QString(c));
        }
    }
    return out + QStringLiteral("&quot;");
}

// One row per field: name, old value, new value, each escaped.
QString FieldRows(const QList<ThemeDiff::Field>& fields) {
    QString out;
    for (const ThemeDiff::Field& f : fields)
        out += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>\n")
                   .arg(Esc(f.name), Cell(f.oldValue, f.before), Cell(f.newValue, f.after));
    return out;
}

// Slots as four-digit hex, e.g. {10, 255} gives "000A, 00FF".
QString Indices(const QList<int>& list) {
    QStringList parts;
    for (int i : list)
        parts << ThemeNames::Slot(i);
    return parts.join(QStringLiteral(", "));
}

} // namespace

bool ThemeDiffReport::Write(const ThemeDiff& diff, const DbStore& a, const DbStore& b, const QString& titleA,
                            const QString& titleB, const QString& given, QString& error, QString* note) {
    // The folder may be one someone else prepared: a name in it that is a
    // link must never make a report file land outside. The folder itself is
    // the user's choice; when it is a link, it is resolved once, here, and
    // the place said.
    QString dir = given;
    // Only the given folder itself is resolved; names inside it are handled by FolderHandle, never
    // by following links. note is set only in this case.
    if (QFileInfo(given).isSymLink()) {
        dir = AtomicFile::ResolveLinks(given);
        if (note)
            *note = QStringLiteral("%1 is a symbolic link; the report is written in %2")
                        .arg(given, QFileInfo(dir).absoluteFilePath());
    }
    // A failed resolution yields an empty path and is reported like a failed mkpath, by the name
    // the caller gave.
    if (dir.isEmpty() || !QDir().mkpath(dir)) {
        error = QStringLiteral("Cannot create folder %1").arg(given);
        return false;
    }
    FileError opened;
    const FolderHandle root = FolderHandle::Open(dir, &opened);
    if (!root.isOpen()) {
        error = QStringLiteral("Cannot write in %1: %2").arg(dir, opened.cause);
        return false;
    }
    // Each file is written new and renamed into place: a link standing at
    // its name is replaced, never followed.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        FileError failure;
        if (root.write(name, bytes, &failure))
            return true;
        error = QStringLiteral("Cannot write %1: %2").arg(QDir(dir).filePath(name), failure.cause);
        return false;
    };
    // The checkerboard behind each img makes transparent pixels visible.
    QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Theme differences</title>\n<style>"
        "body{font-family:sans-serif}table{border-collapse:collapse}td,th{border:1px solid #bbb;padding:2px "
        "6px}"
        "img{background:repeating-conic-gradient(#ddd 0 25%,#fff 0 50%) 0 0/16px 16px;max-width:256px}"
        ".br{color:#999}"
        "</style></head><body>\n");
    html += QStringLiteral("<h1>%1 &rarr; %2</h1>\n").arg(Esc(titleA), Esc(titleB));
    if (diff.same())
        html += QStringLiteral("<p>The two themes are equal.</p>\n");
    if (!diff.header.isEmpty())
        html += QStringLiteral("<h2>Header</h2><table>%1</table>\n").arg(FieldRows(diff.header));
    // Counts changed texture elements over all sections, so picture names are unique in the
    // folder: p0-old.png, p0-new.png, p1-old.png and so on.
    int picture = 0;
    for (const ThemeDiff::Section& s : diff.sections) {
        html += QStringLiteral("<h2>%1</h2>\n").arg(Esc(s.name));
        // A section missing in the first database was added; missing in the second, removed.
        if (s.before < 0 || s.after < 0)
            html += QStringLiteral("<p>Section %1.</p>\n").arg(s.before < 0 ? "added" : "removed");
        if (!s.added.isEmpty())
            html += QStringLiteral("<p>Added: %1</p>\n").arg(Indices(s.added));
        if (!s.removed.isEmpty())
            html += QStringLiteral("<p>Removed: %1</p>\n").arg(Indices(s.removed));
        for (const ThemeDiff::Change& c : s.changed) {
            html +=
                QStringLiteral(
                    "<h3>%1 %2</h3>\n<table><tr><th>field</th><th>old</th><th>new</th></tr>\n%3</table>\n")
                    .arg(Esc(s.name), ThemeNames::Slot(c.index), FieldRows(c.fields));
            // Elements of other kinds get only their field table.
            if (!ThemeDiff::IsTextureSection(s.name))
                continue;
            const QImage before = ThemeDiff::Picture(a, s.before, c.index),
                         after = ThemeDiff::Picture(b, s.after, c.index);
            const QImage difference = ThemeDiff::DifferencePicture(before, after);
            QString cells;
            const QList<std::pair<const char*, QImage>> pictures{
                {"old", before}, {"new", after}, {"difference", difference}};
            for (const auto& [label, image] : pictures) {
                // A missing picture gets neither a file nor a cell.
                if (image.isNull())
                    continue;
                const QString name = QStringLiteral("p%1-%2.png").arg(picture).arg(QLatin1String(label));
                if (!write(name, Png(image)))
                    return false;
                cells += QStringLiteral("<td>%1<br><img src=\"%2\" alt=\"%1\"></td>")
                             .arg(QLatin1String(label), name);
            }
            // Increased even when all three pictures were null, so a number can be skipped.
            ++picture;
            html += QStringLiteral("<table><tr>%1</tr></table>\n").arg(cells);
        }
    }
    html += QStringLiteral("</body></html>\n");
    // Written only after every picture of the page succeeded.
    return write(QStringLiteral("index.html"), html.toUtf8());
}
