/*
 * Carries out FolderHandle's operations in two builds. On Unix each name is walked part by part
 * from the held descriptor with openat and O_NOFOLLOW, so every later call (fstatat, renameat,
 * linkat, unlinkat) acts on a folder descriptor rather than on a joined path. Elsewhere each part
 * is checked by name with FileKind, and std::filesystem is then called on the joined path. Both
 * builds first split the name with Parts and report every failure through Fail, which puts the
 * full path before the cause. Writes go to a ".new" name beside the target, which is flushed and
 * then renamed over it.
 */
#include "db/FolderHandle.h"
#include "db/DiskSync.h"
#include "db/SizedAllocation.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <new>
#include <utility>

#if defined(Q_OS_UNIX) && !defined(VXG_PORTABLE_FALLBACK)
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <filesystem>
#include <system_error>
#endif

namespace {

// The parts of a relative name; none when a part is empty, "." or "..".
QStringList Parts(const QString& name) {
    // Backslashes become slashes so both separators split alike; e.g. "a\\b/c" gives a, b and c.
    QString slashed = name;
    slashed.replace(u'\\', u'/');
    const QStringList parts = slashed.split(u'/');
    // One bad part rejects the whole name: "a//b" has an empty part and "a/../b" a "..", so both
    // return an empty list, which callers turn into the EINVAL "not a name" failure; an empty name
    // splits into one empty part and is rejected too.
    for (const QString& part : parts)
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return {};
    return parts;
}

// Fills the error as "where: why" with the code only when the caller passed one, and always
// returns false, so a failing check can be returned directly.
bool Fail(FileError* error, const QString& where, const QString& why, int code) {
    if (error)
        *error = {where + QStringLiteral(": ") + why, code};
    return false;
}

// Same as Fail, with the cause text taken from the system error number.
bool FailNumber(FileError* error, const QString& where, int code) {
    return Fail(error, where, FileError::OfNumber(code).cause, code);
}

// The cause given for a symbolic link met on the way, shared by every place that refuses to follow
// one.
const QString NotFollowed = FileKind(FileKind::Link).notRegularCause();
const QString NotFolder = QStringLiteral("it is not a folder");
const QString NoName = QStringLiteral("not a name inside the folder");
// Depth is counted from the folder given to removeTree, which is depth 0.
constexpr int MaxDepth = 64; // of a tree removed: deeper ones are no update's

} // namespace

FolderHandle::FolderHandle() = default;

FolderHandle::FolderHandle(int descriptor, QString path) : m_fd(descriptor), m_path(std::move(path)) {}

// The moved-from handle is left with -1, so its destructor closes nothing and the descriptor is
// closed once.
FolderHandle::FolderHandle(FolderHandle&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path)) {}

// Moving into a temporary and swapping leaves this handle's old descriptor in the temporary, which
// closes it on return; a self-move ends with the descriptor back in place because the temporary
// took it first.
FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept {
    FolderHandle taken(std::move(other));
    std::swap(m_fd, taken.m_fd);
    std::swap(m_path, taken.m_path);
    return *this;
}

#if defined(Q_OS_UNIX) && !defined(VXG_PORTABLE_FALLBACK)

