/*
 * Counts the bytes the first run-length step would emit, run by run, to find where a level-9 block
 * fills up.
 */
#include "db/Bzip2BlockCut.h"

namespace {
// Bytes a closed run of `len` adds to the block.
int runBytes(int len) {
    return len < 4 ? len : 5;
}
} // namespace

qint64 Bzip2BlockCut::scan(const char* data, qint64 n) {
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    for (qint64 i = 0; i < n; ++i) {
        const int b = p[i];
        // A one-byte run closes and counts at once, and the new byte opens the next run.
        if (b != m_ch && m_len == 1) {
            ++m_block;
            m_ch = b;
        } else if (b != m_ch || m_len == 255) {
            if (m_ch < 256)
                m_block += runBytes(m_len);
            m_ch = b;
            m_len = 1;
        } else {
            ++m_len;
        }
        // The cut falls where the open, still uncounted run began.
        if (m_block >= BlockLimit)
            return m_scanned + i + 1 - m_len;
    }
    m_scanned += n;
    return -1;
}
