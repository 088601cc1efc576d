#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

struct zip;

// One file or folder of an update archive.
struct UpdateEntry {
    QString name; // relative to the program folder, '/' separated
    qint64 size = 0;
    quint64 index = 0; // in the archive
    bool folder = false;
    bool executable = false;
};

// An update archive: a ZIP file read through libzip. Every entry is checked
// before anything is unpacked; unpacking streams each file into a staging
// folder, never into the program folder itself (InstallJournal moves it there).
class UpdateArchive {
  public:
    // Limits against archives that unpack to more than any program needs.
    static constexpr int MaxEntries = 10000;
    static constexpr qint64 MaxTotalSize = 1ll << 30;

    UpdateArchive();
    ~UpdateArchive();

    // Opens `path` and checks every entry; false with `error` for an unreadable
    // archive or any refused entry (which refuses the whole update).
    bool Open(const QString& path, QString& error);
    const QList<UpdateEntry>& Entries() const { return m_entries; }

    // A name that stays inside the program folder: relative, '/' separated,
    // no drive letter, no backslash, no "." or ".." part, no control character.
    static bool IsSafeEntryName(const QString& name);
    // A name the update may not write: a backup (".OLD") or the updater's own folder.
    static bool IsReservedName(const QString& name);

    // Unpacks every file under `staging`, each checked against its CRC and
    // flushed to disk. Permissions follow the file it replaces in `installDir`
    // when there is one, else the archive's executable bit. False with the
    // entry's name in `failedEntry` and `error`.
    bool Stage(const QString& staging, const QString& installDir, QString& failedEntry, QString& error) const;

  private:
    bool checkEntry(quint64 index, UpdateEntry& entry, qint64& total, QString& error) const;
    bool stageFile(const UpdateEntry& entry, const QString& path, QString& error) const;

    struct ZipCloser {
        void operator()(zip* z) const;
    };
    std::unique_ptr<zip, ZipCloser> m_zip;
    QList<UpdateEntry> m_entries;
};
