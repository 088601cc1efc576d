/*
 * Hands out the held bytes in order, at most capacity per fill, and 0 once all are gone.
 */
#include "db/MemorySource.h"

#include <cstring>

qint64 MemorySource::fill(char* buffer, qint64 capacity) {
    const qint64 n = qMin(capacity, m_data.size() - m_offset);
    std::memcpy(buffer, m_data.constData() + m_offset, size_t(n));
    m_offset += n;
    return n;
}
