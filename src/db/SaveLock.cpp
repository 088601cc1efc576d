#include "db/SaveLock.h"
#include "db/AtomicFile.h"
#include "db/FileKind.h"
#include "db/TerminalText.h"

#include <QLockFile>

SaveLock::SaveLock(const QString& path) {
    const QString target = AtomicFile::ResolveLinks(path);
    m_path = (target.isEmpty() ? path : target) + QStringLiteral(".lock");
    m_lock = std::make_unique<QLockFile>(m_path);
    // A save of a large database takes seconds, never minutes: a lock older
    // than this is left over, even when its process number was reused.
    m_lock->setStaleLockTime(10 * 60 * 1000);
}

SaveLock::~SaveLock() = default;

bool SaveLock::acquire(int waitMs, QString* why) {
    // QLockFile would read a pipe or a device there for good, and take a
    // folder there for a lock another program holds.
    const FileKind kind = FileKind::OfName(m_path);
    if (kind.kind() != FileKind::Missing && !kind.isRegular()) {
        if (why)
            *why = QStringLiteral("its lock file %1 cannot be used: %2").arg(m_path, kind.notRegularCause());
        return false;
    }
    if (m_lock->tryLock(waitMs))
        return true;
    if (m_lock->error() != QLockFile::LockFailedError)
        return true;
    if (why) {
        qint64 pid = 0;
        QString host, program;
        const QString holder =
            m_lock->getLockInfo(&pid, &host, &program)
                ? QStringLiteral("%1, process %2 on %3")
                      .arg(program.isEmpty() ? QStringLiteral("a program") : TerminalText::Escaped(program))
                      .arg(pid)
                      .arg(TerminalText::Escaped(host))
                : QStringLiteral("another program");
        *why = QStringLiteral("another program is saving it: %1").arg(holder);
    }
    return false;
}
