#pragma once
#include "db/ByteSink.h"
#include "update/DescriptorFile.h"

// Passes bytes on to another sink while summing the descriptor checksum of
// exactly what is written, so a saved file need not be read back for it.
class ChecksumSink : public ByteSink {
public:
    explicit ChecksumSink(ByteSink& out) : m_out(out) {}
    uint16_t crc() const { return m_crc; }
    qint64 written() const { return m_written; }

protected:
    bool store(const char* data, qint64 n) override {
        m_crc = DescriptorFile::CrcUpdate(m_crc, data, n);
        m_written += n;
        return m_out.write(data, n) && m_out.flush();
    }

private:
    ByteSink& m_out;
    uint16_t m_crc = DescriptorFile::CrcStart;
    qint64 m_written = 0;
};
