#include "db/Bzip2Sink.h"

#include <climits>

namespace {
constexpr int OutputChunk = 1 << 20;
}

Bzip2Sink::Bzip2Sink(ByteSink& packed) : m_out(packed), m_chunk(OutputChunk, Qt::Uninitialized) {
    m_open = BZ2_bzCompressInit(&m_bz, 9, 0, 0) == BZ_OK;
}

Bzip2Sink::~Bzip2Sink() {
    if (m_open)
        BZ2_bzCompressEnd(&m_bz);
}

bool Bzip2Sink::run(int action) {
    while (true) {
        m_bz.next_out = m_chunk.data();
        m_bz.avail_out = OutputChunk;
        const int rc = BZ2_bzCompress(&m_bz, action);
        const qint64 produced = OutputChunk - m_bz.avail_out;
        if (produced > 0 && !m_out.write(m_chunk.constData(), produced))
            return false;
        if (action == BZ_RUN) {
            if (rc != BZ_RUN_OK)
                return false;
            if (m_bz.avail_in == 0)
                return true;
        } else if (rc == BZ_STREAM_END) {
            return true;
        } else if (rc != BZ_FINISH_OK) {
            return false;
        }
    }
}

bool Bzip2Sink::store(const char* data, qint64 n) {
    if (!m_open)
        return false;
    while (n > 0) {
        const unsigned part = unsigned(qMin<qint64>(n, INT_MAX));
        m_bz.next_in = const_cast<char*>(data);
        m_bz.avail_in = part;
        if (!run(BZ_RUN))
            return false;
        data += part;
        n -= part;
    }
    return true;
}

bool Bzip2Sink::finish() {
    return m_open && flush() && run(BZ_FINISH) && m_out.flush();
}
