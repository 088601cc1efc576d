#include "text/TextFile.h"
#include "db/AtomicFile.h"
#include "db/GraphicDB.h"
#include "db/RegularFile.h"
#include "text/TextRecord.h"

#include <QFile>
#include <algorithm>
#include <limits>

namespace {
constexpr char16_t LineFeed = 10;
constexpr char16_t CarriageReturn = 13;
constexpr qsizetype MinimumLine = 7;  // four digits, tab, CR, LF
constexpr qsizetype TextStart = 5;    // after four digits and the tab

void appendUnits(QByteArray& out, const QString& text) {
    for (QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
}

int hexDigit(char16_t unit) {
    if (unit >= u'0' && unit <= u'9')
        return unit - u'0';
    if (unit >= u'A' && unit <= u'F')
        return unit - u'A' + 10;
    if (unit >= u'a' && unit <= u'f')
        return unit - u'a' + 10;
    return -1;
}
}  // namespace

QByteArray TextFile::Export(const GraphicDB& db, int section) {
    QByteArray out("\xFF\xFE", 2);
    const int count = db.GetElementCount(section);
    for (int i = 0; i < count; ++i) {
        const QByteArray record = db.GetElement(section, i);
        if (record.isEmpty())
            continue;
        appendUnits(out, QString::asprintf("%04X\t", i) + TextRecord::TextToHost(record));
        appendUnits(out, QString(QChar(CarriageReturn)) + QChar(LineFeed));
    }
    return out;
}

QStringList TextFile::Uncarried(const GraphicDB& db, int section) {
    QStringList uncarried;
    const int count = db.GetElementCount(section);
    for (int i = 0; i < count; ++i) {
        const QByteArray record = db.GetElement(section, i);
        if (record.isEmpty())
            continue;
        const QString stored = TextRecord::StoredText(record);
        QStringList what;
        if (stored.contains(QChar(LineFeed)))
            what.append(QStringLiteral("a line feed (U+000A)"));
        if (stored.startsWith(QChar(CarriageReturn)))
            what.append(QStringLiteral("a carriage return (U+000D)"));
        if (stored.indexOf(QChar(TextRecord::ShownLineBreak), 1) >= 0)
            what.append(QStringLiteral("a literal \"|\""));
        if (!what.isEmpty())
            uncarried.append(QString::asprintf("%04X: ", i) + what.join(QStringLiteral(", ")));
    }
    return uncarried;
}

QString TextFile::UncarriedMessage(const QStringList& uncarried) {
    return CannotCarry + u'\n' + uncarried.join(u'\n');
}

bool TextFile::Export(const GraphicDB& db, int section, const QString& path, QString& error) {
    AtomicFile file(path);
    if (!file.open()) {
        error = CreateError + path + u'\n' + file.cause();
        return false;
    }
    if (!file.write(Export(db, section)) || !file.commit()) {
        error = WriteError + path + u'\n' + file.cause();
        return false;
    }
    return true;
}

namespace {
void note(TextFile::Problems* problems, int number, const QString& what) {
    if (problems)
        problems->append(QStringLiteral("line %1: %2").arg(number).arg(what));
}

// "line N: ..." -> N, so the problems of parsing and of storing read in file order.
int lineOf(const QString& problem) { return problem.section(u' ', 1, 1).chopped(1).toInt(); }

bool startsWithIndex(const QList<char16_t>& units) {
    for (qsizetype i = 0; i < TextStart - 1; ++i)
        if (hexDigit(units[i]) < 0)
            return false;
    return units[TextStart - 1] == u'\t';
}
}  // namespace

bool TextFile::Parse(const QByteArray& file, QList<Line>& lines, Problems* problems) {
    lines.clear();
    if (file.size() < 2 || uchar(file[0]) != 0xFF || uchar(file[1]) != 0xFE)
        return false;
    QList<char16_t> units;
    int number = 1;
    for (qsizetype at = 2; at + 1 < file.size(); at += 2) {
        const char16_t unit = char16_t(uchar(file[at]) | uchar(file[at + 1]) << 8);
        units.append(unit);
        if (unit != LineFeed)
            continue;
        if (units.size() >= MinimumLine)
            lines.append(ParseLine(units, problems, number));
        else if (units.size() > 2 || (units.size() == 2 && units[0] != CarriageReturn))
            note(problems, number, QStringLiteral("too short to name an element and a text; ignored"));
        units.clear();
        ++number;
    }
    CheckEnd(file, units, number, problems);
    return true;
}

void TextFile::CheckEnd(const QByteArray& file, const QList<char16_t>& rest, int number, Problems* problems) {
    if (!rest.isEmpty()) {
        // A file shifted by one byte reads its line feeds as U+0A00.
        const bool shifted = rest.contains(char16_t(LineFeed << 8));
        note(problems, number,
             shifted ? QStringLiteral("no line feed found; the file seems shifted by one byte; ignored")
                     : QStringLiteral("no line feed at the end of the line; ignored"));
    }
    if (file.size() % 2)
        note(problems, number, QStringLiteral("the file ends with a single byte, half a UTF-16 unit; ignored"));
}

TextFile::Line TextFile::ParseLine(const QList<char16_t>& units, Problems* problems, int number) {
    // The unit before the feed is taken as the carriage return whatever it
    // is, so a line ended by a bare feed loses its last character.
    const qsizetype end = units.size() - 2;
    Line line;
    line.number = number;
    line.element = ParseIndex(units);
    for (qsizetype i = TextStart; i < end; ++i)
        line.text.append(QChar(units[i]));
    if (!startsWithIndex(units))
        note(problems, number, QStringLiteral("does not start with four hexadecimal digits and a tab"));
    if (units[end] != CarriageReturn)
        note(problems, number, QStringLiteral("ends without a carriage return; its last character is lost"));
    const qsizetype zero = line.text.indexOf(QChar(0));
    if (zero >= 0) {
        // The head unit ends a text at its first U+0000: store what it would show.
        note(problems, number, QStringLiteral("holds a U+0000 character; the text is cut there"));
        line.text.truncate(zero);
    }
    return line;
}

int TextFile::ParseIndex(const QList<char16_t>& units) {
    qint64 value = 0;
    for (char16_t unit : units) {
        const int digit = hexDigit(unit);
        if (digit < 0)
            break;
        value = value * 16 + digit;
        if (value > std::numeric_limits<int>::max())
            return -1;
    }
    return int(value);
}

bool TextFile::StoreLine(GraphicDB& db, int section, const Line& line, Problems* problems) {
    if (db.SetElement(section, line.element, TextRecord::TextToFile(line.text)) == DbOk)
        return true;
    note(problems, line.number,
         line.element < 0 ? QStringLiteral("names no possible element; ignored")
                          : QString::asprintf("there is no element %04X in this section; ignored", line.element));
    return false;
}

QString TextFile::NotUnicodeMessage(const QByteArray& file) {
    QString seems;
    if (file.startsWith("\xFE\xFF"))
        seems = QStringLiteral("The file is UTF-16 big-endian.\n");
    else if (file.startsWith("\xEF\xBB\xBF"))
        seems = QStringLiteral("The file is UTF-8.\n");
    else if (file.isEmpty())
        seems = QStringLiteral("The file is empty.\n");
    return NotUnicode + u'\n' + seems + Expected;
}

bool TextFile::Import(GraphicDB& db, int section, const QByteArray& file, QString& error, Problems* problems) {
    QList<Line> lines;
    if (!Parse(file, lines, problems)) {
        error = NotUnicodeMessage(file);
        return false;
    }
    if (lines.isEmpty())
        return true;
    db.history()->beginMacro(QStringLiteral("Import texts"));
    for (const Line& line : lines)
        StoreLine(db, section, line, problems);
    db.history()->endMacro();
    if (problems)
        std::stable_sort(problems->begin(), problems->end(),
                         [](const QString& a, const QString& b) { return lineOf(a) < lineOf(b); });
    return true;
}

bool TextFile::Import(GraphicDB& db, int section, const QString& path, QString& error, Problems* problems) {
    QByteArray bytes;
    QString cause;
    if (!RegularFile::ReadAll(path, bytes, &cause)) {
        error = ReadError + path + u'\n' + cause;
        return false;
    }
    return Import(db, section, bytes, error, problems);
}
