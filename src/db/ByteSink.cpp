#include "db/ByteSink.h"

bool ByteSink::write(const char* data, qint64 n) {
    m_position += n;
    if (m_failed)
        return false;
    // Large blocks (big elements) go out as they are: copying them into the
    // staging buffer first would cost as much as writing them.
    if (n >= Direct) {
        if (!flush())
            return false;
        m_failed = !store(data, n);
        return !m_failed;
    }
    if (m_buffer.size() + n > Staging && !flush())
        return false;
    if (m_buffer.capacity() < Staging)
        m_buffer.reserve(Staging);
    m_buffer.append(data, n);
    return true;
}

bool ByteSink::flush() {
    if (!m_failed && !m_buffer.isEmpty())
        m_failed = !store(m_buffer.constData(), m_buffer.size());
    m_buffer.resize(0); // keeps the allocation for the next fields
    return !m_failed;
}
