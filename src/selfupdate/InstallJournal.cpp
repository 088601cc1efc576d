/*
 * Replaces program files with staged copies so that an interruption always leaves a state the next
 * start can finish or undo. Install first records every file and new folder in the journal under
 * the state "replacing", then makes the folders and moves each staged file in by rename after
 * backing up the one it replaces. On failure, rollBack puts files back in reverse order and clear
 * drops the journal, staging and backup names. Repair at start checks the kinds of the updater's
 * own entries, takes the lock, reads the journal and, by its state, promotes backups, finishes the
 * install or rolls it back. Every file access goes through m_root with names relative to the
 * program folder.
 */
#include "selfupdate/InstallJournal.h"

#include "db/DiskSync.h"
#include "db/FileHandle.h"
#include "selfupdate/InstallFolder.h"
#include "selfupdate/UpdateArchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>

namespace {
const QByteArray Magic = "vxg-update-journal 1";
const QString Replacing = QStringLiteral("replacing");
const QString Undoing = QStringLiteral("undoing");
const QString Installed = QStringLiteral("installed");
// 4 << 20 is 4,194,304 bytes, the most readJournal asks m_root.read to take.
constexpr qint64 MaxJournalBytes = 4 << 20;
const QString Private = QStringLiteral(".vxg-update");
const QString JournalFile = QStringLiteral(".vxg-update/journal");
const QString Staging = QStringLiteral(".vxg-update/staging");
const QString Backup = QStringLiteral(".vxg-update/backup");

QString Inside(const QString& folder, const QString& name) {
    return folder + QLatin1Char('/') + name;
}

// The folder `name` is in: "" for a name directly in the program folder.
QString FolderOf(const QString& name) {
    // Takes every '/'-separated section but the last: "lib/x/y.so" gives "lib/x", and "y.so" gives
    // "".
    return name.section(QLatin1Char('/'), 0, -2);
}

// The folders of `extra` and above `names` (and those above them), deepest first.
QStringList FoldersOf(const QStringList& names, const QStringList& extra) {
    // A set: an update may hold 100,000 files in a few thousand folders.
    QSet<QString> seen;
    QStringList folders;
    const auto add = [&](QString f) {
        // Walks upward from f; it stops at a folder already seen, because that folder's parents
        // were added with it. "a/b/c.txt" adds "a/b", then "a".
        for (; !f.isEmpty() && !seen.contains(f); f = FolderOf(f)) {
            seen.insert(f);
            folders.append(f);
        }
    };
    for (const QString& name : names)
        add(FolderOf(name));
    for (const QString& f : extra)
        add(f);
    // Deeper folders come first so that each is removed before its parent. Folders of equal depth
    // stay in no fixed order.
    std::sort(folders.begin(), folders.end(), [](const QString& a, const QString& b) {
        return a.count(QLatin1Char('/')) > b.count(QLatin1Char('/'));
    });
    return folders;
}

// How an undo that could not put every file back ends its message.
QString NotRestoredText(const QStringList& notRestored) {
    // An empty list means every file was put back.
    if (notRestored.isEmpty())
        return QStringLiteral("; the program folder is as it was.");
    return QStringLiteral(
               "; the update was undone except for %1, which could not be put back and %2 of the new "
               "version. The other files are as they were.")
        .arg(notRestored.join(QStringLiteral(", ")),
             notRestored.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"));
}

// Makes the names of every folder under `root` (and its own) durable.
void syncTree(const QString& root) {
    // Hidden folders are included so that the ".vxg-update" style names are synced too.
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        DiskSync::Path(it.next());
    // The root comes last, after everything below it.
    DiskSync::Path(root);
}

QString Shown(const FolderHandle& root, const QString& name) {
    // Builds a full native path, for messages only.
    return QDir::toNativeSeparators(Inside(root.path(), name));
}

// What is wrong with `name` when it is not of the kind `expected` (or
// missing); empty when nothing is.
QString Misplaced(const FolderHandle& root, const QString& name, FileKind::Kind expected) {
    const FileKind kind = root.kindOf(name);
    // A missing name is not an error here; callers handle absence themselves.
    if (kind.kind() == FileKind::Missing || kind.kind() == expected)
        return {};
    // A cause found while looking the name up is reported before any judgement about its kind.
    if (!kind.error().cause.isEmpty())
        return QDir::toNativeSeparators(kind.error().cause);
    // A link where a folder was expected falls through to notRegularCause, which names the link.
    if (expected == FileKind::Folder && kind.kind() != FileKind::Link)
        return Shown(root, name) + QStringLiteral(": it is not a folder");
    return Shown(root, name) + QStringLiteral(": ") + kind.notRegularCause();
}
} // namespace

// The program folder is opened once; every other method reaches files through m_root.
InstallJournal::InstallJournal(QString dir) : m_dir(std::move(dir)), m_root(FolderHandle::Open(m_dir)) {}

// Builds an absolute path under the private folder, unlike the relative Staging and Backup
// constants used with m_root. For example, path("staging") gives PrivateDir(m_dir) + "/staging".
QString InstallJournal::path(const QString& sub, const QString& name) const {
    QString p = InstallFolder::PrivateDir(m_dir);
    if (!sub.isEmpty())
        p += QLatin1Char('/') + sub;
    if (!name.isEmpty())
        p += QLatin1Char('/') + name;
    return p;
}

QString InstallJournal::StagingDir() const {
    return path(QStringLiteral("staging"));
}

bool InstallJournal::PrepareStaging(QString& error) const {
    // What an interrupted staging left is removed as names: a link in it
    // goes, never what it points to.
    FileError failure;
    // When the root is not open, the check short-circuits and failure stays empty, so only the
    // generic message remains. The old tree goes before a new empty folder is made.
    if (!m_root.isOpen() || !m_root.removeTree(Staging, &failure) || !m_root.makeFolders(Staging, &failure)) {
        error = QStringLiteral("the staging folder %1 cannot be made")
                    .arg(QDir::toNativeSeparators(StagingDir())) +
                failure.below();
        return false;
    }
    return true;
}

void InstallJournal::DiscardStaging() const {
    if (m_root.isOpen())
        m_root.removeTree(Staging);
}

// Only names the journal lists are removed: files first, then their folders deepest first, then
// `folder` itself.
void InstallJournal::removeNamed(const QString& folder, const Journal& journal) const {
    QStringList names;
    for (const Item& item : journal.files) {
        names.append(item.name);
        m_root.remove(Inside(folder, item.name));
    }
    for (const QString& f : FoldersOf(names, journal.folders))
        m_root.removeFolder(Inside(folder, f));
    m_root.removeFolder(folder);
}

QString InstallJournal::misplaced(const Journal& journal) const {
    // A few are enough to tell the user; a crafted journal may name thousands.
    constexpr qsizetype MaxNamed = 5;
    QStringList found;
    const auto check = [&](const QString& name, FileKind::Kind expected) {
        const QString what = Misplaced(m_root, name, expected);
        if (!what.isEmpty() && found.size() < MaxNamed && !found.contains(what))
            found.append(what);
    };
    for (const QString& folder : journal.folders)
        check(folder, FileKind::Folder);
    for (const Item& item : journal.files) {
        check(item.name, FileKind::Regular);
        // Each file is checked in all three places it may stand: the target, its staged copy and
        // its backup.
        check(Inside(Staging, item.name), FileKind::Regular);
        check(Inside(Backup, item.name), FileKind::Regular);
    }
    return found.join(QStringLiteral("; "));
}

// Line format: the magic line, then "state", "version", one "folder" line per folder and one "file
// 1 NAME" or "file 0 NAME" line per file, where 1 means the file existed before.
bool InstallJournal::writeJournal(const Journal& journal, QString& error) const {
    QByteArray text = Magic + '\n';
    text += "state " + journal.state.toUtf8() + '\n';
    text += "version " + journal.version.toUtf8() + '\n';
    for (const QString& folder : journal.folders)
        text += "folder " + folder.toUtf8() + '\n';
    for (const Item& item : journal.files)
        text += QByteArray("file ") + (item.existed ? "1 " : "0 ") + item.name.toUtf8() + '\n';
    FileError failure;
    if (m_root.write(JournalFile, text, &failure))
        return true;
    error = QStringLiteral("the update journal cannot be written: ") + failure.cause;
    return false;
}

bool InstallJournal::readJournal(Journal& journal, QString& error) const {
    QByteArray bytes;
    FileError failure;
    if (!m_root.read(JournalFile, MaxJournalBytes, bytes, &failure)) {
        error = QDir::toNativeSeparators(failure.cause);
        return false;
    }
    // The final newline yields an empty last line, which the empty-line case at the end of the
    // loop accepts.
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty() || lines.first() != Magic) {
        error = QStringLiteral("the update journal is not one this program wrote");
        return false;
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        // `rest` is everything after the first space. For "file 1 a/b" it is "1 a/b", so
        // rest.mid(2) is "a/b" and line[5] is the digit. A line without a space keeps its whole
        // text.
        const QString rest = QString::fromUtf8(line.mid(line.indexOf(' ') + 1));
        if (line.startsWith("state "))
            journal.state = rest;
        else if (line.startsWith("version "))
            journal.version = rest;
        else if (line.startsWith("folder ") && InstallFolder::IsSafeRelativeName(rest))
            journal.folders.append(rest);
        else if ((line.startsWith("file 0 ") || line.startsWith("file 1 ")) &&
                 InstallFolder::IsSafeRelativeName(rest.mid(2)))
            journal.files.append({rest.mid(2), line[5] == '1'});
        else if (!line.isEmpty()) {
            error = QStringLiteral("the update journal holds an unreadable line");
            return false;
        }
    }
    // A journal with no state line, or an unknown state, is refused. When state appears twice, the
    // last one counts.
    if (journal.state != Replacing && journal.state != Undoing && journal.state != Installed) {
        error = QStringLiteral("the update journal holds no known state");
        return false;
    }
    return true;
}

