/*
 * Classifies a name in the file system by kind, with its permission bits or the error, without
 * reading its contents. On Unix it uses stat, lstat and a non-blocking open checked with fstat.
 * Where VXG_PORTABLE_FALLBACK is set, or off Unix, it asks std::filesystem by name and only then
 * opens with QFile. notRegularCause turns any kind into the words shown when a regular file was
 * expected.
 */
#include "db/FileKind.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#if defined(Q_OS_UNIX) && !defined(VXG_PORTABLE_FALLBACK)
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <filesystem>
#include <system_error>
#endif

FileKind::FileKind(Kind kind, unsigned mode, FileError error)
    : m_kind(kind), m_mode(mode), m_error(std::move(error)) {}

QString FileKind::notRegularCause() const {
    const char* kind = nullptr;
    // Every enumerator either returns at once or sets kind for the shared sentence below, so kind
    // holds a string whenever it reaches arg.
    switch (m_kind) {
    case Regular:
        return {};
    case Missing:
    case Unknown:
        return m_error.cause;
    case Folder:
        kind = "a folder";
        break;
    case Pipe:
        kind = "a pipe (FIFO)";
        break;
    case Device:
        kind = "a device";
        break;
    case Socket:
        kind = "a socket";
        break;
    case Link:
        return QStringLiteral("it is a symbolic link, which is not followed");
    case Other:
        kind = "something other than a file";
        break;
    }
    return QStringLiteral("it is %1, not a regular file").arg(QLatin1String(kind));
}

#if defined(Q_OS_UNIX) && !defined(VXG_PORTABLE_FALLBACK)

namespace {

FileKind failure(int code) {
    return {FileKind::Unknown, 0, FileError::OfNumber(code)};
}

FileKind::Kind kindOf(mode_t mode) {
    // A file type that matches none of these tests becomes Other.
    return S_ISREG(mode)                    ? FileKind::Regular
           : S_ISDIR(mode)                  ? FileKind::Folder
           : S_ISFIFO(mode)                 ? FileKind::Pipe
           : S_ISCHR(mode) || S_ISBLK(mode) ? FileKind::Device
           : S_ISSOCK(mode)                 ? FileKind::Socket
           : S_ISLNK(mode)                  ? FileKind::Link
                                            : FileKind::Other;
}

FileKind found(const struct stat& info) {
    // Keeps the low twelve bits: the permissions plus set-user-ID, set-group-ID and sticky. For
    // example, st_mode 0100644 gives 0644.
    return {kindOf(info.st_mode), unsigned(info.st_mode & 07777)};
}

// The failure in errno of a call on a name: nothing there is Missing.
FileKind nameFailure() {
    // Only ENOENT counts as Missing; any other errno, such as EACCES on a parent folder, leaves
    // the kind Unknown.
    return errno == ENOENT ? FileKind(FileKind::Missing, 0, FileError::OfNumber(ENOENT)) : failure(errno);
}

} // namespace

FileKind FileKind::Of(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? found(info) : nameFailure();
}

FileKind FileKind::OfName(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? found(info) : nameFailure();
}

FileKind FileKind::OfMode(unsigned mode) {
    struct stat info {};
    // Only st_mode is filled, so found sees just the mode bits the caller passed in.
    info.st_mode = mode_t(mode);
    return found(info);
}

FileKind FileKind::OpenIfRegular(QFile& file) {
    // Non-blocking, so opening a FIFO returns at once; the flag is dropped
    // again once the handle is known to be a regular file.
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nameFailure();
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    if (!known || !S_ISREG(info.st_mode)) {
        // errno is read here, before the close, which could overwrite it.
        const FileKind kind = known ? found(info) : failure(errno);
        ::close(fd);
        return kind;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // AutoCloseHandle hands the descriptor to QFile, which closes it on close; only when that
    // hand-over fails is it closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {Unknown, 0, {file.errorString(), 0}};
    }
    return found(info);
}

QString FileKind::LinkTarget(const QString& path) {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
    // A length equal to the buffer size may mean the target was cut off, so it is rejected like a
    // failure. readlink adds no terminating zero, which is why the length is passed on.
    if (n <= 0 || n >= ssize_t(sizeof buffer))
        return {};
    const QString link = QFile::decodeName(QByteArray(buffer, n));
    // A relative target such as ../b, read from dir/a, becomes dir/../b.
    return link.startsWith(u'/') ? link : QFileInfo(path).path() + u'/' + link;
}

bool FileKind::Writable(const QString& path, FileError* error) {
    // access checks against the real user and group IDs; with no file at `path` it fails with
    // ENOENT.
    if (::access(QFile::encodeName(path).constData(), W_OK) == 0)
        return true;
    if (error)
        *error = FileError::OfNumber(errno);
    return false;
}

#else

// The C++ library's file system calls tell every kind the system knows;
// without a non-blocking open the kind is asked by name just before the open.
namespace {

namespace fs = std::filesystem;

fs::path native(const QString& path) {
    return fs::path(path.toStdU16String());
}

FileKind::Kind kindOf(fs::file_type type) {
    switch (type) {
    case fs::file_type::regular:
        return FileKind::Regular;
    case fs::file_type::directory:
        return FileKind::Folder;
    case fs::file_type::fifo:
        return FileKind::Pipe;
    case fs::file_type::block:
    case fs::file_type::character:
        return FileKind::Device;
    case fs::file_type::socket:
        return FileKind::Socket;
    case fs::file_type::symlink:
        return FileKind::Link;
    case fs::file_type::not_found:
        return FileKind::Missing;
    case fs::file_type::none:
    case fs::file_type::unknown:
        return FileKind::Unknown;
    default:
        return FileKind::Other;
    }
}

FileKind found(const fs::file_status& status, const std::error_code& error) {
    // not_found is tested first, so a missing file counts as Missing whatever the error code
    // holds.
    if (status.type() == fs::file_type::not_found)
        return {FileKind::Missing, 0, FileError::OfNumber(ENOENT)};
    if (error)
        return {FileKind::Unknown, 0, FileError::Of(error)};
    return {kindOf(status.type()), unsigned(status.permissions()) & 07777};
}

} // namespace

FileKind FileKind::Of(const QString& path) {
    std::error_code error;
    const fs::file_status status = fs::status(native(path), error);
    return found(status, error);
}

FileKind FileKind::OfName(const QString& path) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(native(path), error);
    return found(status, error);
}

FileKind FileKind::OfMode(unsigned mode) {
    Q_UNUSED(mode);
    return {Other};
}

FileKind FileKind::OpenIfRegular(QFile& file) {
    // The kind is asked by name first, so a pipe or device is never opened here.
    const FileKind kind = Of(file.fileName());
    if (!kind.isRegular())
        return kind;
    if (!file.open(QIODevice::ReadOnly))
        return {Unknown, 0, {file.errorString(), 0}};
    return kind;
}

QString FileKind::LinkTarget(const QString& path) {
    std::error_code error;
    const fs::path name = native(path);
    const fs::path link = fs::read_symlink(name, error);
    if (error || link.empty())
        return {};
    return QString::fromStdU16String((link.is_absolute() ? link : name.parent_path() / link).u16string());
}

bool FileKind::Writable(const QString& path, FileError* error) {
    // QFileInfo gives no reason, so any refusal is reported as EACCES.
    if (QFileInfo(path).isWritable())
        return true;
    if (error)
        *error = FileError::OfNumber(EACCES);
    return false;
}

#endif
