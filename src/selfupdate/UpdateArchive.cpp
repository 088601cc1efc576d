/*
 * Opens an update ZIP with libzip and checks every entry before anything is written: the name must
 * be safe and not reserved, the entry must not be a link or special file, it must be readable and
 * unencrypted, and the running size must stay within MaxTotalSize. Names that differ only in case
 * are refused. Open keeps the accepted entries in archive order; Stage then writes each into the
 * staging folder. Each file is streamed in chunks, checked against its stated size and flushed.
 * Its permissions come from the file it will replace, or else from its executable bit.
 */
#include "selfupdate/UpdateArchive.h"

#include "db/DiskSync.h"
#include "selfupdate/InstallFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <zip.h>

namespace {

using ZipFilePtr = std::unique_ptr<zip_file_t, decltype(&zip_fclose)>;
// 256 << 10 is 262,144 bytes read per zip_fread call.
constexpr qint64 ChunkBytes = 256 << 10;

// The file type and mode bits a Unix zipper stores; 0 when the archive says nothing.
quint32 unixMode(zip_t* zip, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(zip, index, 0, &system, &attributes) != 0 ||
        system != ZIP_OPSYS_UNIX)
        return 0;
    // Unix zippers keep st_mode in the high 16 bits: attributes of 0100755 << 16 give 0100755.
    return attributes >> 16;
}

// The Unix file types in those mode bits: values of the ZIP format, the same
// whatever system reads the archive.
constexpr quint32 TypeMask = 0170000;
constexpr quint32 TypeFolder = 0040000;
constexpr quint32 TypeFile = 0100000;
constexpr quint32 TypeLink = 0120000;

QFileDevice::Permissions filePermissions(bool executable) {
    // Without execute bits this is owner read/write plus read for group and others (0644);
    // executable adds execute for everyone (0755).
    QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                 QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (executable)
        p |= QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    return p;
}

} // namespace

void UpdateArchive::ZipCloser::operator()(zip* z) const {
    // zip_discard closes the archive without writing anything back.
    zip_discard(z);
}

UpdateArchive::UpdateArchive() = default;
UpdateArchive::~UpdateArchive() = default;

bool UpdateArchive::IsSafeEntryName(const QString& name) {
    return InstallFolder::IsSafeRelativeName(name);
}

bool UpdateArchive::IsReservedName(const QString& name) {
    // ".OLD" names, in any case, would clash with the backups promoted at start.
    return name.endsWith(QStringLiteral(".OLD"), Qt::CaseInsensitive) || InstallFolder::IsPrivateName(name);
}

bool UpdateArchive::checkEntry(quint64 index, UpdateEntry& entry, qint64& total, QString& error) const {
    const char* raw = zip_get_name(m_zip.get(), index, ZIP_FL_ENC_GUESS);
    entry.index = index;
    entry.name = raw ? QString::fromUtf8(raw) : QString();
    const quint32 mode = unixMode(m_zip.get(), index);
    // An entry is a folder when its name ends in '/' or its mode says folder. The slash is chopped
    // before the name check, so "lib/" is checked as "lib".
    entry.folder = entry.name.endsWith(QLatin1Char('/')) || (mode & TypeMask) == TypeFolder;
    if (entry.name.endsWith(QLatin1Char('/')))
        entry.name.chop(1);
    // Any of the owner, group or other execute bits counts.
    entry.executable = (mode & 0111) != 0;
    // Messages quote the name as stored, trailing slash included.
    const QString quoted = QStringLiteral("\"%1\"").arg(raw ? QString::fromUtf8(raw) : QString());
    if (!IsSafeEntryName(entry.name)) {
        error = QStringLiteral("the entry %1 would be written outside the program folder").arg(quoted);
        return false;
    }
    if (IsReservedName(entry.name)) {
        error = QStringLiteral("the entry %1 has a name kept for backups and the updater's own files")
                    .arg(quoted);
        return false;
    }
    if ((mode & TypeMask) == TypeLink) {
        error = QStringLiteral("the entry %1 is a symbolic link").arg(quoted);
        return false;
    }
    // A mode of 0 (no Unix information) is accepted as a plain entry.
    if ((mode & TypeMask) != 0 && (mode & TypeMask) != TypeFile && (mode & TypeMask) != TypeFolder) {
        error = QStringLiteral("the entry %1 is not a plain file").arg(quoted);
        return false;
    }
    zip_stat_t stat;
    if (zip_stat_index(m_zip.get(), index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        error = QStringLiteral("the entry %1 cannot be read").arg(quoted);
        return false;
    }
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
        error = QStringLiteral("the entry %1 is encrypted").arg(quoted);
        return false;
    }
    if (!entry.folder) {
        // Comparing against the remaining allowance, not total + size, keeps the sum from
        // overflowing.
        if (stat.size > zip_uint64_t(MaxTotalSize - total)) {
            error = QStringLiteral("the archive unpacks to more than %1 bytes").arg(MaxTotalSize);
            return false;
        }
        entry.size = qint64(stat.size);
        total += entry.size;
    }
    return true;
}