bool InstallJournal::replaceOne(const Item& item, QString& error) const {
    const QString staged = Inside(Staging, item.name);
    const QString backup = Inside(Backup, item.name);
    // A missing staged copy means the rename already happened. The file counts as moved in when
    // its backup (for a replaced file) or its target (for an added one) is regular. This lets
    // finish run replaceOne again safely.
    if (m_root.kindOf(staged).kind() == FileKind::Missing) {
        // Moved in before the interruption: a replaced file's backup was made first.
        if (m_root.kindOf(item.existed ? backup : item.name).isRegular())
            return true;
        error = QStringLiteral("the new copy of %1 is missing").arg(item.name);
        return false;
    }
    FileError failure;
    // The backup is made before the rename, so an old file is never lost without a copy under
    // backup/.
    if (item.existed &&
        (!m_root.makeFolders(FolderOf(backup), &failure) || !m_root.keepCopy(item.name, backup, &failure))) {
        error =
            QStringLiteral("no backup of %1 could be made").arg(Shown(m_root, item.name)) + failure.below();
        return false;
    }
    // One rename over the old name, so the target is either wholly old or wholly new.
    if (!m_root.rename(staged, item.name, &failure)) {
        error = QStringLiteral("%1 cannot be replaced: %2").arg(Shown(m_root, item.name), failure.cause);
        return false;
    }
    // Syncing the parent folder makes the rename itself durable.
    m_root.sync(FolderOf(item.name));
    return true;
}

