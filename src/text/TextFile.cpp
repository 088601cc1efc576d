#include "text/TextFile.h"
#include "db/AtomicFile.h"
#include "db/GraphicDB.h"
#include "db/RegularFile.h"
#include "text/TextRecord.h"

#include <QFile>
#include <QHash>
#include <algorithm>

namespace {
constexpr char16_t LineFeed = 10;
constexpr char16_t CarriageReturn = 13;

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
} // namespace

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
int lineOf(const QString& problem) {
    return problem.section(u' ', 1, 1).chopped(1).toInt();
}
} // namespace

bool TextFile::Parse(const QByteArray& file, QList<Line>& lines, Problems* problems, int* refused) {
    lines.clear();
    if (refused)
        *refused = 0;
    if (file.size() < 2 || uchar(file[0]) != 0xFF || uchar(file[1]) != 0xFE)
        return false;
    int refusals = 0;
    const auto take = [&](const QList<char16_t>& units, int number) {
        if (units.isEmpty())
            return;
        if (std::optional<Line> line = ParseLine(units, problems, number))
            lines.append(*line);
        else
            ++refusals;
    };
    QList<char16_t> units;
    int number = 1;
    for (qsizetype at = 2; at + 1 < file.size(); at += 2) {
        const char16_t unit = char16_t(uchar(file[at]) | uchar(file[at + 1]) << 8);
        if (unit != LineFeed) {
            units.append(unit);
            continue;
        }
        // The export ends lines with CR LF; editors and spreadsheets often
        // write a bare LF, and that must not cost the text a character.
        if (!units.isEmpty() && units.last() == CarriageReturn)
            units.removeLast();
        take(units, number);
        units.clear();
        ++number;
    }
    // A file shifted by one byte reads its line feeds as U+0A00: its one
    // "line" would be noise.
    if (units.contains(char16_t(LineFeed << 8)))
        note(problems, number,
             QStringLiteral("no line feed found; the file seems shifted by one byte; ignored"));
    else
        take(units, number);
    if (file.size() % 2)
        note(problems, number,
             QStringLiteral("the file ends with a single byte, half a UTF-16 unit; ignored"));
    refusals += RefuseRepeatedElements(lines, problems);
    if (refused)
        *refused = refusals;
    return true;
}

std::optional<TextFile::Line> TextFile::ParseLine(const QList<char16_t>& units, Problems* problems,
                                                  int number) {
    const std::optional<int> element = ParseIndex(units);
    if (!element) {
        note(problems, number,
             QStringLiteral("does not start with one to four hexadecimal digits and a tab; refused"));
        return std::nullopt;
    }
    Line line;
    line.number = number;
    line.element = *element;
    for (qsizetype i = units.indexOf(u'\t') + 1; i < units.size(); ++i)
        line.text.append(QChar(units[i]));
    const qsizetype zero = line.text.indexOf(QChar(0));
    if (zero >= 0) {
        // The head unit ends a text at its first U+0000: store what it would show.
        note(problems, number, QStringLiteral("holds a U+0000 character; the text is cut there"));
        line.text.truncate(zero);
    }
    return line;
}

std::optional<int> TextFile::ParseIndex(const QList<char16_t>& units) {
    // Fewer than four digits are the same number without its leading zeros,
    // as a spreadsheet writes it back; anything else ("0.00E+00", "1 2",
    // "+10") is no key at all, and guessing one would store a text elsewhere.
    const qsizetype tab = units.indexOf(u'\t');
    if (tab < 1 || tab > KeyDigits)
        return std::nullopt;
    int value = 0;
    for (qsizetype i = 0; i < tab; ++i) {
        const int digit = hexDigit(units[i]);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + digit;
    }
    return value;
}

int TextFile::RefuseRepeatedElements(QList<Line>& lines, Problems* problems) {
    // Two lines for one element mean at least one key is not what its
    // writer meant ("0100" and a "1E02" that a spreadsheet turned into 100
    // both read as 0100): neither is stored.
    QHash<int, QList<int>> numbers;
    for (const Line& line : lines)
        numbers[line.element].append(line.number);
    const qsizetype before = lines.size();
    lines.removeIf([&](const Line& line) {
        const QList<int>& same = numbers[line.element];
        if (same.size() < 2)
            return false;
        QStringList others;
        for (int n : same)
            if (n != line.number)
                others.append(QString::number(n));
        note(problems, line.number,
             QString::asprintf("element %04X is also named on line ", line.element) +
                 others.join(QStringLiteral(", ")) + QStringLiteral("; refused"));
        return true;
    });
    return int(before - lines.size());
}

bool TextFile::StoreLine(GraphicDB& db, int section, const Line& line, Problems* problems) {
    if (db.SetElement(section, line.element, TextRecord::TextToFile(line.text)) == DbOk)
        return true;
    note(problems, line.number,
         QString::asprintf("there is no element %04X in this section; ignored", line.element));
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

bool TextFile::Import(GraphicDB& db, int section, const QByteArray& file, QString& error,
                      Problems* problems) {
    QList<Line> lines;
    int refused = 0;
    if (!Parse(file, lines, problems, &refused)) {
        error = NotUnicodeMessage(file);
        return false;
    }
    if (refused > 0) {
        // Keys that were refused show the file was changed by something
        // that does not know its form; the keys that still read may be
        // wrong too, so nothing is stored from it.
        note(problems, 0,
             QStringLiteral("%1 line%2 refused, so no text was imported")
                 .arg(refused)
                 .arg(refused == 1 ? "" : "s"));
        lines.clear();
    }
    if (!lines.isEmpty()) {
        db.history()->beginMacro(QStringLiteral("Import texts"));
        for (const Line& line : lines)
            StoreLine(db, section, line, problems);
        db.history()->endMacro();
    }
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
