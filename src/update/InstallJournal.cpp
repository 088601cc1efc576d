/*
 * Replaces program files from a staging folder under a journal, so that an interrupted update can
 * be finished or undone on the next start. Install first walks each entry's path in the program
 * folder. It records the folders to create and the files to replace, noting whether each file
 * existed. It then writes the journal in the replacing state before anything is changed. Each
 * replaced file gets a backup before the staged file is renamed over it. Repair runs under the
 * lock file: it completes or rolls back a replacing journal, and for an installed one it turns
 * backups into FILE.OLD and clears the private folder.
 */
#include "update/InstallJournal.h"

#include "db/DiskSync.h"
#include "db/FileHandle.h"
#include "update/InstallFolder.h"
#include "update/UpdateArchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace {
const QByteArray Magic = "vxg-update-journal 1";
const QString Replacing = QStringLiteral("replacing");
const QString Installed = QStringLiteral("installed");
// Journal files larger than 4 MiB (4 << 20 bytes) are refused unread.
constexpr qint64 MaxJournalBytes = 4 << 20;

// Makes the name just given to `path` durable.
bool syncParent(const QString& path, FileError* error = nullptr) {
    return DiskSync::Path(QFileInfo(path).absolutePath(), error);
}

// A second name for `from` at `to`: a hard link, or a flushed copy where the
// file system has none.
bool keepCopy(const QString& from, const QString& to) {
    // An older backup at `to` is removed first, so a call repeated after an interruption starts
    // again from the current target.
    QFile::remove(to);
    if (!QDir().mkpath(QFileInfo(to).path()))
        return false;
    if (!FileHandle::Link(from, to)) {
        if (!QFile::copy(from, to))
            return false;
        QFile copy(to);
        // Only the copy path needs this flush; it reopens the copied file read-write to hand it to
        // DiskSync::File.
        if (!copy.open(QIODevice::ReadWrite) || !DiskSync::File(copy))
            return false;
    }
    return syncParent(to);
}

// Makes the names of every folder under `root` (and its own) durable.
void syncTree(const QString& root) {
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        DiskSync::Path(it.next());
    DiskSync::Path(root);
}

// Writes PATH.new, flushes it, renames it over `path`, then flushes the parent folder, so the
// journal holds either the old text or the new one. A failed write removes the temporary file.
bool writeDurably(const QString& path, const QByteArray& data, QString& error) {
    const QString temporary = path + QStringLiteral(".new");
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size() ||
        !DiskSync::File(file)) {
        error = QStringLiteral("the update journal cannot be written: ") + file.errorString();
        file.remove();
        return false;
    }
    file.close();
    FileError failure;
    if (!FileHandle::Rename(temporary, path, &failure) || !syncParent(path, &failure)) {
        error = QStringLiteral("the update journal cannot be written: ") + failure.cause;
        return false;
    }
    return true;
}
} // namespace

InstallJournal::InstallJournal(QString dir) : m_dir(std::move(dir)) {}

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
    QDir staging(StagingDir());
    // Anything left in staging from an earlier attempt is wiped before the folder is made again.
    if ((staging.exists() && !staging.removeRecursively()) || !QDir().mkpath(StagingDir())) {
        error = QStringLiteral("the staging folder %1 cannot be made").arg(QDir::toNativeSeparators(StagingDir()));
        return false;
    }
    return true;
}

void InstallJournal::DiscardStaging() const {
    QDir(StagingDir()).removeRecursively();
}

bool InstallJournal::writeJournal(const Journal& journal, QString& error) const {
    // Each record is one line: the magic line, "state", "version", one "folder NAME" per folder,
    // and one "file 0 NAME" or "file 1 NAME" per file, where 1 means the file existed before the
    // update.
    QByteArray text = Magic + '\n';
    text += "state " + journal.state.toUtf8() + '\n';
    text += "version " + journal.version.toUtf8() + '\n';
    for (const QString& folder : journal.folders)
        text += "folder " + folder.toUtf8() + '\n';
    for (const Item& item : journal.files)
        text += QByteArray("file ") + (item.existed ? "1 " : "0 ") + item.name.toUtf8() + '\n';
    return writeDurably(path(QStringLiteral("journal")), text, error);
}

bool InstallJournal::readJournal(Journal& journal, QString& error) const {
    QFile file(path(QStringLiteral("journal")));
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxJournalBytes) {
        error = file.isOpen() ? QStringLiteral("the update journal is too large") : file.errorString();
        return false;
    }
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.isEmpty() || lines.first() != Magic) {
        error = QStringLiteral("the update journal is not one this program wrote");
        return false;
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        // `rest` is the text after the first space. For "file 1 bin/app" it is "1 bin/app", so the
        // name is rest.mid(2) and line[5] is the digit.
        const QString rest = QString::fromUtf8(line.mid(line.indexOf(' ') + 1));
        // A folder or file line whose name fails IsSafeRelativeName falls through to the last
        // branch and makes the whole journal unreadable. Only empty lines, such as the one after
        // the final newline, are skipped.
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
    // A journal with no state line, or an unknown word, is refused here.
    if (journal.state != Replacing && journal.state != Installed) {
        error = QStringLiteral("the update journal holds no known state");
        return false;
    }
    return true;
}