bool InstallJournal::finish(const Journal& journal, QString& error) const {
    // Folders are made before files so that each target's parent exists.
    for (const QString& folder : journal.folders) {
        FileError failure;
        if (!m_root.makeFolders(folder, &failure)) {
            error = QStringLiteral("the folder %1 cannot be created").arg(folder) + failure.below();
            return false;
        }
    }
    for (const Item& item : journal.files)
        if (!replaceOne(item, error))
            return false;
    // The journal only says "installed" after every file has been moved in.
    Journal done = journal;
    done.state = Installed;
    if (!writeJournal(done, error))
        return false;
    // Backups stay until the next start turns them into FILE.OLD.
    removeNamed(Staging, journal);
    return true;
}

bool InstallJournal::restoreOne(const Item& item) const {
    // A staged copy that is still regular was never moved in.
    if (m_root.kindOf(Inside(Staging, item.name)).isRegular())
        return true; // never moved in: the old file (or none) is still there
    // A file the update added is put back by removing it.
    if (!item.existed)
        return m_root.remove(item.name);
    // The backup keeps its name until the whole undo is done, so an undo
    // that is itself interrupted can be done again, and a file already put
    // back is recognised as such.
    const QString backup = Inside(Backup, item.name);
    if (!m_root.kindOf(backup).isRegular())
        return false;
    // A backup that is the same file as the target means this file was already put back by an
    // earlier undo.
    if (m_root.sameFile(backup, item.name))
        return true;
    // Copying to a side name and renaming it over the target keeps the target whole at every
    // moment, and leaves the backup in place for a repeated undo.
    const QString restored = item.name + QStringLiteral(".vxg-restore");
    return m_root.keepCopy(backup, restored) && m_root.rename(restored, item.name);
}

