/*
 * Keeps a per-thread stack of open batches through m_outer. Each batch collects the folders of the
 * files written while it is current and flushes each folder's file system once when it finishes.
 */
#include "db/FileBatch.h"
#include "db/DiskSync.h"

#include <QFileInfo>

namespace {
thread_local FileBatch* current = nullptr;
} // namespace

FileBatch::FileBatch() : m_outer(current) {
    current = this;
}

FileBatch::~FileBatch() {
    finish();
    current = m_outer;
}

FileBatch* FileBatch::Current() {
    return current;
}

void FileBatch::noteWritten(const QString& path) {
    m_folders.insert(QFileInfo(path).absolutePath());
}

bool FileBatch::finish() {
    bool ok = true;
    for (const QString& folder : std::as_const(m_folders))
        ok = DiskSync::FileSystemOf(folder) && ok;
    m_folders.clear();
    return ok;
}
