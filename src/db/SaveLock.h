#pragma once
#include <QString>

#include <memory>

class QLockFile;

// Keeps two programs from writing the same file at once: a lock file beside
// the target (the path with its links followed, plus ".lock") held while it
// is written together with whatever belongs to it (a database and its
// descriptor). A lock left by a program that ended without releasing it is
// taken over; one held by a running program is waited for a moment.
class SaveLock {
  public:
    explicit SaveLock(const QString& path);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    // Waits up to `waitMs` for the lock. False when another program holds
    // it, or at once when the lock's name is anything but a regular file (a
    // pipe or a link to a device would block or spin every save for good);
    // `why` then says which ("another program is saving it: ..."). When no
    // lock file can be made at all (a read-only folder) this is true: the
    // write itself will fail and say why.
    bool acquire(int waitMs, QString* why = nullptr);

    static constexpr int DefaultWaitMs = 5000;

  private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};