bool UpdateArchive::Open(const QString& path, QString& error) {
    m_entries.clear();
    int code = 0;
    // ZIP_CHECKCONS asks libzip for extra consistency checks of the archive structure.
    m_zip.reset(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!m_zip) {
        zip_error_t zerr;
        zip_error_init_with_code(&zerr, code);
        error = QStringLiteral("the archive is not a readable ZIP file: ") +
                QString::fromUtf8(zip_error_strerror(&zerr));
        zip_error_fini(&zerr);
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(m_zip.get(), 0);
    // A count of -1 (an error) or 0 (an empty archive) is refused along with counts above
    // MaxEntries.
    if (count <= 0 || count > MaxEntries) {
        error = QStringLiteral("the archive holds %1 entries").arg(count);
        return false;
    }
    QSet<QString> seen;
    qint64 total = 0;
    for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
        UpdateEntry entry;
        if (!checkEntry(i, entry, total, error))
            return false;
        // Lower-case comparison catches names like "Lib/a" and "lib/A", which would land on one
        // file on a case-insensitive file system.
        if (seen.contains(entry.name.toLower())) {
            error = QStringLiteral("the entry \"%1\" is in the archive twice").arg(entry.name);
            return false;
        }
        seen.insert(entry.name.toLower());
        m_entries.append(entry);
    }
    return true;
}

bool UpdateArchive::stageFile(const UpdateEntry& entry, const QString& path, QString& error) const {
    ZipFilePtr source(zip_fopen_index(m_zip.get(), entry.index, 0), zip_fclose);
    if (!source) {
        error = QString::fromUtf8(zip_strerror(m_zip.get()));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = file.errorString();
        return false;
    }
    // One uninitialized buffer is reused for every read.
    QByteArray chunk(ChunkBytes, Qt::Uninitialized);
    qint64 got = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(source.get(), chunk.data(), zip_uint64_t(chunk.size()));
        if (n < 0) {
            // Reading to the end is where libzip checks the entry's CRC.
            error = QStringLiteral("damaged data");
            return false;
        }
        if (n == 0)
            break;
        got += n;
        // Data beyond the stated size stops the copy at once instead of being written.
        if (got > entry.size || file.write(chunk.constData(), n) != n) {
            error = got > entry.size ? QStringLiteral("damaged data") : file.errorString();
            return false;
        }
    }
    // Both a short entry and a failed flush to disk reject the file.
    if (got != entry.size || !DiskSync::File(file)) {
        error = got != entry.size ? QStringLiteral("damaged data") : file.errorString();
        return false;
    }
    return true;
}

bool UpdateArchive::Stage(const QString& staging, const QString& installDir, QString& failedEntry,
                          QString& error) const {
    for (const UpdateEntry& entry : m_entries) {
        failedEntry = entry.name;
        const QString path = staging + QLatin1Char('/') + entry.name;
        // A folder entry makes its own path; a file entry makes its parent.
        const QString folder = entry.folder ? path : QFileInfo(path).path();
        if (!QDir().mkpath(folder)) {
            error = QStringLiteral("the folder %1 cannot be created").arg(QDir::toNativeSeparators(folder));
            return false;
        }
        if (entry.folder)
            continue;
        if (!stageFile(entry, path, error))
            return false;
        const QString target = installDir + QLatin1Char('/') + entry.name;
        // An existing regular target lends its permissions, so a replaced file keeps its mode.
        QFile::setPermissions(path, QFileInfo(target).isFile() ? QFile::permissions(target)
                                                               : filePermissions(entry.executable));
    }
    // On failure, failedEntry keeps the name of the entry that failed; on success it is cleared.
    failedEntry.clear();
    return true;
}
