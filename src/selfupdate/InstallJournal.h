#pragma once
#include "db/FolderHandle.h"
#include "selfupdate/UpdateSettings.h"

#include <QList>
#include <QString>
#include <QStringList>

struct UpdateEntry;

// Replaces the program's files by the staged ones so that, whatever happens
// (a failed write, a killed process, a power cut), every file is at every
// instant either wholly the old one or wholly the new one, and the next start
// finishes or undoes what was begun.
//
// In the program folder DIR, the updater keeps DIR/.vxg-update/ with:
//   staging/  the whole new program, unpacked, checked and flushed first;
//   journal   what is being replaced, and how far it got ("replacing",
//             "undoing" or "installed");
//   backup/   a copy (a hard link where possible) of every file replaced.
// That folder, and the program folder, are input: every name is reached
// without following a symbolic link, only what the journal names is moved or
// removed, and anything of the wrong kind stops the repair with its name.
// Each file goes in by one rename over the old one. After the last one the
// journal says "installed"; at the next start (the new program's first) the
// backups become FILE.OLD, replacing the older ones only then.
class InstallJournal {
  public:
    enum class Result { Installed, Failed, Interrupted };
    struct Report {
        QString text; // empty when there is nothing to say
        QString detail;
        bool ok = true;
        bool completed = false; // an interrupted install was finished
    };

    explicit InstallJournal(QString dir);

    // Held by whoever downloads, stages or installs into the folder, and by the repair.
    static QString LockPath(const QString& dir);
    // Where the archive is streamed to.
    static QString DownloadPath(const QString& dir);
    QString StagingDir() const;
    // An empty staging folder (what an interrupted staging left is thrown away).
    bool PrepareStaging(QString& error) const;
    void DiscardStaging() const;

    // Moves the staged `entries` into the program folder (the caller holds the lock). On failure every file
    // is put back; `report` says what happened, truthfully also when some could not be.
    Result Install(const QList<UpdateEntry>& entries, const QString& version,
                   const std::function<InstallFault(int)>& faultHook, Report& report) const;

    // At start: finishes an install the journal shows as unfinished (or undoes
    // it when it cannot be finished), and once the new program runs, turns the
    // backups into FILE.OLD. A report with text when the user should hear of it.
    static Report Repair(const QString& dir);

  private:
    struct Item {
        QString name;
        bool existed = false; // a file was replaced (else the update added it)
    };
    struct Journal {
        QString state;
        QString version;
        QStringList folders; // made by the update, parents first
        QList<Item> files;
    };

    QString path(const QString& sub, const QString& name = QString()) const;
    bool writeJournal(const Journal& journal, QString& error) const;
    bool readJournal(Journal& journal, QString& error) const;
    // "path: what is wrong" for every name the journal leads to that is not
    // of its kind (or reached through a link); empty when all are fine.
    QString misplaced(const Journal& journal) const;
    bool replaceOne(const Item& item, QString& error) const;
    bool finish(const Journal& journal, QString& error) const;
    // Puts one file back; true when it is the old one (or none) again.
    bool restoreOne(const Item& item) const;
    QStringList rollBack(const Journal& journal) const;
    void promoteBackups(const Journal& journal) const;
    // Removes from `folder` (staging or backup) the journal's names, then
    // the folders that held them when they are empty.
    void removeNamed(const QString& folder, const Journal& journal) const;
    void clear(const Journal& journal) const;
    Report repair() const;

    QString m_dir;
    FolderHandle m_root; // the program folder
};
