#pragma once
#include <QByteArray>
#include <QDateTime>
#include <optional>

// One entry of the server's version list: NAME=VERSION,DATE,FILE; followed on
// the same line by #archive=SHA256,SIZE,FILE; which names the archive's
// SHA-256 (64 hex digits) and its size in bytes. A program that knows only
// the first group reads the second as an entry of another program.
struct VersionEntry {
    QByteArray name;
    QByteArray version;
    QByteArray date;
    QByteArray file;
    QByteArray sha256; // raw 32 bytes; empty when the list does not name it
    qint64 size = -1;  // -1 when the list does not name it
};

// The list's own dates, from its group #list=ISSUED,EXPIRES,lastversions.txt;
// (ISO 8601 times in UTC).
struct VersionListDates {
    QDateTime issued;
    QDateTime expires;
};

// The version list is read as a stream of tokens: a field ends at the first of
// its separators, and separators before a field are skipped, so no field is
// ever empty and line breaks may stand anywhere between fields.
class VersionList {
  public:
    static constexpr const char* ArchiveGroup = "#archive";
    static constexpr const char* DatesGroup = "#list";

    // The first complete entry named `name`; later entries of that name do not count.
    static std::optional<VersionEntry> FindEntry(const QByteArray& text, const QByteArray& name);
    // The list's issue and expiry times; nothing when absent or unreadable.
    static std::optional<VersionListDates> FindDates(const QByteArray& text);
    // True when `a` is newer than `b`: the texts after their first character are
    // compared byte by byte (a prefix sorts first); on a tie the first character decides.
    static bool IsNewerVersion(const QByteArray& a, const QByteArray& b);

  private:
    struct Group {
        QByteArray name, version, date, file;
    };
    // The next NAME=A,B,C; group from `pos`; an empty name at the end of the text.
    static Group nextGroup(const QByteArray& text, qsizetype& pos);
    static QByteArray nextToken(const QByteArray& text, qsizetype& pos, const char* separators);
    static void readArchiveGroup(const Group& group, VersionEntry& entry);
};
