/*
 * Scans JSON text once, keeping a stack of the open objects and arrays, before any parser sees it.
 * It reports the first nesting past MaxDepth, the first string longer than MaxString, and the
 * first key repeated within one object. Text that is malformed ends the scan with no problem
 * reported, leaving the parser to say where it breaks.
 */
#include "theme/JsonLimits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QSet>

namespace {

// `object` marks an object rather than an array. `expectKey` is true where the next string is a
// key (after '{' or ',' inside an object). `keys` holds the keys already seen in this object.
struct Level {
    bool object = false;
    bool expectKey = false;
    QSet<QString> keys;
};

// A key as the parser will read it, escapes decoded.
QString KeyText(const QByteArray& literal) {
    if (!literal.contains('\\'))
        return QString::fromUtf8(literal.mid(1, literal.size() - 2));
    const QJsonDocument doc = QJsonDocument::fromJson("[" + literal + "]");
    return doc.array().at(0).toString();
}

} // namespace

JsonLimits::Problem JsonLimits::Check(const QByteArray& text) {
    QList<Level> levels;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '{' || c == '[') {
            if (levels.size() >= MaxDepth)
                return {i, QStringLiteral("nested deeper than %1 levels").arg(MaxDepth)};
            // Brackets inside strings never reach this point, because the string loop below skips
            // past them.
            levels.append({c == '{', c == '{', {}});
        } else if (c == '}' || c == ']') {
            // An unmatched close is malformed text, left for the parser to report.
            if (levels.isEmpty())
                return {};
            levels.removeLast();
        } else if (c == ',' && !levels.isEmpty()) {
            levels.last().expectKey = levels.last().object;
        } else if (c == ':' && !levels.isEmpty()) {
            levels.last().expectKey = false;
        } else if (c == '"') {
            const qsizetype start = i;
            // A backslash skips the byte after it, so an escaped quote does not end the string.
            for (++i; i < n && text[i] != '"'; ++i)
                if (text[i] == '\\')
                    ++i;
            if (i >= n)
                return {};
            // The length counted is the bytes between the quotes as written, escapes included.
            if (i - start - 1 > MaxString)
                return {start, QStringLiteral("a string longer than %1 bytes").arg(MaxString)};
            if (!levels.isEmpty() && levels.last().expectKey) {
                const QString key = KeyText(text.mid(start, i - start + 1));
                if (levels.last().keys.contains(key))
                    return {start, QStringLiteral("the key \"%1\" stands twice in one object").arg(key)};
                levels.last().keys.insert(key);
            }
        }
    }
    return {};
}
