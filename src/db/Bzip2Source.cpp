#include "db/Bzip2Source.h"
#include "db/DbStatus.h"

#include <climits>
#include <cstring>

namespace {
constexpr qint64 InputChunk = 1 << 18;
}

Bzip2Source::Bzip2Source(ByteSource& compressed) : m_in(compressed) {}

Bzip2Source::~Bzip2Source() {
    if (m_open)
        BZ2_bzDecompressEnd(&m_bz);
}

bool Bzip2Source::startStream() {
    if (m_open)
        BZ2_bzDecompressEnd(&m_bz);
    // A new stream continues where the last one stopped, in input and output.
    const bz_stream position = m_bz;
    m_bz = bz_stream{};
    m_open = BZ2_bzDecompressInit(&m_bz, 0, 0) == BZ_OK;
    m_bz.next_in = position.next_in;
    m_bz.avail_in = position.avail_in;
    m_bz.next_out = position.next_out;
    m_bz.avail_out = position.avail_out;
    if (!m_open)
        setError(DbOutOfMemory);
    return m_open;
}

bool Bzip2Source::refillInput() {
    // Keep what is left unread at the front of the one input buffer, then
    // read the next chunk after it: no fresh allocation per chunk.
    const qint64 rest = m_bz.avail_in;
    const qint64 offset = rest > 0 ? qint64(m_bz.next_in - m_input.constData()) : 0;
    if (m_input.size() < rest + InputChunk)
        m_input.resize(rest + InputChunk);
    std::memmove(m_input.data(), m_input.constData() + offset, size_t(rest));
    const qint64 before = m_in.position();
    m_in.read(m_input.data() + rest, InputChunk);
    const qint64 got = m_in.position() - before;
    m_bz.next_in = m_input.data();
    m_bz.avail_in = unsigned(rest + got);
    return got > 0;
}

qint64 Bzip2Source::fill(char* buffer, qint64 capacity) {
    if (m_finished)
        return 0;
    if (!m_open && !startStream())
        return -1;
    const unsigned want = unsigned(qMin<qint64>(capacity, UINT_MAX));
    m_bz.next_out = buffer;
    m_bz.avail_out = want;
    while (m_bz.avail_out > 0) {
        if (m_bz.avail_in == 0 && !refillInput()) {
            // Input ended inside a stream.
            setError(DbTooShort);
            return -1;
        }
        const int rc = BZ2_bzDecompress(&m_bz);
        if (rc == BZ_STREAM_END) {
            // Another stream follows only if its signature does; anything
            // else after the last stream is padding and is ignored.
            if (m_bz.avail_in < 3)
                refillInput();
            if (m_bz.avail_in >= 3 && QByteArray(m_bz.next_in, 3) == "BZh") {
                if (!startStream())
                    return -1;
                continue;
            }
            m_finished = true;
            break;
        }
        if (rc != BZ_OK) {
            setError(DbTooShort);
            return -1;
        }
    }
    return qint64(want - m_bz.avail_out);
}
