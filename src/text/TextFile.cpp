#include "text/TextFile.h"
#include "db/GraphicDB.h"
#include "text/TextRecord.h"

#include <QFile>
#include <QSaveFile>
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

bool TextFile::Export(const GraphicDB& db, int section, const QString& path, QString& error) {
    QSaveFile file(path);
    const QByteArray bytes = Export(db, section);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = CreateError + path;
        return false;
    }
    return true;
}

bool TextFile::Parse(const QByteArray& file, QList<Line>& lines) {
    lines.clear();
    if (file.size() < 2 || uchar(file[0]) != 0xFF || uchar(file[1]) != 0xFE)
        return false;
    QList<char16_t> units;
    for (qsizetype at = 2; at + 1 < file.size(); at += 2) {
        const char16_t unit = char16_t(uchar(file[at]) | uchar(file[at + 1]) << 8);
        units.append(unit);
        if (unit != LineFeed)
            continue;
        if (units.size() >= MinimumLine)
            lines.append(ParseLine(units));
        units.clear();
    }
    return true;
}

TextFile::Line TextFile::ParseLine(const QList<char16_t>& units) {
    // The unit before the feed is taken as the carriage return whatever it
    // is, so a line ended by a bare feed loses its last character.
    const qsizetype end = units.size() - 2;
    Line line;
    line.element = ParseIndex(units);
    for (qsizetype i = TextStart; i < end; ++i)
        line.text.append(QChar(units[i]));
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

bool TextFile::Import(GraphicDB& db, int section, const QByteArray& file, QString& error) {
    QList<Line> lines;
    if (!Parse(file, lines)) {
        error = NotUnicode;
        return false;
    }
    if (lines.isEmpty())
        return true;
    db.history()->beginMacro(QStringLiteral("Import texts"));
    for (const Line& line : lines)
        db.SetElement(section, line.element, TextRecord::TextToFile(line.text));
    db.history()->endMacro();
    return true;
}

bool TextFile::Import(GraphicDB& db, int section, const QString& path, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = ReadError + path;
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = ReadError + path;
        return false;
    }
    return Import(db, section, bytes, error);
}
