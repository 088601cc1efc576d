#pragma once
#include "db/ByteSink.h"

#include <bzlib.h>

// Packs everything written into one bzip2 stream (900 kB blocks, level 9)
// and passes the packed bytes on to another sink.
class Bzip2Sink : public ByteSink {
public:
    explicit Bzip2Sink(ByteSink& packed);
    ~Bzip2Sink() override;
    // Flushes and ends the stream; false when anything failed.
    bool finish();

protected:
    bool store(const char* data, qint64 n) override;

private:
    bool run(int action);

    ByteSink& m_out;
    bz_stream m_bz{};
    bool m_open = false;
    QByteArray m_chunk;
};
