#include "db/ByteSource.h"
#include "db/DbStatus.h"
#include "db/LoadBuffer.h"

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

int ByteSource::readAll(QByteArray& dst, qint64 limit) {
    const qint64 known = remaining();
    if (known >= 0 && known + buffered() > limit)
        return DbOutOfMemory;
    // A known size is read in one go; an unknown one (a stream being
    // unpacked) grows the buffer by doubling. The first guess is above the
    // size the C library ever serves from its heap, so the buffer is mapped
    // memory: pages cost only once written, and growing it remaps instead of
    // copying.
    constexpr qint64 FirstGuess = qint64(64) << 20;
    QByteArray buffer;
    if (known >= 0)
        LoadBuffer::Resize(buffer, known + buffered());
    else
        LoadBuffer::Resize(buffer, qMin(FirstGuess, limit));
    qint64 size = 0;
    while (true) {
        const qint64 before = m_position;
        const qint64 want = buffer.size() - size;
        read(buffer.data() + size, want);
        size += m_position - before;
        if (m_position - before < want || m_error)
            break;
        // Full: one byte more tells whether the data goes on (a file can
        // grow while it is read).
        char probe = 0;
        if (!read(&probe, 1))
            break;
        if (size >= limit)
            return DbOutOfMemory;
        LoadBuffer::Resize(buffer, qMin(limit, qMax<qint64>(2 * size, size + 1)));
        buffer[size++] = probe;
    }
    if (m_error)
        return m_error;
    buffer.truncate(size);
    dst = std::move(buffer);
    return DbOk;
}

qint64 ByteSource::skip(qint64 n) {
    const qint64 before = m_position;
    read(nullptr, n);
    return m_position - before;
}
