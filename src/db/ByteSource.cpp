#include "db/ByteSource.h"

#include <QList>

#include <algorithm>
#include <cstring>

qint64 ByteSource::drain(char* dst, qint64 n) {
    const qint64 take = qMin(n, m_end - m_begin);
    if (dst && take > 0)
        std::memcpy(dst, m_buffer.constData() + m_begin, size_t(take));
    m_begin += take;
    m_position += take;
    return take;
}

bool ByteSource::read(char* dst, qint64 n) {
    qint64 done = drain(dst, n);
    while (done < n && !m_atEnd) {
        const qint64 want = n - done;
        if (want >= Staging && dst) {
            // Large reads skip the staging buffer.
            const qint64 got = fill(dst + done, want);
            if (got <= 0) {
                m_atEnd = true;
                break;
            }
            done += got;
            m_position += got;
            continue;
        }
        if (m_buffer.size() < Staging)
            m_buffer.resize(Staging);
        const qint64 got = fill(m_buffer.data(), Staging);
        m_begin = 0;
        m_end = qMax<qint64>(got, 0);
        if (got <= 0)
            m_atEnd = true;
        done += drain(dst ? dst + done : nullptr, n - done);
    }
    return done == n;
}

bool ByteSource::readBytes(QByteArray& dst, qint64 n) {
    const qint64 known = remaining();
    if (known >= 0 && n > known + buffered())
        return false;
    // Exact allocations: a database holds thousands of elements, and growth
    // slack on each would double its memory.
    constexpr qint64 Step = qint64(64) << 20;
    if (known >= 0 || n <= Step) {
        dst = QByteArray(n, Qt::Uninitialized);
        return read(dst.data(), n);
    }
    QList<QByteArray> parts;
    for (qint64 done = 0; done < n;) {
        QByteArray part(qMin(Step, n - done), Qt::Uninitialized);
        if (!read(part.data(), part.size()))
            return false;
        done += part.size();
        parts.append(std::move(part));
    }
    dst = QByteArray(n, Qt::Uninitialized);
    char* at = dst.data();
    for (const QByteArray& part : parts)
        at = std::copy(part.begin(), part.end(), at);
    return true;
}

qint64 ByteSource::skip(qint64 n) {
    const qint64 before = m_position;
    read(nullptr, n);
    return m_position - before;
}
