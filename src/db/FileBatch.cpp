#include "db/FileBatch.h"

#include <QFileInfo>

#if defined(__linux__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
thread_local FileBatch* current = nullptr;

bool syncFolder(const QString& folder) {
#if defined(__linux__)
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // One flush of the folder's whole file system, like `sync -f`.
    const bool ok = ::syncfs(fd) == 0;
    ::close(fd);
    return ok;
#else
    Q_UNUSED(folder);
    return true;
#endif
}
}  // namespace

FileBatch::FileBatch() : m_outer(current) { current = this; }

FileBatch::~FileBatch() {
    finish();
    current = m_outer;
}

FileBatch* FileBatch::Current() { return current; }

void FileBatch::noteWritten(const QString& path) { m_folders.insert(QFileInfo(path).absolutePath()); }

bool FileBatch::finish() {
    bool ok = true;
    for (const QString& folder : std::as_const(m_folders))
        ok = syncFolder(folder) && ok;
    m_folders.clear();
    return ok;
}
