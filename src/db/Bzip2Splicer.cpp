/*
 * Builds the stream in m_bytes: the header once, then each block's bits at whatever bit offset the
 * stream has reached, then the end signature and CRC. Bytes go to the sink once 1 MiB has
 * gathered, and at finish.
 */
#include "db/Bzip2Splicer.h"
#include "db/Bzip2Block.h"
#include "db/Bzip2Bits.h"
#include "db/ByteSink.h"

namespace {
constexpr qint64 SendAt = 1 << 20;
} // namespace

void Bzip2Splicer::putBits(uint64_t value, int count) {
    for (int i = count - 1; i >= 0; --i) {
        m_acc = m_acc << 1 | uint32_t((value >> i) & 1u);
        if (++m_accBits == 8) {
            m_bytes.append(char(m_acc));
            m_acc = 0;
            m_accBits = 0;
        }
    }
}

void Bzip2Splicer::putBytes(const char* data, qint64 n) {
    if (m_accBits == 0) {
        m_bytes.append(data, n);
        return;
    }
    const qsizetype at = m_bytes.size();
    m_bytes.resize(at + n);
    char* dst = m_bytes.data() + at;
    const int keep = m_accBits;
    uint32_t acc = m_acc;
    for (qint64 i = 0; i < n; ++i) {
        const uint32_t b = uint8_t(data[i]);
        // Each output byte is the `keep` held bits followed by the top 8-keep bits of the input
        // byte, whose low `keep` bits are held for the next. For example, keep 3, acc 101 and b
        // 0xFF give 10111111, and 111 is held.
        dst[i] = char((acc << (8 - keep)) | (b >> keep));
        acc = b & ((1u << keep) - 1);
    }
    m_acc = acc;
}

bool Bzip2Splicer::start() {
    if (m_started)
        return true;
    m_started = true;
    m_bytes.append("BZh", 3);
    m_bytes.append(char('0' + m_level));
    return true;
}

bool Bzip2Splicer::add(const Bzip2Block& block) {
    start();
    const qint64 whole = block.bitCount / 8;
    putBytes(block.bits.constData(), whole);
    const int rest = int(block.bitCount % 8);
    if (rest)
        putBits(uint8_t(block.bits[whole]) >> (8 - rest), rest);
    // The stream CRC is rotated left by one bit, then the block CRC is xored in, block after
    // block.
    m_streamCrc = (m_streamCrc << 1 | m_streamCrc >> 31) ^ block.crc;
    return send(false);
}

bool Bzip2Splicer::finish() {
    start();
    putBits(Bzip2Bits::EndMagic, 48);
    putBits(m_streamCrc, 32);
    if (m_accBits)
        putBits(0, 8 - m_accBits);
    return send(true) && m_out.flush();
}

bool Bzip2Splicer::send(bool all) {
    if (!all && m_bytes.size() < SendAt)
        return true;
    const bool ok = m_out.write(m_bytes);
    m_bytes.clear();
    return ok;
}
