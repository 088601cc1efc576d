/*
 * Unpacks a ZIP held in memory into UpdateEntry values with libzip. The whole archive is refused
 * at the first entry with an unsafe name, a link or special file type, a duplicate name ignoring
 * case, encryption, or a size over the limits. Install checks every entry's path for symbolic
 * links before it writes anything. It then creates folders, moves each existing file to FILE.OLD
 * and writes the new one. The moves and folders are recorded, so a failure restores them in
 * reverse order.
 */
#include "update/UpdateArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <memory>
#include <new>
#include <sys/stat.h>
#include <zip.h>

namespace {

using ZipPtr = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using ZipFilePtr = std::unique_ptr<zip_file_t, decltype(&zip_fclose)>;

// Takes the message text before zip_error_fini releases the error, so the error must not be used
// afterwards.
QString zipError(zip_error_t* error) {
    const QString text = QString::fromUtf8(zip_error_strerror(error));
    zip_error_fini(error);
    return text;
}

// The file type and mode bits a Unix zipper stores; 0 when the archive says nothing.
quint32 unixMode(zip_t* zip, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(zip, index, 0, &system, &attributes) != 0 ||
        system != ZIP_OPSYS_UNIX)
        return 0;
    // The high 16 bits hold the Unix st_mode. For example, 0100755 (a regular executable file) is
    // stored as 0x81ED0000.
    return attributes >> 16;
}

bool readEntry(zip_t* zip, zip_uint64_t index, qint64 size, QByteArray& data, QString& error) {
    try {
        data.resize(size);
    } catch (const std::bad_alloc&) {
        error = QStringLiteral("not enough memory");
        return false;
    }
    ZipFilePtr file(zip_fopen_index(zip, index, 0), zip_fclose);
    if (!file) {
        error = QString::fromUtf8(zip_strerror(zip));
        return false;
    }
    qint64 got = 0;
    while (got < size) {
        // zip_fread returns 0 at the end and -1 on error. Both stop the loop, and the size check
        // below tells them apart from a full read.
        const zip_int64_t n = zip_fread(file.get(), data.data() + got, zip_uint64_t(size - got));
        if (n <= 0)
            break;
        got += n;
    }
    // This also refuses an entry that holds more bytes than its recorded size, because then the
    // extra read returns 1.
    char extra = 0;
    // Reading past the end is where libzip checks the entry's CRC.
    if (got != size || zip_fread(file.get(), &extra, 1) != 0) {
        error = QStringLiteral("damaged data");
        return false;
    }
    return true;
}

QFileDevice::Permissions filePermissions(bool executable) {
    // Read and write for the owner and read for group and others, with execute for everyone when
    // the entry is executable: 0644 or 0755 in Unix terms.
    QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                 QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (executable)
        p |= QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    return p;
}

} // namespace

