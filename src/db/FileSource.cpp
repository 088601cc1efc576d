#include "db/FileSource.h"
#include "db/DbStatus.h"

#include <QIODevice>

qint64 FileSource::remaining() const {
    return m_device.isSequential() ? -1 : m_device.size() - m_device.pos();
}

qint64 FileSource::fill(char* buffer, qint64 capacity) {
    const qint64 n = m_device.read(buffer, capacity);
    if (n < 0)
        setError(DbTooShort);
    return n;
}
