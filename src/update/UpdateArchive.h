#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One file or folder of an update archive, unpacked into memory.
struct UpdateEntry {
    QString name; // relative to the program folder, '/' separated
    QByteArray data;
    bool folder = false;
    bool executable = false;
};

// An update archive: a ZIP read through libzip, every entry checked before
// anything on disk is touched, then installed over the program folder with
// each replaced file kept as FILE.OLD. When one entry cannot be written,
// everything already replaced is put back, so no half-updated program remains.
class UpdateArchive {
  public:
    // Limits against archives that unpack to more than any program needs.
    static constexpr int MaxEntries = 10000;
    static constexpr qint64 MaxTotalSize = 1ll << 30;

    // Reads and checks every entry; false with `error` for an unreadable
    // archive or any refused entry (which refuses the whole update).
    bool Read(const QByteArray& zip, QString& error);
    const QList<UpdateEntry>& Entries() const { return m_entries; }

    // A name that stays inside the program folder: relative, '/' separated,
    // no drive letter, no backslash, no "." or ".." part, no control character.
    static bool IsSafeEntryName(const QString& name);

    // Writes every entry under `dir`. False with `failedEntry` and `error` when
    // one fails; then every file replaced so far has been restored.
    bool Install(const QString& dir, QString& failedEntry, QString& error) const;

  private:
    struct Replaced {
        QString path;
        bool hadOld = false; // a previous file was moved to path.OLD
    };
    static bool installFile(const QString& dir, const UpdateEntry& entry, QList<Replaced>& done,
                            QStringList& createdFolders, QString& error);
    static bool makeFolders(const QString& dir, const QString& relative, QStringList& created,
                            QString& error);
    static bool leavesFolder(const QString& dir, const QString& name);
    static void restore(const QList<Replaced>& done, const QStringList& createdFolders);

    QList<UpdateEntry> m_entries;
};