bool UpdateArchive::IsSafeEntryName(const QString& name) {
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')))
        return false;
    for (const QChar c : name) {
        // Backslashes and colons are folder and drive separators elsewhere.
        if (c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    for (const QString& part : name.split(QLatin1Char('/'))) {
        // Trailing dots and blanks vanish on some file systems, turning ".. " into "..".
        if (part.isEmpty() || part.endsWith(QLatin1Char('.')) || part.endsWith(QLatin1Char(' ')))
            return false;
    }
    return true;
}

bool UpdateArchive::Read(const QByteArray& bytes, QString& error) {
    // Entries from an earlier Read are dropped first.
    m_entries.clear();
    zip_error_t zerr;
    zip_error_init(&zerr);
    // With freep 0, libzip does not free the buffer, so `bytes` must outlive the archive, which is
    // discarded before Read returns.
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &zerr);
    if (!source) {
        error = QStringLiteral("the archive cannot be read: ") + zipError(&zerr);
        return false;
    }
    ZipPtr zip(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerr), zip_discard);
    if (!zip) {
        // On failure zip_open_from_source leaves the source to the caller, hence the explicit
        // free; on success the archive owns it.
        zip_source_free(source);
        error = QStringLiteral("the archive is not a readable ZIP file: ") + zipError(&zerr);
        return false;
    }
    zip_error_fini(&zerr);
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    if (count <= 0 || count > MaxEntries) {
        error = QStringLiteral("the archive holds %1 entries").arg(count);
        return false;
    }
    QSet<QString> seen;
    qint64 total = 0;
    for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
        UpdateEntry entry;
        const char* raw = zip_get_name(zip.get(), i, ZIP_FL_ENC_GUESS);
        entry.name = raw ? QString::fromUtf8(raw) : QString();
        const quint32 mode = unixMode(zip.get(), i);
        // A trailing slash or a Unix directory mode marks a folder. The slash is then cut, so
        // "lib/" becomes "lib" and can pass the name check.
        entry.folder = entry.name.endsWith(QLatin1Char('/')) || (mode & S_IFMT) == S_IFDIR;
        if (entry.name.endsWith(QLatin1Char('/')))
            entry.name.chop(1);
        // Any of the three execute bits makes the file executable. Without Unix attributes the
        // mode is 0, so nothing is.
        entry.executable = (mode & 0111) != 0;
        const QString quoted = QStringLiteral("\"%1\"").arg(raw ? QString::fromUtf8(raw) : QString());
        if (!IsSafeEntryName(entry.name)) {
            error = QStringLiteral("the entry %1 would be written outside the program folder").arg(quoted);
            return false;
        }
        if ((mode & S_IFMT) == S_IFLNK) {
            error = QStringLiteral("the entry %1 is a symbolic link").arg(quoted);
            return false;
        }
        // A mode with no type bits (no Unix attributes) is accepted; otherwise only regular files
        // and folders pass.
        if ((mode & S_IFMT) != 0 && (mode & S_IFMT) != S_IFREG && (mode & S_IFMT) != S_IFDIR) {
            error = QStringLiteral("the entry %1 is not a plain file").arg(quoted);
            return false;
        }
        // Names are compared lowercased, so "App.exe" and "app.exe" clash as they would on a
        // case-insensitive file system.
        if (seen.contains(entry.name.toLower())) {
            error = QStringLiteral("the entry %1 is in the archive twice").arg(quoted);
            return false;
        }
        seen.insert(entry.name.toLower());
        zip_stat_t stat;
        if (zip_stat_index(zip.get(), i, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
            error = QStringLiteral("the entry %1 cannot be read").arg(quoted);
            return false;
        }
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
            error = QStringLiteral("the entry %1 is encrypted").arg(quoted);
            return false;
        }
        if (!entry.folder) {
            // Comparing against the room left keeps `total` from overflowing. Example: with 10
            // bytes left under MaxTotalSize, an entry of 20 bytes is refused before it is read.
            if (stat.size > zip_uint64_t(MaxTotalSize - total)) {
                error = QStringLiteral("the archive unpacks to more than %1 bytes").arg(MaxTotalSize);
                return false;
            }
            total += qint64(stat.size);
            QString why;
            if (!readEntry(zip.get(), i, qint64(stat.size), entry.data, why)) {
                error = QStringLiteral("the entry %1 cannot be read: %2").arg(quoted, why);
                return false;
            }
        }
        m_entries.append(std::move(entry));
    }
    return true;
}

bool UpdateArchive::leavesFolder(const QString& dir, const QString& name) {
    // A symbolic link already in the program folder could lead a write elsewhere.
    QString path = dir;
    for (const QString& part : name.split(QLatin1Char('/'))) {
        path += QLatin1Char('/') + part;
        if (QFileInfo(path).isSymLink())
            return true;
    }
    // The NAME.OLD that installFile removes and renames onto is checked too.
    return QFileInfo(path + QStringLiteral(".OLD")).isSymLink();
}

