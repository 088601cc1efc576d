#include "db/ByteSink.h"

bool ByteSink::write(const char* data, qint64 n) {
    m_position += n;
    if (m_failed)
        return false;
    if (m_buffer.size() + n > Staging && !flush())
        return false;
    if (n >= Staging) {
        m_failed = !store(data, n);
        return !m_failed;
    }
    if (m_buffer.capacity() < Staging)
        m_buffer.reserve(Staging);
    m_buffer.append(data, n);
    return true;
}

bool ByteSink::flush() {
    if (!m_failed && !m_buffer.isEmpty())
        m_failed = !store(m_buffer.constData(), m_buffer.size());
    m_buffer.clear();
    return !m_failed;
}