QStringList InstallJournal::rollBack(const Journal& journal) const {
    QString ignored;
    Journal undoing = journal;
    // Marking "undoing" first makes the next start roll back instead of finishing.
    undoing.state = Undoing;
    writeJournal(undoing, ignored); // if not, the next start finishes the install instead
    QStringList notRestored;
    // Files are undone in reverse order; prepend keeps notRestored in journal order.
    for (auto it = journal.files.crbegin(); it != journal.files.crend(); ++it)
        if (!restoreOne(*it))
            notRestored.prepend(it->name);
    // Folders were recorded parents first, so reverse order removes children before their parents.
    for (auto it = journal.folders.crbegin(); it != journal.folders.crend(); ++it)
        m_root.removeFolder(*it);
    m_root.sync();
    return notRestored;
}

void InstallJournal::promoteBackups(const Journal& journal) const {
    for (const Item& item : journal.files) {
        const QString backup = Inside(Backup, item.name);
        // Only files that existed before have backups; each becomes NAME.OLD.
        if (item.existed && m_root.kindOf(backup).isRegular())
            m_root.rename(backup, item.name + QStringLiteral(".OLD"));
    }
    m_root.sync();
}

void InstallJournal::clear(const Journal& journal) const {
    // The journal goes first. If cleanup is interrupted, repair then finds no journal and stops,
    // and leftover staging is cleared by the next PrepareStaging.
    m_root.remove(JournalFile);
    removeNamed(Staging, journal);
    removeNamed(Backup, journal);
    m_root.sync(Private);
}

InstallJournal::Result InstallJournal::Install(const QList<UpdateEntry>& entries, const QString& version,
                                               const std::function<InstallFault(int)>& faultHook,
                                               Report& report) const {
    report = {};
    Journal journal{Replacing, version, {}, {}};
    QString error;
    QString failedEntry;
    // Used only before any file is moved, so the message can say the folder is untouched.
    const auto refuse = [&] {
        DiscardStaging();
        report = {QStringLiteral("Error creating file : ") + failedEntry,
                  error + QStringLiteral("; the program folder is as it was."), false};
        return Result::Failed;
    };
    // Walks every path prefix of each entry on disk. A symbolic link anywhere stops the install; a
    // folder where a file goes, or a file where a folder goes, also stops it. Missing prefixes are
    // recorded once, parents first. For example, "plugins/a/x.so" with no "plugins" adds the
    // folders "plugins" and "plugins/a" and the file {"plugins/a/x.so", false}.
    for (const UpdateEntry& entry : entries) {
        failedEntry = entry.name;
        const QStringList parts = entry.name.split(QLatin1Char('/'));
        QString relative;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            relative += (i ? QStringLiteral("/") : QString()) + parts[i];
            const QFileInfo info(m_dir + QLatin1Char('/') + relative);
            const bool last = i + 1 == parts.size();
            if (info.isSymLink()) {
                error = QStringLiteral("the program folder holds a symbolic link on the way to it");
                return refuse();
            }
            if (last && !entry.folder) {
                if (info.isDir()) {
                    error = QStringLiteral("a folder of that name is in the way");
                    return refuse();
                }
                journal.files.append({entry.name, info.exists()});
            } else if (info.exists() && !info.isDir()) {
                error = QStringLiteral("a file is in the way of the folder %1").arg(relative);
                return refuse();
            } else if (!info.exists() && !journal.folders.contains(relative)) {
                journal.folders.append(relative);
            }
        }
    }
    failedEntry.clear();
    // The staged names are made durable before the journal is written, so the journal never names
    // staged files whose names could be lost.
    syncTree(StagingDir()); // the staged files were flushed as they were written; now their names
    if (!writeJournal(journal, error))
        return refuse();
    // A folder failure sets failedEntry, which also stops the file loop below and leads to the
    // rollback.
    for (const QString& folder : journal.folders) {
        FileError failure;
        if (!m_root.makeFolders(folder, &failure)) {
            failedEntry = folder;
            error = QStringLiteral("the folder cannot be created") + failure.below();
            break;
        }
    }
    for (int done = 0; failedEntry.isEmpty() && done < journal.files.size(); ++done) {
        const Item& item = journal.files[done];
        // The hook gets each file's index. Crash returns with the journal still "replacing", as a
        // killed process would leave it; Fail makes that file's replacement count as failed.
        const InstallFault fault = faultHook ? faultHook(done) : InstallFault::None;
        if (fault == InstallFault::Crash)
            return Result::Interrupted;
        if (fault == InstallFault::Fail)
            error = QStringLiteral("the replacement was made to fail");
        if (fault == InstallFault::Fail || !replaceOne(item, error))
            failedEntry = item.name;
    }
    // On success, staging names are removed but backups are kept for the next start's repair.
    if (failedEntry.isEmpty()) {
        journal.state = Installed;
        writeJournal(journal, error); // if not, the next start sees every file moved in and says so
        removeNamed(Staging, journal);
        return Result::Installed;
    }
    // Rolls back, then clears, and the report names any files that could not be put back.
    const QStringList notRestored = rollBack(journal);
    clear(journal);
    report.text = QStringLiteral("Error creating file : ") + failedEntry;
    report.ok = false;
    report.detail = error + NotRestoredText(notRestored);
    return Result::Failed;
}

