#pragma once
#include <QByteArray>
#include <optional>

// One entry of the server's version list: NAME=VERSION,DATE,FILE;
struct VersionEntry {
    QByteArray name;
    QByteArray version;
    QByteArray date;
    QByteArray file;
};

// The version list is read as a stream of tokens: a field ends at the first of
// its separators, and separators before a field are skipped, so no field is
// ever empty and line breaks may stand anywhere between fields.
class VersionList {
  public:
    // The first complete entry named `name`; later entries of that name do not count.
    static std::optional<VersionEntry> FindEntry(const QByteArray& text, const QByteArray& name);
    // True when `a` is newer than `b`: the texts after their first character are
    // compared byte by byte (a prefix sorts first); on a tie the first character decides.
    static bool IsNewerVersion(const QByteArray& a, const QByteArray& b);

  private:
    static QByteArray nextToken(const QByteArray& text, qsizetype& pos, const char* separators);
};