bool UpdateArchive::makeFolders(const QString& dir, const QString& relative, QStringList& created,
                                QString& error) {
    QString path = dir;
    // Empty parts are skipped. Only folders this call makes are appended to `created`, in creation
    // order, so restore can remove them deepest-first.
    for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + part;
        const QFileInfo info(path);
        if (info.isDir())
            continue;
        if (info.exists()) {
            error = QStringLiteral("a file is in the way of the folder %1").arg(path);
            return false;
        }
        if (!QDir().mkdir(path)) {
            error = QStringLiteral("the folder %1 cannot be created").arg(path);
            return false;
        }
        created.append(path);
    }
    return true;
}

bool UpdateArchive::installFile(const QString& dir, const UpdateEntry& entry, QList<Replaced>& done,
                                QStringList& createdFolders, QString& error) {
    const qsizetype slash = entry.name.lastIndexOf(QLatin1Char('/'));
    if (slash > 0 && !makeFolders(dir, entry.name.left(slash), createdFolders, error))
        return false;
    const QString target = dir + QLatin1Char('/') + entry.name;
    const QString old = target + QStringLiteral(".OLD");
    // A NAME.OLD left by an earlier update is removed so that this update's old file can take its
    // place.
    if (QFileInfo::exists(old) && !QFile::remove(old)) {
        error = QStringLiteral("%1 cannot be removed").arg(old);
        return false;
    }
    Replaced replaced{target, false};
    QFileDevice::Permissions permissions = filePermissions(entry.executable);
    const QFileInfo info(target);
    if (info.isDir()) {
        error = QStringLiteral("a folder of that name is in the way");
        return false;
    }
    if (info.exists()) {
        // A replaced file keeps its own permissions; a new one gets those from filePermissions.
        permissions = QFile::permissions(target);
        if (!QFile::rename(target, old)) {
            error = QStringLiteral("%1 cannot be moved aside").arg(target);
            return false;
        }
        replaced.hadOld = true;
    }
    // The file is recorded before it is written, so a failed write still gets its .OLD file
    // renamed back.
    done.append(replaced);
    QSaveFile file(target);
    // QSaveFile replaces `target` only on commit, so a failed write leaves no partial file there.
    if (!file.open(QIODevice::WriteOnly) || file.write(entry.data) != entry.data.size() || !file.commit()) {
        error = file.errorString();
        return false;
    }
    QFile::setPermissions(target, permissions);
    return true;
}

void UpdateArchive::restore(const QList<Replaced>& done, const QStringList& createdFolders) {
    // Each written file is removed and, where one was moved aside, NAME.OLD is renamed back.
    // Created folders then go deepest-first; rmdir removes only empty ones.
    for (auto it = done.crbegin(); it != done.crend(); ++it) {
        QFile::remove(it->path);
        if (it->hadOld)
            QFile::rename(it->path + QStringLiteral(".OLD"), it->path);
    }
    for (auto it = createdFolders.crbegin(); it != createdFolders.crend(); ++it)
        QDir().rmdir(*it);
}

bool UpdateArchive::Install(const QString& dir, QString& failedEntry, QString& error) const {
    // Every path is checked before the first write, so a symbolic link anywhere refuses the update
    // with the folder untouched.
    for (const UpdateEntry& entry : m_entries) {
        if (leavesFolder(dir, entry.name)) {
            failedEntry = entry.name;
            error = QStringLiteral("the program folder holds a symbolic link on the way to it");
            return false;
        }
    }
    QList<Replaced> done;
    QStringList createdFolders;
    for (const UpdateEntry& entry : m_entries) {
        const bool ok = entry.folder ? makeFolders(dir, entry.name, createdFolders, error)
                                     : installFile(dir, entry, done, createdFolders, error);
        if (!ok) {
            restore(done, createdFolders);
            failedEntry = entry.name;
            return false;
        }
    }
    return true;
}