// Moves one staged file into the program folder. It may be called again after an interruption at
// any step.
bool InstallJournal::replaceOne(const Item& item, QString& error) const {
    const QString staged = path(QStringLiteral("staging"), item.name);
    const QString target = m_dir + QLatin1Char('/') + item.name;
    if (!QFileInfo::exists(staged)) {
        // Moved in before the interruption: a replaced file's backup was made first.
        if (item.existed ? QFileInfo::exists(path(QStringLiteral("backup"), item.name)) : QFileInfo::exists(target))
            return true;
        error = QStringLiteral("the new copy of %1 is missing").arg(item.name);
        return false;
    }
    // The backup comes before the rename. While the staged copy still exists, the old file is
    // untouched; once the staged copy is gone, a backup shows that the step finished.
    if (item.existed && !keepCopy(target, path(QStringLiteral("backup"), item.name))) {
        error = QStringLiteral("no backup of %1 could be made").arg(QDir::toNativeSeparators(target));
        return false;
    }
    FileError failure;
    if (!FileHandle::Rename(staged, target, &failure)) {
        error = QStringLiteral("%1 cannot be replaced: %2").arg(QDir::toNativeSeparators(target), failure.cause);
        return false;
    }
    // A failed flush of the folder is not reported, because the file is already in place.
    syncParent(target);
    return true;
}

// Completes a replacing journal. mkpath accepts folders made before the interruption, and
// replaceOne skips files that were already moved in.
bool InstallJournal::finish(const Journal& journal, QString& error) const {
    for (const QString& folder : journal.folders) {
        if (!QDir().mkpath(m_dir + QLatin1Char('/') + folder)) {
            error = QStringLiteral("the folder %1 cannot be created").arg(folder);
            return false;
        }
    }
    for (const Item& item : journal.files)
        if (!replaceOne(item, error))
            return false;
    Journal done = journal;
    done.state = Installed;
    if (!writeJournal(done, error))
        return false;
    // Staging is dropped only after the installed state is durable. The backups stay for
    // promoteBackups.
    DiscardStaging();
    return true;
}

// Undoes the files in reverse order. A file still in staging is skipped, an existing file gets its
// backup renamed back, and a new file is deleted. Names that cannot be restored are prepended, so
// the list keeps journal order.
QStringList InstallJournal::rollBack(const Journal& journal) const {
    QStringList notRestored;
    for (auto it = journal.files.crbegin(); it != journal.files.crend(); ++it) {
        const QString target = m_dir + QLatin1Char('/') + it->name;
        if (QFileInfo::exists(path(QStringLiteral("staging"), it->name)))
            continue; // never moved in: the old file (or none) is still there
        const QString backup = path(QStringLiteral("backup"), it->name);
        const bool ok = it->existed ? QFileInfo::exists(backup) && FileHandle::Rename(backup, target)
                                    : (!QFileInfo::exists(target) || QFile::remove(target));
        if (!ok)
            notRestored.prepend(it->name);
    }
    // Folders were recorded parent-first, so reverse order removes the deepest first. rmdir leaves
    // any folder that still holds files or was never made.
    for (auto it = journal.folders.crbegin(); it != journal.folders.crend(); ++it)
        QDir().rmdir(m_dir + QLatin1Char('/') + *it);
    DiskSync::Path(m_dir);
    return notRestored;
}

// Keeps each replaced file's old version beside the new one as NAME.OLD. A failed rename leaves
// the backup, which clear then removes.
void InstallJournal::promoteBackups(const Journal& journal) const {
    for (const Item& item : journal.files) {
        const QString backup = path(QStringLiteral("backup"), item.name);
        if (item.existed && QFileInfo::exists(backup))
            FileHandle::Rename(backup, m_dir + QLatin1Char('/') + item.name + QStringLiteral(".OLD"));
    }
    DiskSync::Path(m_dir);
}

// Removes the journal, staging and backups, then flushes the private folder itself, which is the
// path with no sub and no name.
void InstallJournal::clear() const {
    QFile::remove(path(QStringLiteral("journal")));
    DiscardStaging();
    QDir(path(QStringLiteral("backup"))).removeRecursively();
    DiskSync::Path(path(QString()));
}

