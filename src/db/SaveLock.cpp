#include "db/SaveLock.h"
#include "db/AtomicFile.h"

#include <QLockFile>

SaveLock::SaveLock(const QString& path) {
    const QString target = AtomicFile::ResolveLinks(path);
    m_lock = std::make_unique<QLockFile>((target.isEmpty() ? path : target) + QStringLiteral(".lock"));
    // A save of a large database takes seconds, never minutes: a lock older
    // than this is left over, even when its process number was reused.
    m_lock->setStaleLockTime(10 * 60 * 1000);
}

SaveLock::~SaveLock() = default;

bool SaveLock::acquire(int waitMs, QString* holder) {
    if (m_lock->tryLock(waitMs))
        return true;
    if (m_lock->error() != QLockFile::LockFailedError)
        return true;
    if (holder) {
        qint64 pid = 0;
        QString host, program;
        if (m_lock->getLockInfo(&pid, &host, &program))
            *holder = QStringLiteral("%1, process %2 on %3").arg(program.isEmpty() ? QStringLiteral("a program") : program).arg(pid).arg(host);
        else
            *holder = QStringLiteral("another program");
    }
    return false;
}
