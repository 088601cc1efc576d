#pragma once
#include "db/ByteSource.h"
#include "db/Bzip2Bits.h"
#include "db/Bzip2Memory.h"

#include <deque>
#include <future>
#include <memory>
#include <vector>

class Bzip2Source;
class MemorySource;

// Unpacks bzip2 data on every core: the blocks of a stream are found by
// their signatures, each is framed as a stream of its own and unpacked by
// libbz2 on a thread of its own, and the pieces are handed out in order with
// every block CRC and the stream CRC checked as libbz2 checks them.
//
// A block signature can also occur by chance inside compressed data. A piece
// cut at such a false place fails to unpack and is joined with the next one.
// Anything else that does not go as expected (a damaged block, a stream CRC
// that does not match, a truncated file, a header libbz2 would refuse) hands
// the rest over to the sequential reader, from the start of the stream it
// occurs in (what was handed out already is skipped), so the bytes and the
// error are always the ones libbz2 alone would give. A single core, inputs
// too small for threads to pay, of unknown size, or larger than any
// database use the sequential reader from the start.
//
// Memory: the compressed data read so far, kept until the end, and one
// unpacked block per thread.
class Bzip2ParallelSource : public ByteSource {
  public:
    // Below this many compressed bytes the threads cost more than they save.
    static constexpr qint64 DefaultParallelFrom = 256 << 10;

    // `threads` 0 uses every usable core.
    explicit Bzip2ParallelSource(ByteSource& compressed, int threads = 0,
                                 qint64 parallelFrom = DefaultParallelFrom);
    ~Bzip2ParallelSource() override;

    // Whether the sequential reader took over the data after the threads
    // had started on it.
    bool handedOver() const { return m_rest != nullptr; }

  protected:
    qint64 fill(char* buffer, qint64 capacity) override;

  private:
    struct Unpacked {
        int status = 0;
        QByteArray bytes;
    };
    struct Piece {
        size_t from, to; // indices into m_marks
        std::future<Unpacked> result;
    };

    qint64 fillSequential(char* buffer, qint64 capacity);
    bool nextBlock();
    bool startStream();
    bool endStream();
    void dispatch();
    // Unpacks [from, to + 1), [from, to + 2)... in place of the failed piece
    // [from, to); on success `to` and `unpacked` are the joined piece's.
    bool joinAfterFailure(size_t from, size_t& to, Unpacked& unpacked);
    std::future<Unpacked> unpack(size_t from, size_t to, bool now);
    bool readMore();
    bool haveMark(size_t index);
    bool haveBytes(qint64 size);
    void dropPieces();
    void keepSpare(QByteArray bytes);
    bool handOver();

    ByteSource& m_in;
    int m_threads;
    qint64 m_parallelFrom;
    bool m_decided = false;
    bool m_finished = false;

    // The sequential reader: for small inputs straight on m_in, after a hand
    // over on m_rest (the current stream onwards).
    std::unique_ptr<MemorySource> m_rest;
    std::unique_ptr<Bzip2Source> m_sequential;

    QByteArray m_input; // every compressed byte read so far
    qint64 m_inputSize = 0;
    bool m_inputEnded = false;
    qint64 m_scanned = 0; // bytes searched for signatures
    std::vector<Bzip2Bits::Mark> m_marks;
    bool m_tooManyMarks = false;

    qint64 m_streamStart = 0; // byte offset of the current stream in m_input
    bool m_inStream = false;
    int m_level = 9;
    uint32_t m_combined = 0; // the stream CRC of the blocks handed out
    qint64 m_streamOut = 0;  // bytes handed out from the current stream
    size_t m_committed = 0;  // mark where the next block to hand out starts
    size_t m_next = 0;       // mark where the next piece to dispatch starts
    std::deque<Piece> m_pieces;

    QByteArray m_block; // the unpacked block being handed out
    qint64 m_blockAt = 0;
    std::vector<QByteArray> m_spare; // room of blocks handed out, for the next ones
    Bzip2Memory m_memory;            // libbz2's working memory, shared by the pieces
};
