/*
 * Reads the server's version list as a token stream and compares version texts. FindEntry pulls
 * name, version, date and file in turn through nextToken, each field with its own separator set,
 * and stops at the first complete entry with the wanted name. IsNewerVersion orders two version
 * texts byte by byte.
 */
#include "update/VersionList.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr const char* NameSeparators = "=\r\n\t";
constexpr const char* FieldSeparators = ",\r\n\t";
constexpr const char* FileSeparators = ";\r\n\t";
} // namespace

QByteArray VersionList::nextToken(const QByteArray& text, qsizetype& pos, const char* separators) {
    // A NUL byte is never a separator, because strchr would match the terminator of `separators`
    // for '\0'.
    const auto isSeparator = [&](char c) { return c != '\0' && std::strchr(separators, c) != nullptr; };
    while (pos < text.size() && isSeparator(text[pos]))
        ++pos;
    const qsizetype start = pos;
    while (pos < text.size() && !isSeparator(text[pos]))
        ++pos;
    const QByteArray token = text.mid(start, pos - start);
    // Only the separator that ended this token is consumed; any further ones are skipped at the
    // start of the next call.
    if (pos < text.size())
        ++pos; // the separator that ended the field
    return token;
}

std::optional<VersionEntry> VersionList::FindEntry(const QByteArray& text, const QByteArray& name) {
    qsizetype pos = 0;
    VersionEntry entry;
    entry.name = nextToken(text, pos, NameSeparators);
    while (!entry.name.isEmpty()) {
        entry.version = nextToken(text, pos, FieldSeparators);
        entry.date = nextToken(text, pos, FieldSeparators);
        entry.file = nextToken(text, pos, FileSeparators);
        // A token is empty only at the end of the text, so a truncated last entry never matches.
        if (!entry.file.isEmpty() && !entry.date.isEmpty() && entry.name == name)
            return entry;
        entry.name = nextToken(text, pos, NameSeparators);
    }
    return std::nullopt;
}

bool VersionList::IsNewerVersion(const QByteArray& a, const QByteArray& b) {
    const QByteArray tailA = a.mid(1);
    const QByteArray tailB = b.mid(1);
    const auto less = [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    };
    // For "v01.13" against "v01.14" the tails "01.13" and "01.14" make the second test true, so
    // the result is false. The first character is compared as a signed byte, while the tails are
    // compared unsigned.
    if (std::lexicographical_compare(tailB.begin(), tailB.end(), tailA.begin(), tailA.end(), less))
        return true;
    if (std::lexicographical_compare(tailA.begin(), tailA.end(), tailB.begin(), tailB.end(), less))
        return false;
    const auto first = [](const QByteArray& s) { return s.isEmpty() ? qint8(0) : static_cast<qint8>(s[0]); };
    return first(a) > first(b);
}
