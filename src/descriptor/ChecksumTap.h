#pragma once
#include "db/ByteTap.h"
#include "descriptor/DescriptorFile.h"

// Sums the descriptor checksum of exactly what a save writes, so a saved
// file need not be read back for it.
class ChecksumTap : public ByteTap {
  public:
    uint16_t crc() const { return m_crc; }
    qint64 written() const { return m_written; }

    void observe(const char* data, qint64 n) override {
        m_crc = DescriptorFile::CrcUpdate(m_crc, data, n);
        m_written += n;
    }

  private:
    uint16_t m_crc = DescriptorFile::CrcStart;
    qint64 m_written = 0;
};
