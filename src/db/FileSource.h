#pragma once
#include "db/ByteSource.h"

class QIODevice;

// Reads an open device (a file) from its current position to its end.
class FileSource : public ByteSource {
  public:
    explicit FileSource(QIODevice& device) : m_device(device) {}
    qint64 remaining() const override;

  protected:
    qint64 fill(char* buffer, qint64 capacity) override;

  private:
    qint64 fillSpread(char* buffer, qint64 capacity);

    QIODevice& m_device;
};