namespace {

// A descriptor closed when it goes out of scope.
class Descriptor {
  public:
    // Owns one descriptor; -1 means none.
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(Descriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    // Swapping hands the old descriptor to the moved-from object, which closes it when destroyed;
    // in Locate the temporary being assigned from closes the previous folder at once.
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    int get() const { return m_fd; }

  private:
    int m_fd;
};

// The folder the last part of a name is in, and that part.
struct Place {
    Descriptor owned; // that folder, when it is not the handle's own
    // The folder to act in: the root descriptor, or owned's after a walk through subfolders; it is
    // never closed through this field.
    int folder = -1;
    QByteArray leaf;
    QString path; // the whole name, for messages
};

// Looks at the entry itself, not its target, so a link to a folder still counts as a link.
bool IsLink(int folder, const QByteArray& name) {
    struct stat info {};
    return ::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
}

// Why `part` of `folder` (shown as `where`) did not open as a folder.
bool NotEntered(FileError* error, int folder, const QByteArray& part, const QString& where, int code) {
    // The entry is examined again so that a link gets the not-followed cause with ELOOP, whatever
    // code openat gave.
    if (IsLink(folder, part))
        return Fail(error, where, NotFollowed, ELOOP);
    // ENOTDIR means a file or other non-folder stands where a folder was expected.
    return code == ENOTDIR ? Fail(error, where, NotFolder, ENOTDIR) : FailNumber(error, where, code);
}

// O_NOFOLLOW refuses a link as the part itself and O_DIRECTORY anything but a folder; O_CLOEXEC
// keeps the descriptor out of programs started later.
int OpenFolder(int folder, const QByteArray& part) {
    return ::openat(folder, part.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Opens every part but the last, each relative to the previous folder, so no link is followed on
// the way; e.g. "a/b/c" opens a in root, then b in a, and leaves folder at b with leaf "c". The
// last part is neither opened nor checked here, so each caller decides how to treat it.
bool Locate(int root, const QString& rootPath, const QString& name, Place& place, FileError* error) {
    const QStringList parts = Parts(name);
    if (parts.isEmpty())
        return Fail(error, rootPath + u'/' + name, NoName, EINVAL);
    // With a single part the leaf lies directly in root and owned stays empty.
    place.folder = root;
    QString where = rootPath;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        where += u'/' + parts[i];
        const QByteArray part = QFile::encodeName(parts[i]);
        const int fd = OpenFolder(place.folder, part);
        if (fd < 0)
            return NotEntered(error, place.folder, part, where, errno);
        // Only the deepest folder stays open; the one it was opened from is closed when the
        // temporary receiving it is destroyed.
        place.owned = Descriptor(fd);
        place.folder = fd;
    }
    place.leaf = QFile::encodeName(parts.last());
    place.path = where + u'/' + parts.last();
    return true;
}

// Loops until every byte is written, retrying on EINTR and going on after partial writes; each
// call asks for at most 1 GiB (1 << 30 bytes), so a 3 GiB buffer takes at least three calls.
bool WriteAll(int fd, const char* data, qint64 n) {
    while (n > 0) {
        const ssize_t done = ::write(fd, data, size_t(qMin<qint64>(n, qint64(1) << 30)));
        if (done < 0 && errno == EINTR)
            continue;
        // A write of zero bytes would otherwise loop forever; it is reported as ENOSPC so callers
        // reading errno have a code.
        if (done <= 0) {
            if (done == 0)
                errno = ENOSPC;
            return false;
        }
        data += done;
        n -= done;
    }
    return true;
}

// Opens the regular file `leaf` for reading: a link is not followed, a pipe
// or device is recognised before it is opened and again on the handle.
Descriptor OpenRegular(const Place& place, struct stat& info, FileError* error) {
    // The entry is examined without following it, and openat is attempted only when that shows a
    // regular file.
    if (::fstatat(place.folder, place.leaf.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        FailNumber(error, place.path, errno);
        return Descriptor();
    }
    // For anything but a regular entry no open is attempted and fd stays -1.
    Descriptor fd(S_ISREG(info.st_mode) ? ::openat(place.folder, place.leaf.constData(),
                                                   O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)
                                        : -1);
    // fstat on the open descriptor refills info, so an entry swapped between fstatat and openat is
    // caught by the check below, and callers get the size of the file actually open.
    if (S_ISREG(info.st_mode) && (fd.get() < 0 || ::fstat(fd.get(), &info) != 0)) {
        FailNumber(error, place.path, errno);
        return Descriptor();
    }
    // Reached for a non-regular entry from either stat; the cause comes from FileKind for that
    // mode.
    if (!S_ISREG(info.st_mode)) {
        Fail(error, place.path, FileKind::OfMode(info.st_mode).notRegularCause(), EINVAL);
        return Descriptor();
    }
    return fd;
}

// Copies in 64 KiB chunks until read returns 0; returns false on a read or write error, with errno
// left by the failing call.
bool CopyData(int from, int to) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0;
        if (!WriteAll(to, buffer, n))
            return false;
    }
}

// Empties the folder `fd` (shown as `where`) without entering any link.
bool RemoveContents(int fd, const QString& where, int depth, FileError* error) {
    // Each level of recursion adds one, so a tree more than MaxDepth folders deep stops with ELOOP
    // instead of going deeper.
    if (depth > MaxDepth)
        return Fail(error, where, QStringLiteral("folders nested too deeply"), ELOOP);
    // closedir closes the descriptor fdopendir was given, so a duplicate is passed and fd stays
    // open for the fstatat, openat and unlinkat calls below.
    DIR* dir = ::fdopendir(::dup(fd));
    if (!dir)
        return FailNumber(error, where, errno);
    bool ok = true;
    // All names are collected before any is removed, so the listing is never read while entries
    // are being deleted from the same folder.
    QList<QByteArray> names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(dir);
    // A failure is recorded and the loop goes on, so as much as possible is removed; error ends up
    // holding the last failure met.
    for (const QByteArray& name : names) {
        const QString path = where + u'/' + QFile::decodeName(name);
        struct stat info {};
        // An entry that vanished or cannot be examined is skipped without an error.
        if (::fstatat(fd, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        // Only a real folder is entered, through OpenFolder; a link, even one to a folder, goes to
        // the plain unlinkat below, which removes only its name.
        if (S_ISDIR(info.st_mode)) {
            const Descriptor inner(OpenFolder(fd, name));
            if (inner.get() < 0)
                ok = NotEntered(error, fd, name, path, errno);
            else if (!RemoveContents(inner.get(), path, depth + 1, error))
                ok = false;
            else if (::unlinkat(fd, name.constData(), AT_REMOVEDIR) != 0)
                ok = FailNumber(error, path, errno);
        } else if (::unlinkat(fd, name.constData(), 0) != 0) {
            ok = FailNumber(error, path, errno);
        }
    }
    return ok;
}

} // namespace

// Closes only a descriptor that was opened; a default or moved-from handle holds -1.
FolderHandle::~FolderHandle() {
    if (m_fd >= 0)
        ::close(m_fd);
}

FolderHandle FolderHandle::Open(const QString& path, FileError* error) {
    // No O_NOFOLLOW here: a link given as the folder itself is followed, and only names inside it
    // are guarded.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        FailNumber(error, path, errno);
        return {};
    }
    return FolderHandle(fd, path);
}

bool FolderHandle::isOpen() const {
    return m_fd >= 0;
}

// Failures on the walk become kinds: ENOENT is Missing, ELOOP (a link on the way) is Link,
// anything else Other, each with its error; the last part is examined with fstatat, not followed.
FileKind FolderHandle::kindOf(const QString& name) const {
    Place place;
    FileError error;
    if (!Locate(m_fd, m_path, name, place, &error))
        return {error.code == ENOENT  ? FileKind::Missing
                : error.code == ELOOP ? FileKind::Link
                                      : FileKind::Other,
                0, error};
    struct stat info {};
    if (::fstatat(place.folder, place.leaf.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0)
        return FileKind::OfMode(info.st_mode);
    // FailNumber fills the local error, so the returned kind carries the path and the cause.
    FailNumber(&error, place.path, errno);
    return {error.code == ENOENT ? FileKind::Missing : FileKind::Unknown, 0, error};
}

// st_size is read from the entry itself, so a link gives an error rather than its target's size.
qint64 FolderHandle::sizeOf(const QString& name, FileError* error) const {
    Place place;
    struct stat info {};
    if (!Locate(m_fd, m_path, name, place, error))
        return -1;
    if (::fstatat(place.folder, place.leaf.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        FailNumber(error, place.path, errno);
        return -1;
    }
    const FileKind kind = FileKind::OfMode(info.st_mode);
    if (!kind.isRegular()) {
        Fail(error, place.path, kind.notRegularCause(), EINVAL);
        return -1;
    }
    return qint64(info.st_size);
}

bool FolderHandle::read(const QString& name, qint64 maxBytes, QByteArray& bytes, FileError* error) const {
    Place place;
    struct stat info {};
    if (!Locate(m_fd, m_path, name, place, error))
        return false;
    // OpenRegular fills info from the open descriptor, so maxBytes is compared with the file
    // actually opened.
    const Descriptor fd = OpenRegular(place, info, error);
    if (fd.get() < 0)
        return false;
    // A file of exactly maxBytes is accepted; one byte more fails with EFBIG.
    if (info.st_size > maxBytes)
        return Fail(error, place.path, QStringLiteral("larger than %1 bytes").arg(maxBytes), EFBIG);
    try {
        // The whole size is allocated up front, and a failed allocation is reported as ENOMEM
        // instead of escaping as an exception.
        bytes = SizedAllocation::Zeros(qsizetype(info.st_size));
    } catch (const std::bad_alloc&) {
        return Fail(error, place.path, QStringLiteral("not enough memory to read it"), ENOMEM);
    }
    qsizetype done = 0;
    // Reads until the buffer is full or the file ends; if the file shrank after fstat, truncate
    // keeps only the bytes read, and anything appended after fstat is not read.
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return FailNumber(error, place.path, errno);
        if (n == 0)
            break;
        done += n;
    }
    bytes.truncate(done);
    return true;
}

bool FolderHandle::write(const QString& name, const QByteArray& bytes, FileError* error) const {
    Place place;
    if (!Locate(m_fd, m_path, name, place, error))
        return false;
    // The temporary lies in the same folder as the target, so renameat can swap it in one step;
    // e.g. "conf/app.ini" is first written as "conf/app.ini.new".
    const QByteArray temporary = place.leaf + ".new";
    ::unlinkat(place.folder, temporary.constData(), 0);
    {
        // Any leftover temporary was removed just before; O_EXCL makes the open fail rather than
        // reuse whatever has appeared at that name since.
        const Descriptor fd(::openat(place.folder, temporary.constData(),
                                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (fd.get() < 0 || !WriteAll(fd.get(), bytes.constData(), bytes.size()) ||
            !DiskSync::Descriptor(fd.get())) {
            // errno is saved before unlinkat can overwrite it, so the reported cause is that of
            // the failed open, write or flush.
            const int code = errno;
            ::unlinkat(place.folder, temporary.constData(), 0);
            return FailNumber(error, place.path, code);
        }
    }
    // The descriptor was closed when the block ended; the new file takes the target name only
    // after its data is flushed, so the name holds either the old or the complete new contents.
    if (::renameat(place.folder, temporary.constData(), place.folder, place.leaf.constData()) != 0)
        return FailNumber(error, place.path, errno);
    // Flushing the folder makes the rename itself durable; a failure here is reported even though
    // the new contents are already in place.
    return DiskSync::Descriptor(place.folder) || FailNumber(error, place.path, errno);
}

// Creates each part in turn from the previous folder's descriptor; e.g. for "a/b" with a present
// only b is made, and an existing part is accepted only if it opens as a real folder, so a link
// standing there fails.
bool FolderHandle::makeFolders(const QString& name, FileError* error) const {
    const QStringList parts = Parts(name);
    if (parts.isEmpty())
        return Fail(error, m_path + u'/' + name, NoName, EINVAL);
    Descriptor owned;
    int folder = m_fd;
    QString where = m_path;
    for (const QString& p : parts) {
        where += u'/' + p;
        const QByteArray part = QFile::encodeName(p);
        // EEXIST is not an error here; whether that entry can be used is decided by the OpenFolder
        // below.
        if (::mkdirat(folder, part.constData(), 0777) != 0 && errno != EEXIST)
            return FailNumber(error, where, errno);
        const int fd = OpenFolder(folder, part);
        if (fd < 0)
            return NotEntered(error, folder, part, where, errno);
        // The previous folder is closed as the next one takes its place.
        owned = Descriptor(fd);
        folder = fd;
    }
    return true;
}

// Each name is walked separately, so from and to may lie in different subfolders; renameat
// replaces an existing to, and a failure names from.
bool FolderHandle::rename(const QString& from, const QString& to, FileError* error) const {
    Place a, b;
    if (!Locate(m_fd, m_path, from, a, error) || !Locate(m_fd, m_path, to, b, error))
        return false;
    return ::renameat(a.folder, a.leaf.constData(), b.folder, b.leaf.constData()) == 0 ||
           FailNumber(error, a.path, errno);
}

// The source is opened with OpenRegular first, so a link, folder or device at from is refused
// before anything at to is touched.
bool FolderHandle::keepCopy(const QString& from, const QString& to, FileError* error) const {
    Place a, b;
    if (!Locate(m_fd, m_path, from, a, error) || !Locate(m_fd, m_path, to, b, error))
        return false;
    struct stat info {};
    const Descriptor source = OpenRegular(a, info, error);
    if (source.get() < 0)
        return false;
    // Whatever is at to is removed first, because both linkat and the O_EXCL open fail on an
    // existing name; a missing to is fine.
    if (::unlinkat(b.folder, b.leaf.constData(), 0) != 0 && errno != ENOENT)
        return FailNumber(error, b.path, errno);
    // With flags 0, linkat links the entry itself, not the target of a link.
    if (::linkat(a.folder, a.leaf.constData(), b.folder, b.leaf.constData(), 0) != 0) {
        // No hard links on this file system: a copy, flushed.
        const Descriptor copy(::openat(b.folder, b.leaf.constData(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                       info.st_mode & 07777));
        // The copy gets the source's permission bits and is flushed before the folder is.
        if (copy.get() < 0 || !CopyData(source.get(), copy.get()) || !DiskSync::Descriptor(copy.get()))
            return FailNumber(error, b.path, errno);
    }
    // Flushing the folder makes the new name durable, whether it came from a link or a copy.
    return DiskSync::Descriptor(b.folder) || FailNumber(error, b.path, errno);
}

// Compares the device and inode numbers of the entries themselves, so a link is not the same file
// as its target; any walk or stat failure gives false with no error.
bool FolderHandle::sameFile(const QString& a, const QString& b) const {
    Place pa, pb;
    struct stat ia {
    }, ib{};
    return Locate(m_fd, m_path, a, pa, nullptr) && Locate(m_fd, m_path, b, pb, nullptr) &&
           ::fstatat(pa.folder, pa.leaf.constData(), &ia, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstatat(pb.folder, pb.leaf.constData(), &ib, AT_SYMLINK_NOFOLLOW) == 0 &&
           ia.st_dev == ib.st_dev && ia.st_ino == ib.st_ino;
}

// A name that is already missing counts as removed; unlinkat without AT_REMOVEDIR fails on a
// folder, so only files and links are removed.
bool FolderHandle::remove(const QString& name, FileError* error) const {
    Place place;
    if (!Locate(m_fd, m_path, name, place, error))
        return false;
    return ::unlinkat(place.folder, place.leaf.constData(), 0) == 0 || errno == ENOENT ||
           FailNumber(error, place.path, errno);
}

// AT_REMOVEDIR removes only an empty folder; a missing one also counts as success, and failures
// are not reported.
bool FolderHandle::removeFolder(const QString& name) const {
    Place place;
    return Locate(m_fd, m_path, name, place, nullptr) &&
           (::unlinkat(place.folder, place.leaf.constData(), AT_REMOVEDIR) == 0 || errno == ENOENT);
}

// The top of the tree is opened with OpenFolder, so a link in its place is refused rather than
// entered; a missing tree counts as removed.
bool FolderHandle::removeTree(const QString& name, FileError* error) const {
    Place place;
    if (!Locate(m_fd, m_path, name, place, error))
        return false;
    const Descriptor fd(OpenFolder(place.folder, place.leaf));
    if (fd.get() < 0)
        return errno == ENOENT || NotEntered(error, place.folder, place.leaf, place.path, errno);
    // The contents go first because AT_REMOVEDIR removes only an empty folder.
    return RemoveContents(fd.get(), place.path, 0, error) &&
           (::unlinkat(place.folder, place.leaf.constData(), AT_REMOVEDIR) == 0 ||
            FailNumber(error, place.path, errno));
}

// An empty name flushes the held folder; otherwise the named folder is opened without following a
// link and flushed, and any failure gives false.
bool FolderHandle::sync(const QString& name) const {
    if (name.isEmpty())
        return DiskSync::Descriptor(m_fd);
    Place place;
    if (!Locate(m_fd, m_path, name, place, nullptr))
        return false;
    const Descriptor fd(OpenFolder(place.folder, place.leaf));
    return fd.get() >= 0 && DiskSync::Descriptor(fd.get());
}

#else

// Each part is checked by name just before the call that uses the whole
// path: without descriptors for folders there is no other way, and a link
// swapped in between the two goes unseen.
namespace {

namespace fs = std::filesystem;

// Builds the path from UTF-16 text, so the conversion does not depend on the local eight-bit
// encoding.
fs::path Native(const QString& path) {
    return fs::path(path.toStdU16String());
}

// The whole path of `name` when no folder on its way is a link or missing.
bool Locate(const QString& root, const QString& name, QString& path, FileError* error) {
    // Every folder on the way is examined by name; e.g. for "a/b/c", root/a and root/a/b must be
    // folders, and root/a/b/c is returned unchecked.
    const QStringList parts = Parts(name);
    if (parts.isEmpty())
        return Fail(error, root + u'/' + name, NoName, EINVAL);
    path = root;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        path += u'/' + parts[i];
        const FileKind kind = FileKind::OfName(path);
        if (kind.kind() == FileKind::Link)
            return Fail(error, path, NotFollowed, ELOOP);
        if (kind.kind() == FileKind::Missing)
            return FailNumber(error, path, ENOENT);
        if (kind.kind() != FileKind::Folder)
            return Fail(error, path, NotFolder, ENOTDIR);
    }
    path += u'/' + parts.last();
    return true;
}

// Like FailNumber, for the error codes std::filesystem reports.
bool FailCode(FileError* error, const QString& where, const std::error_code& code) {
    return Fail(error, where, FileError::Of(code).cause, code.value());
}

// True for a regular file; otherwise fails with that kind's cause and EINVAL.
bool IsRegular(const QString& path, FileError* error) {
    const FileKind kind = FileKind::OfName(path);
    return kind.isRegular() || Fail(error, path, kind.notRegularCause(), EINVAL);
}

} // namespace

// No descriptor is held in this build, so nothing is closed.
FolderHandle::~FolderHandle() = default;

FolderHandle FolderHandle::Open(const QString& path, FileError* error) {
    // The descriptor 0 stands for no system descriptor here; it only marks the handle as open for
    // isOpen.
    if (FileKind::Of(path).kind() != FileKind::Folder) {
        Fail(error, path, NotFolder, ENOTDIR);
        return {};
    }
    return FolderHandle(0, path);
}

bool FolderHandle::isOpen() const {
    return m_fd >= 0;
}

FileKind FolderHandle::kindOf(const QString& name) const {
    QString path;
    FileError error;
    if (!Locate(m_path, name, path, &error))
        return {error.code == ENOENT  ? FileKind::Missing
                : error.code == ELOOP ? FileKind::Link
                                      : FileKind::Other,
                0, error};
    return FileKind::OfName(path);
}

qint64 FolderHandle::sizeOf(const QString& name, FileError* error) const {
    QString path;
    if (!Locate(m_path, name, path, error) || !IsRegular(path, error))
        return -1;
    return QFileInfo(path).size();
}

bool FolderHandle::read(const QString& name, qint64 maxBytes, QByteArray& bytes, FileError* error) const {
    QString path;
    if (!Locate(m_path, name, path, error) || !IsRegular(path, error))
        return false;
    QFile file(path);
    // The kind is checked again as the file is opened.
    const FileKind kind = FileKind::OpenIfRegular(file);
    if (!kind.isRegular())
        return Fail(error, path, kind.notRegularCause(), EINVAL);
    if (file.size() > maxBytes)
        return Fail(error, path, QStringLiteral("larger than %1 bytes").arg(maxBytes), EFBIG);
    try {
        // At most maxBytes are read, even if the file grew after the size check.
        bytes = file.read(maxBytes);
    } catch (const std::bad_alloc&) {
        return Fail(error, path, QStringLiteral("not enough memory to read it"), ENOMEM);
    }
    return true;
}

bool FolderHandle::write(const QString& name, const QByteArray& bytes, FileError* error) const {
    QString path;
    if (!Locate(m_path, name, path, error))
        return false;
    QFile file(path + QStringLiteral(".new"));
    // A leftover temporary is removed so that NewOnly does not fail on it.
    file.remove();
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(bytes) != bytes.size() ||
        !DiskSync::File(file)) {
        file.remove();
        // The cause is QFile's error text and the code is always EIO, since no system number is at
        // hand.
        return Fail(error, path, file.errorString(), EIO);
    }
    // Closed before the rename, so the file is no longer held open under its temporary name.
    file.close();
    std::error_code code;
    fs::rename(Native(file.fileName()), Native(path), code);
    return !code || FailCode(error, path, code);
}

bool FolderHandle::makeFolders(const QString& name, FileError* error) const {
    const QStringList parts = Parts(name);
    if (parts.isEmpty())
        return Fail(error, m_path + u'/' + name, NoName, EINVAL);
    QString path = m_path;
    for (const QString& part : parts) {
        path += u'/' + part;
        std::error_code code;
        // Only a missing part is created; its kind is asked again afterwards, so a link or file
        // already there, or a part that could not be made, is reported.
        if (FileKind::OfName(path).kind() == FileKind::Missing)
            fs::create_directory(Native(path), code);
        const FileKind kind = FileKind::OfName(path);
        if (kind.kind() == FileKind::Link)
            return Fail(error, path, NotFollowed, ELOOP);
        if (kind.kind() != FileKind::Folder)
            return code ? FailCode(error, path, code) : Fail(error, path, NotFolder, ENOTDIR);
    }
    return true;
}

bool FolderHandle::rename(const QString& from, const QString& to, FileError* error) const {
    QString a, b;
    if (!Locate(m_path, from, a, error) || !Locate(m_path, to, b, error))
        return false;
    std::error_code code;
    fs::rename(Native(a), Native(b), code);
    return !code || FailCode(error, a, code);
}

bool FolderHandle::keepCopy(const QString& from, const QString& to, FileError* error) const {
    QString a, b;
    if (!Locate(m_path, from, a, error) || !Locate(m_path, to, b, error) || !IsRegular(a, error))
        return false;
    std::error_code code;
    // A failed removal, e.g. of a missing to, is not reported: each later call resets code.
    fs::remove(Native(b), code);
    fs::create_hard_link(Native(a), Native(b), code);
    // When no hard link could be made the file is copied; copy_file with default options fails if
    // to exists.
    if (code && !fs::copy_file(Native(a), Native(b), code))
        return FailCode(error, b, code);
    return true;
}

// Both names must be regular files; equivalent compares what the two paths lead to.
bool FolderHandle::sameFile(const QString& a, const QString& b) const {
    QString pa, pb;
    std::error_code code;
    return Locate(m_path, a, pa, nullptr) && Locate(m_path, b, pb, nullptr) &&
           FileKind::OfName(pa).isRegular() && FileKind::OfName(pb).isRegular() &&
           fs::equivalent(Native(pa), Native(pb), code) && !code;
}

bool FolderHandle::remove(const QString& name, FileError* error) const {
    QString path;
    if (!Locate(m_path, name, path, error))
        return false;
    // A folder is refused up front, since std::filesystem::remove would also delete an empty
    // folder.
    if (FileKind::OfName(path).kind() == FileKind::Folder)
        return Fail(error, path, QStringLiteral("a folder"), EISDIR);
    std::error_code code;
    fs::remove(Native(path), code);
    return !code || FailCode(error, path, code);
}

bool FolderHandle::removeFolder(const QString& name) const {
    QString path;
    std::error_code code;
    // remove gives false when nothing was removed; the error for a folder that is not empty is not
    // reported.
    return Locate(m_path, name, path, nullptr) && FileKind::OfName(path).kind() == FileKind::Folder &&
           fs::remove(Native(path), code);
}

bool FolderHandle::removeTree(const QString& name, FileError* error) const {
    QString path;
    if (!Locate(m_path, name, path, error))
        return false;
    const FileKind kind = FileKind::OfName(path);
    // A missing tree counts as removed.
    if (kind.kind() == FileKind::Missing)
        return true;
    if (kind.kind() != FileKind::Folder)
        return Fail(error, path, kind.kind() == FileKind::Link ? NotFollowed : NotFolder, ENOTDIR);
    // remove_all removes a link as a name and does not enter it.
    std::error_code code;
    fs::remove_all(Native(path), code);
    return !code || FailCode(error, path, code);
}

bool FolderHandle::sync(const QString& name) const {
    QString path = m_path;
    // An empty name flushes the held folder's own path.
    return (name.isEmpty() || Locate(m_path, name, path, nullptr)) && DiskSync::Path(path);
}

#endif
