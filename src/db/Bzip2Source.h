#pragma once
#include "db/ByteSource.h"

#include <bzlib.h>

// Unpacks bzip2 data from another source as it is read, stream after stream,
// so a file made of several concatenated streams (as parallel compressors
// write them) reads whole.
class Bzip2Source : public ByteSource {
  public:
    explicit Bzip2Source(ByteSource& compressed);
    ~Bzip2Source() override;

  protected:
    qint64 fill(char* buffer, qint64 capacity) override;

  private:
    bool startStream();
    bool refillInput();

    ByteSource& m_in;
    bz_stream m_bz{};
    bool m_open = false;
    bool m_finished = false;
    QByteArray m_input;
};
