/*
 * A byte source over bytes held in memory: fill copies from an offset that only grows, and
 * remaining reports what is left.
 */
#pragma once
#include "db/ByteSource.h"

class MemorySource : public ByteSource {
  public:
    explicit MemorySource(QByteArray data) : m_data(std::move(data)) {}
    qint64 remaining() const override { return m_data.size() - m_offset; }

  protected:
    qint64 fill(char* buffer, qint64 capacity) override;

  private:
    QByteArray m_data;
    qint64 m_offset = 0;
};
