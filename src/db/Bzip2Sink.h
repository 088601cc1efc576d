#pragma once
#include "db/ByteSink.h"
#include "db/Bzip2Block.h"
#include "db/Bzip2BlockCut.h"
#include "db/Bzip2Memory.h"
#include "db/Bzip2Splicer.h"

#include <deque>
#include <future>

// Packs everything written into one standard bzip2 stream (900 kB blocks,
// level 9) and passes the packed bytes on to another sink. The input is cut
// where a single-threaded compressor would end its blocks, the blocks are
// packed on every core at once, and their bits are joined in order, so the
// stream is the very one `bzip2 -9` would write, only sooner.
class Bzip2Sink : public ByteSink {
  public:
    // `threads` 0 uses every core.
    explicit Bzip2Sink(ByteSink& packed, int threads = 0);
    ~Bzip2Sink() override;
    // Flushes and ends the stream; false when anything failed.
    bool finish();

  protected:
    bool store(const char* data, qint64 n) override;

  private:
    bool submit(QByteArray chunk);
    bool spliceFront();

    Bzip2Splicer m_splicer;
    Bzip2BlockCut m_cut;
    QByteArray m_pending; // input of the block being filled
    qint64 m_scanned = 0; // how much of m_pending the cut has seen
    int m_threads;
    Bzip2Memory m_memory; // shared by the blocks packed for this stream
    std::deque<std::future<Bzip2Block>> m_inFlight;
    bool m_failed = false;
};