QString InstallJournal::LockPath(const QString& dir) {
    return InstallFolder::PrivateDir(dir) + QStringLiteral("/lock");
}

QString InstallJournal::DownloadPath(const QString& dir) {
    return InstallFolder::PrivateDir(dir) + QStringLiteral("/download");
}

InstallJournal::Report InstallJournal::Repair(const QString& dir) {
    return InstallJournal(dir).repair();
}

InstallJournal::Report InstallJournal::repair() const {
    // Returns an empty report (nothing to say) when the folder cannot be opened or no update ever
    // ran in it.
    if (!m_root.isOpen() || m_root.kindOf(Private).kind() == FileKind::Missing)
        return {};
    // Someone else may write this folder: whatever stands where the
    // updater keeps its own files and is not of their kind is reported and
    // left alone, before anything is read, locked, moved or removed.
    const auto refused = [&](const QString& what) -> Report {
        return {QStringLiteral("The program folder holds something its update did not put there"),
                what + QStringLiteral("; the program folder was left as it is."), false};
    };
    // When the private folder itself is of the wrong kind, nothing inside it is examined.
    QStringList wrong{Misplaced(m_root, Private, FileKind::Folder)};
    if (wrong.first().isEmpty()) {
        for (const char* file : {"lock", "download", "journal", "newest-list"})
            wrong.append(Misplaced(m_root, Inside(Private, QLatin1String(file)), FileKind::Regular));
        wrong.append(Misplaced(m_root, Staging, FileKind::Folder));
        wrong.append(Misplaced(m_root, Backup, FileKind::Folder));
    }
    wrong.removeAll(QString());
    if (!wrong.isEmpty())
        return refused(wrong.join(QStringLiteral("; ")));
    QLockFile lock(LockPath(m_dir));
    // tryLock(0) does not wait. The lock is released when `lock` goes out of scope at return.
    if (!lock.tryLock(0))
        return {}; // an update is running right now; it finishes its own work
    // A download cut short never touched the program's files; nor did a
    // staging without a journal, which the next update clears.
    m_root.remove(Inside(Private, QStringLiteral("download")));
    if (m_root.kindOf(JournalFile).kind() == FileKind::Missing)
        return {};
    Journal journal;
    QString error;
    if (!readJournal(journal, error))
        return {QStringLiteral("The record of an unfinished program update cannot be read"),
                error + QStringLiteral("; the program folder was left as it is."), false};
    const QString misplacedNames = misplaced(journal);
    if (!misplacedNames.isEmpty())
        return refused(misplacedNames);
    // "installed" means the new program is running, so cleanup is silent.
    if (journal.state == Installed) {
        promoteBackups(journal);
        clear(journal);
        return {};
    }
    // Only a "replacing" journal is finished. When finish fails, it leaves its error, and the code
    // below rolls back.
    if (journal.state == Replacing && finish(journal, error))
        return {QStringLiteral("An interrupted update to %1 was completed").arg(journal.version),
                QStringLiteral("The program was stopped while it replaced its files; the remaining files "
                               "have now been replaced."),
                true, true};
    // An empty error here means the state was "undoing", so the message says the undo was
    // interrupted.
    if (error.isEmpty())
        error = QStringLiteral("The program was stopped while it put its old files back");
    const QStringList notRestored = rollBack(journal);
    clear(journal);
    if (notRestored.isEmpty())
        return {QStringLiteral("An interrupted update to %1 was undone").arg(journal.version),
                error + QStringLiteral("; the program is as it was before the update."), true};
    return {QStringLiteral("An interrupted update to %1 could not be undone completely").arg(journal.version),
            error + NotRestoredText(notRestored), false};
}