InstallJournal::Result InstallJournal::Install(const QList<UpdateEntry>& entries, const QString& version,
                                               const std::function<InstallFault(int)>& faultHook,
                                               Report& report) const {
    report = {};
    Journal journal{Replacing, version, {}, {}};
    QString error;
    QString failedEntry;
    // Used only before the program folder has changed: it drops staging and reports the folder as
    // unchanged.
    const auto refuse = [&] {
        DiscardStaging();
        report = {QStringLiteral("Error creating file : ") + failedEntry,
                  error + QStringLiteral("; the program folder is as it was."), false};
        return Result::Failed;
    };
    for (const UpdateEntry& entry : entries) {
        failedEntry = entry.name;
        const QStringList parts = entry.name.split(QLatin1Char('/'));
        QString relative;
        // Walks each prefix of the name. Example: for "lib/x/a.so" with lib present and x missing,
        // "lib" passes, "lib/x" goes into folders, and "lib/x/a.so" goes into files with existed
        // false. Each folder is added once, and always before its subfolders.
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
    // Backups from an earlier run are removed before the journal starts to refer to this run's
    // files.
    QDir(path(QStringLiteral("backup"))).removeRecursively();
    syncTree(StagingDir()); // the staged files were flushed as they were written; now their names
    // The journal is durable before the first change to the program folder, so a crash from here
    // on leaves a record for repair to read.
    if (!writeJournal(journal, error))
        return refuse();
    for (const QString& folder : journal.folders) {
        // mkdir is enough because parents come first in the list. A failure sets failedEntry,
        // which also skips the file loop.
        if (!QDir().mkdir(m_dir + QLatin1Char('/') + folder)) {
            failedEntry = folder;
            error = QStringLiteral("the folder cannot be created");
            break;
        }
    }
    for (int done = 0; failedEntry.isEmpty() && done < journal.files.size(); ++done) {
        const Item& item = journal.files[done];
        // When a hook is given, it is asked before each file, by index. Crash returns at once and
        // leaves the journal and staging for repair; Fail makes that file count as failed.
        const InstallFault fault = faultHook ? faultHook(done) : InstallFault::None;
        if (fault == InstallFault::Crash)
            return Result::Interrupted;
        if (fault == InstallFault::Fail)
            error = QStringLiteral("the replacement was made to fail");
        if (fault == InstallFault::Fail || !replaceOne(item, error))
            failedEntry = item.name;
    }
    if (failedEntry.isEmpty()) {
        journal.state = Installed;
        writeJournal(journal, error); // if not, the next start sees every file moved in and says so
        DiscardStaging();
        return Result::Installed;
    }
    // Only when every file is back is everything cleared. Otherwise the journal and staging are
    // removed but the backup folder stays.
    const QStringList notRestored = rollBack(journal);
    report.text = QStringLiteral("Error creating file : ") + failedEntry;
    report.ok = false;
    if (notRestored.isEmpty()) {
        clear();
        report.detail = error + QStringLiteral("; the program folder is as it was.");
    } else {
        QFile::remove(path(QStringLiteral("journal")));
        DiscardStaging();
        report.detail = error + QStringLiteral("; the update was undone except for %1, which could not be put "
                                               "back and %2 of the new version. The other files are as they were.")
                                    .arg(notRestored.join(QStringLiteral(", ")),
                                         notRestored.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"));
    }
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
    // No private folder means there is no update state to look at, so the report is empty.
    if (!QFileInfo(path(QString())).isDir())
        return {};
    // tryLock(0) does not wait. QLockFile releases the lock when it goes out of scope at return.
    QLockFile lock(LockPath(m_dir));
    if (!lock.tryLock(0))
        return {}; // an update is running right now; it finishes its own work
    // A download cut short never touched the program's files.
    QFile::remove(DownloadPath(m_dir));
    if (!QFileInfo::exists(path(QStringLiteral("journal")))) {
        // Nor did a staging without a journal.
        if (QFileInfo::exists(StagingDir()))
            DiscardStaging();
        return {};
    }
    Journal journal;
    QString error;
    // An unreadable journal is reported and left in place, and no program file is touched.
    if (!readJournal(journal, error))
        return {QStringLiteral("The record of an unfinished program update cannot be read"),
                error + QStringLiteral("; the program folder was left as it is."), false};
    // An installed journal needs no report: backups become .OLD files and the private state is
    // cleared.
    if (journal.state == Installed) {
        promoteBackups(journal);
        clear();
        return {};
    }
    // A replacing journal is first finished forward; it is rolled back only when that fails.
    if (finish(journal, error))
        return {QStringLiteral("An interrupted update to %1 was completed").arg(journal.version),
                QStringLiteral("The program was stopped while it replaced its files; the remaining files "
                               "have now been replaced."),
                true, true};
    const QStringList notRestored = rollBack(journal);
    if (notRestored.isEmpty()) {
        clear();
        return {QStringLiteral("An interrupted update to %1 was undone").arg(journal.version),
                error + QStringLiteral("; the program is as it was before the update."), true};
    }
    // When some files cannot be put back, the journal is removed anyway so later starts do not
    // retry, and the backup folder is kept.
    QFile::remove(path(QStringLiteral("journal")));
    DiscardStaging();
    return {QStringLiteral("An interrupted update to %1 could not be undone completely").arg(journal.version),
            QStringLiteral("%1: %2 could not be put back and %3 of the new version; the other files are as "
                           "they were.")
                .arg(error, notRestored.join(QStringLiteral(", ")),
                     notRestored.size() == 1 ? QStringLiteral("is") : QStringLiteral("are")),
            false};
}
