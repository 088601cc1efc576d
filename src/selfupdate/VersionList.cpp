/*
 * Parses the server's version list as a stream of NAME=A,B,C; groups and compares version strings.
 * FindEntry and FindDates each scan from the start with nextGroup. nextGroup pulls four tokens
 * through nextToken, each with its own separator set, and a shared position moves past each token
 * and the separator that ended it. After a matching entry, the group that follows is read as a
 * possible #archive group that adds the archive's hash and size.
 */
#include "selfupdate/VersionList.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr const char* NameSeparators = "=\r\n\t";
constexpr const char* FieldSeparators = ",\r\n\t";
constexpr const char* FileSeparators = ";\r\n\t";

QDateTime utcTime(const QByteArray& text) {
    QDateTime time = QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
    return time.isValid() ? time.toUTC() : QDateTime();
}
} // namespace

QByteArray VersionList::nextToken(const QByteArray& text, qsizetype& pos, const char* separators) {
    // strchr would find the terminating NUL of the separator set for c == '\0', so a zero byte is
    // checked for first and kept as data.
    const auto isSeparator = [&](char c) { return c != '\0' && std::strchr(separators, c) != nullptr; };
    // Skipping leading separators lets a group start after the ';' and line break that ended the
    // previous one, e.g. "A=1,2,f;\nB=..." yields the name "B".
    while (pos < text.size() && isSeparator(text[pos]))
        ++pos;
    const qsizetype start = pos;
    while (pos < text.size() && !isSeparator(text[pos]))
        ++pos;
    const QByteArray token = text.mid(start, pos - start);
    // Consuming the terminator makes the next call start just past it; at the end of the text pos
    // stays at size, and every later call returns an empty token.
    if (pos < text.size())
        ++pos; // the separator that ended the field
    return token;
}

VersionList::Group VersionList::nextGroup(const QByteArray& text, qsizetype& pos) {
    Group group;
    group.name = nextToken(text, pos, NameSeparators);
    // After separators are skipped, a name is empty only at the end of the text, and the loops of
    // FindEntry and FindDates stop on it.
    if (group.name.isEmpty())
        return group;
    group.version = nextToken(text, pos, FieldSeparators);
    group.date = nextToken(text, pos, FieldSeparators);
    group.file = nextToken(text, pos, FileSeparators);
    return group;
}

void VersionList::readArchiveGroup(const Group& group, VersionEntry& entry) {
    // Only an #archive group that names the same file counts; otherwise the entry keeps its empty
    // hash and its size of -1. In this group, version holds the hex hash and date holds the size.
    if (group.name != ArchiveGroup || group.file != entry.file)
        return;
    const QByteArray hash = QByteArray::fromHex(group.version);
    bool ok = false;
    const qint64 size = group.date.toLongLong(&ok);
    // Both lengths are checked because fromHex skips non-hex characters: 64 characters that decode
    // to 32 bytes must all be hex digits.
    if (group.version.size() != 64 || hash.size() != 32 || !ok || size <= 0)
        return;
    entry.sha256 = hash;
    entry.size = size;
}

std::optional<VersionEntry> VersionList::FindEntry(const QByteArray& text, const QByteArray& name) {
    qsizetype pos = 0;
    for (Group group = nextGroup(text, pos); !group.name.isEmpty(); group = nextGroup(text, pos)) {
        // A group that lacks a date or a file is passed over even when its name matches, so a
        // later complete entry of that name can still be found.
        if (group.file.isEmpty() || group.date.isEmpty() || group.name != name)
            continue;
        VersionEntry entry{group.name, group.version, group.date, group.file, {}, -1};
        // The group right after the entry is consumed whatever it is; if it is not the matching
        // #archive group, the entry is returned without a hash or size.
        readArchiveGroup(nextGroup(text, pos), entry);
        return entry;
    }
    return std::nullopt;
}

std::optional<VersionListDates> VersionList::FindDates(const QByteArray& text) {
    qsizetype pos = 0;
    for (Group group = nextGroup(text, pos); !group.name.isEmpty(); group = nextGroup(text, pos)) {
        if (group.name != DatesGroup)
            continue;
        // For #list, version carries the issue time and date the expiry. utcTime gives an invalid
        // time for text it cannot parse, and then the result is nothing rather than a later #list
        // group being tried.
        VersionListDates dates{utcTime(group.version), utcTime(group.date)};
        if (!dates.issued.isValid() || !dates.expires.isValid())
            return std::nullopt;
        return dates;
    }
    return std::nullopt;
}

bool VersionList::IsNewerVersion(const QByteArray& a, const QByteArray& b) {
    // The comparison is by byte, not by number: for a="v1.10" and b="v1.9", the tails first differ
    // at '1' against '9', so a is not newer.
    const QByteArray tailA = a.mid(1);
    const QByteArray tailB = b.mid(1);
    const auto less = [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    };
    if (std::lexicographical_compare(tailB.begin(), tailB.end(), tailA.begin(), tailA.end(), less))
        return true;
    if (std::lexicographical_compare(tailA.begin(), tailA.end(), tailB.begin(), tailB.end(), less))
        return false;
    // This is reached only when the tails are equal. First characters compare as signed bytes, and
    // an empty text counts as 0, so "b2" is newer than "a2".
    const auto first = [](const QByteArray& s) { return s.isEmpty() ? qint8(0) : static_cast<qint8>(s[0]); };
    return first(a) > first(b);
}
