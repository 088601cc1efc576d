/*
 * Wraps a file source so that each successful block reports the position and the size taken at
 * construction; a false answer fails the read.
 */
#include "db/ProgressFileSource.h"
#include "db/DbStatus.h"

#include <QIODevice>

ProgressFileSource::ProgressFileSource(QIODevice& device, Progress progress)
    : FileSource(device), m_file(device), m_progress(std::move(progress)), m_total(device.size()) {}

qint64 ProgressFileSource::fill(char* buffer, qint64 capacity) {
    const qint64 n = FileSource::fill(buffer, capacity);
    if (n >= 0 && m_progress && !m_progress(m_file.pos(), m_total)) {
        setError(DbTooShort);
        return -1;
    }
    return n;
}
