/*
 * Converts 8-byte names to a printable form and back, formats and parses four-digit slot keys, and
 * resolves a name given relative to a folder, refusing any that would lead out of it.
 */
#include "theme/ThemeNames.h"
#include "text/RawDataPath.h"

#include <QFileInfo>
#include <algorithm>
#include <cctype>

namespace {
// ASCII letters, digits, '_' and '-' pass through; any other byte becomes %XX.
bool PlainByte(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}
} // namespace

// Trailing NULs are dropped first, so bytes "A B" followed by NULs give "A%20B".
QString ThemeNames::Escape(const QByteArray& bytes) {
    qsizetype n = bytes.size();
    while (n > 0 && bytes[n - 1] == '\0')
        --n;
    QString out;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        out += PlainByte(c) ? QString(QLatin1Char(c)) : QString::asprintf("%%%02X", unsigned(uint8_t(c)));
    }
    return out;
}

// %XX accepts hex digits of either case; anything else outside PlainByte is refused. The length
// limit applies to the decoded bytes: "A%20B" is three.
std::optional<QByteArray> ThemeNames::Unescape(const QString& text, int maxBytes) {
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'%') {
            const QString digits = text.mid(i + 1, 2);
            const bool hex = digits.size() == 2 && std::all_of(digits.begin(), digits.end(), [](QChar d) {
                                 return d.unicode() < 0x80 && std::isxdigit(d.unicode());
                             });
            if (!hex)
                return std::nullopt;
            out += char(digits.toUInt(nullptr, 16));
            i += 2;
        } else if (c.unicode() < 0x80 && PlainByte(char(c.unicode()))) {
            out += char(c.unicode());
        } else {
            return std::nullopt;
        }
    }
    if (out.size() > maxBytes)
        return std::nullopt;
    return out;
}

// Four uppercase hex digits, e.g. 10 gives "000A".
QString ThemeNames::Slot(int index) {
    return QString::asprintf("%04X", index);
}

std::optional<int> ThemeNames::ParseSlot(const QString& key) {
    // Four digits and nothing else: the number parser alone would take " 00A"
    // or "+00A" for 0x0A, and two keys would then name one slot.
    if (key.size() != 4)
        return std::nullopt;
    for (const QChar c : key)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')))
            return std::nullopt;
    return key.toInt(nullptr, 16);
}

// Returns the resolved path, or an empty string with error set when the folder does not exist or
// the name would lead out of it.
QString ThemeNames::Inside(const QString& folder, const QString& relative, QString& error) {
    if (!QFileInfo(folder).isDir()) {
        error = QStringLiteral("%1: no such folder").arg(folder);
        return {};
    }
    QString why;
    const QString path = RawDataPath::Resolve(folder, relative, why);
    if (path.isEmpty()) {
        error = QStringLiteral("The name \"%1\" is refused: it would leave %2.").arg(relative, folder);
        return {};
    }
    if (!RawDataPath::StaysInside(folder, path)) {
        error = QStringLiteral("The name \"%1\" is refused: it leads out of %2.").arg(relative, folder);
        return {};
    }
    return path;
}
