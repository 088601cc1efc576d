/*
 * Helpers shared by the theme JSON readers and writers. Quote and Hex produce the literal pieces
 * the writers put together by hand, and FromHex, ParseColour and Integer check values read back.
 * Parse runs JsonLimits before Qt's parser and reports failures as "path:line: why". ErrorAt
 * reports a value Qt accepted but the caller refuses. LineOf turns byte offsets into those line
 * numbers.
 */
#include "theme/ThemeJson.h"
#include "theme/JsonLimits.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <cctype>
#include <cmath>

namespace {
int LineOf(const QByteArray& bytes, qsizetype offset) {
    offset = qBound<qsizetype>(0, offset, bytes.size());
    return int(QByteArrayView(bytes).first(offset).count('\n')) + 1;
}
} // namespace

QByteArray ThemeJson::Quote(const QString& text) {
    QByteArray out;
    out.reserve(text.size() + 2);
    out += '"';
    const auto escaped = [&](char16_t u) { out += QString::asprintf("\\u%04X", unsigned(u)).toLatin1(); };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        switch (u) {
        case u'"':
            out += "\\\"";
            break;
        case u'\\':
            out += "\\\\";
            break;
        case u'\n':
            out += "\\n";
            break;
        case u'\r':
            out += "\\r";
            break;
        case u'\t':
            out += "\\t";
            break;
        default:
            if (u < 0x20 || u == 0x7F) {
                escaped(u);
            } else if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                // A pair is one character: encoded on its own, each half
                // would become a replacement mark.
                out += text.mid(i, 2).toUtf8();
                ++i;
            } else if (QChar::isSurrogate(u)) {
                // UTF-8 cannot hold an unpaired half; the JSON escape keeps
                // the stored unit exactly.
                escaped(u);
            } else {
                // Any other unit is one character and is added as its UTF-8 bytes.
                out += QString(QChar(u)).toUtf8();
            }
        }
    }
    out += '"';
    return out;
}

// An odd number of digits is refused. An empty text gives an empty array, not nothing; "0aFF"
// gives the bytes 0x0A 0xFF.
std::optional<QByteArray> ThemeJson::FromHex(const QString& text) {
    if (text.size() % 2)
        return std::nullopt;
    for (const QChar c : text)
        if (!isxdigit(c.toLatin1()) || c.unicode() > 0x7F)
            return std::nullopt;
    return QByteArray::fromHex(text.toLatin1());
}

// The most significant byte is written first: 0x11223344 gives "#11223344".
QString ThemeJson::Colour(uint32_t rgba) {
    return QString::asprintf("#%08X", rgba);
}

// Exactly '#' and eight hex digits, read back most significant byte first, so
// ParseColour(Colour(x)) is x.
std::optional<uint32_t> ThemeJson::ParseColour(const QString& text) {
    if (text.size() != 9 || !text.startsWith(u'#'))
        return std::nullopt;
    const std::optional<QByteArray> bytes = FromHex(text.mid(1));
    if (!bytes)
        return std::nullopt;
    const auto b = [&](int i) { return uint32_t(uint8_t(bytes->at(i))); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

std::optional<QJsonObject> ThemeJson::Parse(const QString& path, const QByteArray& bytes, QString& error) {
    // Size and nesting limits are checked on the raw bytes first, so Qt's parser only gets input
    // that passed them; a negative offset means no problem.
    const JsonLimits::Problem limit = JsonLimits::Check(bytes);
    if (limit.offset >= 0) {
        error = QStringLiteral("%1:%2: %3").arg(path).arg(LineOf(bytes, limit.offset)).arg(limit.why);
        return std::nullopt;
    }
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError) {
        error =
            QStringLiteral("%1:%2: %3").arg(path).arg(LineOf(bytes, parse.offset)).arg(parse.errorString());
        return std::nullopt;
    }
    if (!doc.isObject()) {
        error = QStringLiteral("%1:1: not a JSON object").arg(path);
        return std::nullopt;
    }
    return doc.object();
}

QString ThemeJson::ErrorAt(const QString& path, const QByteArray& bytes, const QString& key,
                           const QString& why) {
    // The key is searched in its quoted form, so "day" does not match inside "today". The first
    // occurrence counts, whether it is a key or a value.
    const qsizetype at = key.isEmpty() ? -1 : bytes.indexOf(Quote(key));
    return QStringLiteral("%1:%2: %3").arg(path).arg(at < 0 ? 1 : LineOf(bytes, at)).arg(why);
}

// JSON numbers arrive as doubles: 3 and 3.0 pass, 3.5, "3", infinities and NaN are refused. The
// bounds are compared as doubles.
std::optional<qint64> ThemeJson::Integer(const QJsonValue& value, qint64 min, qint64 max) {
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    if (!std::isfinite(d) || d != std::floor(d) || d < double(min) || d > double(max))
        return std::nullopt;
    return qint64(d);
}

// taken must have an entry for every byte of element. The loop steps over taken bytes, then takes
// each maximal run of untaken ones: with 6 bytes and bytes 2 and 3 taken, the runs are 0–1 and
// 4–5.
QByteArray ThemeJson::UnnamedRuns(const QByteArray& element, const QList<bool>& taken) {
    QByteArray json;
    bool first = true;
    for (qsizetype at = 0; at < element.size();) {
        if (taken[at]) {
            ++at;
            continue;
        }
        qsizetype end = at;
        while (end < element.size() && !taken[end])
            ++end;
        const QByteArray run = element.mid(at, end - at);
        // A run made only of zero bytes is left out.
        if (run.count('\0') != run.size()) {
            json += (first ? "\n    " : ",\n    ") + QByteArray("{\"offset\": ") + QByteArray::number(at) +
                    ", \"hex\": \"" + Hex(run) + "\"}";
            first = false;
        }
        at = end;
    }
    // Nothing listed gives just "]"; otherwise the items each sit on their own line and the
    // bracket on the next. The opening "[" is the caller's.
    return json + (first ? "]" : "\n  ]");
}
