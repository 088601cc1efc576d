#include "db/AtomicFile.h"
#include "db/DbStatus.h"
#include "db/DiskSync.h"
#include "db/FileBatch.h"
#include "db/FileError.h"
#include "db/FileKind.h"
#include "db/ThisProcess.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

AtomicFile::AtomicFile(const QString& path) : m_path(path) {}

AtomicFile::~AtomicFile() {
    discard();
}

QString AtomicFile::ResolveLinks(const QString& path, QString* cause) {
    QString current = path;
    // As many links as the system itself follows before it calls it a loop.
    for (int hops = 0; hops < 40; ++hops) {
        if (FileKind::OfName(current).kind() != FileKind::Link)
            return current;
        const QString next = FileKind::LinkTarget(current);
        if (next.isEmpty())
            return current;
        current = next;
    }
    if (cause)
        *cause = qt_error_string(ELOOP);
    return {};
}

bool AtomicFile::fail(int status, const QString& cause, int code) {
    if (m_status == DbOk) {
        m_status = status;
        m_cause = cause;
        m_errorCode = code;
    }
    discard();
    return false;
}

bool AtomicFile::fail(int status, const FileError& error) {
    return fail(status, error.cause, error.code);
}

// What the name stands for now: nothing (a new file), a regular file that may
// be replaced, or something that must stay as it is.
bool AtomicFile::checkReplaceable() {
    const FileKind kind = FileKind::Of(m_target);
    if (kind.kind() == FileKind::Missing) {
        m_replaces = false;
        return true;
    }
    if (kind.kind() == FileKind::Unknown)
        return fail(DbCannotCreate, kind.error());
    if (!kind.isRegular())
        return fail(DbCannotCreate, kind.notRegularCause());
    FileError denied;
    if (!FileKind::Writable(m_target, &denied))
        return fail(DbCannotCreate, denied);
    m_replaces = true;
    m_mode = kind.mode();
    return true;
}

QString AtomicFile::temporaryName() const {
    return m_target + QStringLiteral(".tmp") + QString::number(QRandomGenerator::global()->generate(), 36);
}

bool AtomicFile::open() {
    discard();
    m_status = DbOk;
    m_cause.clear();
    m_errorCode = 0;
    m_target = ResolveLinks(m_path, &m_cause);
    if (m_target.isEmpty())
        return fail(DbCannotCreate, m_cause, ELOOP);
    if (!checkReplaceable())
        return false;
    // A new file is written unnamed in its folder and linked in under its
    // name once complete: it appears whole or not at all, and the folder gets
    // one entry instead of a temporary one renamed.
    if (!m_replaces && m_file.openUnnamed(QFileInfo(m_target).path()))
        return true;
    return createTemporary();
}

// A fresh name beside the target that nothing has yet, created for this file alone.
bool AtomicFile::createTemporary() {
    return underTemporaryName(DbCannotCreate, [this](const QString& temp) { return m_file.openNew(temp); });
}

// Tries fresh names beside the target until `take` gets one or fails for a
// reason other than the name being in use.
bool AtomicFile::underTemporaryName(int status, const std::function<bool(const QString&)>& take) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString temp = temporaryName();
        if (take(temp)) {
            m_temp = temp;
            return true;
        }
        if (m_file.error().code != EEXIST)
            break;
    }
    return fail(status, m_file.error());
}

bool AtomicFile::write(const char* data, qint64 n) {
    if (!m_file.isOpen())
        return fail(DbWriteFailed, m_cause.isEmpty() ? QStringLiteral("the file is not open") : m_cause);
    return m_file.write(data, n) || fail(DbWriteFailed, m_file.error());
}

bool AtomicFile::write(const BytePiece* pieces, qsizetype count) {
    if (!m_file.isOpen())
        return fail(DbWriteFailed, m_cause.isEmpty() ? QStringLiteral("the file is not open") : m_cause);
    return m_file.write(pieces, count) || fail(DbWriteFailed, m_file.error());
}

bool AtomicFile::closeFile() {
    return m_file.close() || fail(DbWriteFailed, m_file.error());
}

// The target's name was taken while the unnamed file was written: it gets
// a temporary name instead and is renamed over the target like a named one.
bool AtomicFile::linkUnnamed() {
    if (m_file.error().code != EEXIST)
        return fail(DbWriteFailed, m_file.error());
    return underTemporaryName(DbWriteFailed, [this](const QString& temp) { return m_file.linkTo(temp); });
}

// Gives the finished file the target's name: a named temporary file is
// closed and renamed over it; an unnamed one is linked in (and removed again
// should its close fail), or, when the name was taken meanwhile, linked
// under a temporary name and handled like a named one.
bool AtomicFile::link() {
    if (m_temp.isEmpty()) {
        if (m_file.linkTo(m_target)) {
            if (closeFile())
                return true;
            FileHandle::Remove(m_target);
            return false;
        }
        if (!linkUnnamed())
            return false;
    }
    // Something other than a file may have taken the name meanwhile.
    if (!closeFile() || !checkReplaceable())
        return false;
    FileError error;
    if (!FileHandle::Rename(m_temp, m_target, &error))
        return fail(DbWriteFailed, error);
    m_temp.clear();
    return true;
}

bool AtomicFile::commit() {
    if (!m_file.isOpen())
        return fail(DbWriteFailed, m_cause.isEmpty() ? QStringLiteral("the file is not open") : m_cause);
    FileBatch* batch = FileBatch::Current();
    // Only the flush to disk tells whether the data found room (on network
    // and some local file systems a write succeeds and the flush fails). A
    // batch flushes its whole file system at the end where the system can.
    if ((!batch || !DiskSync::FlushesFileSystems()) && !m_file.sync())
        return fail(DbWriteFailed, m_file.error());
    if (m_replaces && !m_file.setMode(m_mode))
        return fail(DbWriteFailed, m_file.error());
    if (!link())
        return false;
    if (batch)
        batch->noteWritten(m_target);
    return true;
}

void AtomicFile::discard() {
    if (m_file.isOpen())
        m_file.close();
    if (!m_temp.isEmpty()) {
        FileHandle::Remove(m_temp);
        m_temp.clear();
    }
}

void AtomicFile::ReportSizeLimitAsError() {
    ThisProcess::ReportSizeLimitAsError();
}

FileError AtomicFile::error() const {
    return {m_cause, m_errorCode};
}

int AtomicFile::Write(const QString& path, const QByteArray& bytes, FileError* error) {
    AtomicFile file(path);
    if (file.open() && file.write(bytes))
        file.commit();
    if (error)
        *error = file.error();
    return file.status();
}
