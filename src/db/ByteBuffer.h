#pragma once
#include <QByteArray>
#include <cstdint>

// Bounds-checked big-endian access to a private copy of record bytes.
// Reads outside the buffer yield 0 and writes outside it are dropped, so a
// malformed record can never make a caller touch memory it does not own;
// callers that must tell "absent" from "zero" ask has() first.
class ByteBuffer {
  public:
    ByteBuffer() = default;
    explicit ByteBuffer(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    qsizetype size() const { return m_bytes.size(); }
    bool has(qint64 offset, qint64 length) const {
        return offset >= 0 && length >= 0 && offset <= m_bytes.size() && length <= m_bytes.size() - offset;
    }

    uint8_t u8(qint64 offset) const { return has(offset, 1) ? byte(offset) : 0; }
    uint16_t u16(qint64 offset) const {
        return has(offset, 2) ? uint16_t(byte(offset) << 8 | byte(offset + 1)) : 0;
    }
    uint32_t u32(qint64 offset) const {
        return has(offset, 4) ? uint32_t(byte(offset)) << 24 | uint32_t(byte(offset + 1)) << 16 |
                                    uint32_t(byte(offset + 2)) << 8 | uint32_t(byte(offset + 3))
                              : 0;
    }
    int32_t s32(qint64 offset) const { return int32_t(u32(offset)); }
    int16_t s16(qint64 offset) const { return int16_t(u16(offset)); }

    bool setU8(qint64 offset, uint8_t v) {
        if (!has(offset, 1))
            return false;
        m_bytes[offset] = char(v);
        return true;
    }
    bool setU16(qint64 offset, uint16_t v) {
        if (!has(offset, 2))
            return false;
        m_bytes[offset] = char(v >> 8);
        m_bytes[offset + 1] = char(v);
        return true;
    }
    bool setU32(qint64 offset, uint32_t v) {
        if (!has(offset, 4))
            return false;
        for (int i = 0; i < 4; ++i)
            m_bytes[offset + i] = char(v >> (24 - 8 * i));
        return true;
    }

    // The bytes at [offset, offset+length), clipped to the buffer.
    QByteArray mid(qint64 offset, qint64 length) const {
        if (offset < 0 || offset >= m_bytes.size() || length <= 0)
            return {};
        return m_bytes.mid(offset, qMin<qint64>(length, m_bytes.size() - offset));
    }
    bool write(qint64 offset, const QByteArray& data) {
        if (!has(offset, data.size()))
            return false;
        std::copy(data.begin(), data.end(), m_bytes.begin() + offset);
        return true;
    }

    const QByteArray& bytes() const { return m_bytes; }
    QByteArray& bytes() { return m_bytes; }

  private:
    // Callers check has() first. The null test tells an optimiser that
    // inlines both what has() already knows: a null array's constData()
    // points at a shared one-byte constant, which it would otherwise warn of
    // reading past.
    uint8_t byte(qint64 offset) const { return m_bytes.isNull() ? 0 : uint8_t(m_bytes.constData()[offset]); }
    QByteArray m_bytes;
};
