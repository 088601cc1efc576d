#include "db/ByteSink.h"

#include <cstring>

bool ByteSink::write(const char* data, qint64 n) {
    if (m_failed || n <= 0)
        return !m_failed;
    // A large block would cost as much to copy as to write: it goes out at
    // once, from where it is, behind what is pending.
    if (n >= Batch / 16)
        return add(data, n) && flush();
    if ((m_pending + n > Batch || m_pieces.size() >= MaxPieces) && !flush())
        return false;
    if (!m_staging)
        m_staging = std::make_unique_for_overwrite<char[]>(size_t(Batch));
    char* at = m_staging.get() + m_staged;
    std::memcpy(at, data, size_t(n));
    m_staged += n;
    m_position += n;
    m_pending += n;
    // Fields staged one after another stay one piece.
    if (!m_pieces.empty() && m_pieces.back().data + m_pieces.back().size == at)
        m_pieces.back().size += n;
    else
        m_pieces.push_back({at, n});
    return true;
}

bool ByteSink::writeInPlace(const char* data, qint64 n) {
    if (n < SmallestInPlace)
        return write(data, n);
    return add(data, n);
}

bool ByteSink::add(const char* data, qint64 n) {
    if (m_failed)
        return false;
    if ((m_pending + n > Batch || m_pieces.size() >= MaxPieces) && !flush())
        return false;
    m_pieces.push_back({data, n});
    m_position += n;
    m_pending += n;
    return m_pending < Batch || flush();
}

bool ByteSink::flush() {
    if (!m_failed && !m_pieces.empty())
        m_failed = !storePieces(m_pieces);
    m_pieces.clear();
    m_staged = 0;
    m_pending = 0;
    return !m_failed;
}

bool ByteSink::storePieces(const std::vector<BytePiece>& pieces) {
    for (const BytePiece& p : pieces)
        if (!store(p.data, p.size))
            return false;
    return true;
}
