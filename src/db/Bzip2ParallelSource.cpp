#include "db/Bzip2ParallelSource.h"
#include "db/Bzip2.h"
#include "db/Bzip2Source.h"
#include "db/DbStatus.h"
#include "db/MemorySource.h"
#include "db/SizedAllocation.h"
#include "db/ThisProcess.h"

#include <bzlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <system_error>

namespace {

constexpr qint64 ParallelInputChunk = 1 << 20;
// A piece that fails is joined with up to this many following ones before
// the sequential reader takes over: false signatures are rare (about one in
// 2^47 bit positions), so more than one inside a block means damage.
constexpr size_t MostJoined = 4;
// A block's signature and CRC: anything shorter is no block.
constexpr qint64 BlockHeadBits = 48 + 32;
constexpr qint64 OutputStep = 1 << 20;
constexpr qint64 MostMarksFrom = 1024;
constexpr qint64 MarkSpacing = 64;

// The block at bits [from, to) of `input` as a stream of its own: its
// stream CRC is the block's CRC, so libbz2 checks both as for any stream.
// Written in one pass: the four header bytes put the block on a byte
// boundary, the end signature and the CRC follow its last bit.
QByteArray frame(const char* input, qint64 from, qint64 to, int level) {
    constexpr qint64 Header = 4;
    const qint64 bits = to - from;
    QByteArray framed;
    SizedAllocation::Reserve(framed, Header + (bits + 48 + 32 + 7) / 8);
    framed.resize(Header + (bits + 48 + 32 + 7) / 8);
    char* out = framed.data();
    std::memcpy(out, "BZh", 3);
    out[3] = char('0' + level);
    Bzip2Bits::ExtractInto(input, from, to, out + Header);
    const qint64 tail = Header + bits / 8 + (bits % 8 ? 1 : 0);
    std::memset(out + tail, 0, size_t(framed.size() - tail));
    const qint64 end = Header * 8 + bits;
    Bzip2Bits::Put(out, end, Bzip2Bits::EndMagic, 48);
    Bzip2Bits::Put(out, end + 48, Bzip2Bits::At(input, from + 48, 32), 32);
    return framed;
}

// Unpacks one framed block into `out`, reusing its room (an earlier block's)
// and libbz2's working memory from `memory`: a fresh 3.6 MB array and a
// fresh output buffer for every block cost more page faults than the copying.
int unpackFrame(const QByteArray& framed, QByteArray& out, Bzip2Memory& memory) {
    bz_stream bz{};
    bz.bzalloc = Bzip2Memory::Allocate;
    bz.bzfree = Bzip2Memory::Release;
    bz.opaque = &memory;
    if (const int rc = BZ2_bzDecompressInit(&bz, 0, 0); rc != BZ_OK)
        return rc == BZ_MEM_ERROR ? DbOutOfMemory : DbTooShort;
    bz.next_in = const_cast<char*>(framed.constData());
    bz.avail_in = unsigned(framed.size());
    qint64 size = 0;
    int rc = BZ_OK;
    while (rc == BZ_OK) {
        if (out.size() - size < OutputStep) {
            if (out.size() + OutputStep > Bzip2::MaxDecompressed) {
                rc = BZ_MEM_ERROR;
                break;
            }
            SizedAllocation::Reserve(out, out.size() + OutputStep);
            out.resize(out.capacity());
        }
        const qint64 room = qMin<qint64>(out.size() - size, UINT_MAX);
        bz.next_out = out.data() + size;
        bz.avail_out = unsigned(room);
        rc = BZ2_bzDecompress(&bz);
        size += room - bz.avail_out;
        // All input taken and no end: the frame was cut inside the block.
        if (rc == BZ_OK && bz.avail_in == 0 && bz.avail_out > 0)
            rc = BZ_UNEXPECTED_EOF;
    }
    BZ2_bzDecompressEnd(&bz);
    out.truncate(size);
    if (rc == BZ_MEM_ERROR)
        return DbOutOfMemory;
    return rc == BZ_STREAM_END && bz.avail_in == 0 ? int(DbOk) : int(DbTooShort);
}

} // namespace

Bzip2ParallelSource::Bzip2ParallelSource(ByteSource& compressed, int threads, qint64 parallelFrom)
    : m_in(compressed), m_threads(threads > 0 ? threads : ThisProcess::UsableCores()),
      m_parallelFrom(parallelFrom) {}

Bzip2ParallelSource::~Bzip2ParallelSource() {
    dropPieces();
}

qint64 Bzip2ParallelSource::fill(char* buffer, qint64 capacity) {
    if (!m_decided) {
        m_decided = true;
        const qint64 known = m_in.remaining();
        // The compressed data is kept while it is read: past what any
        // database unpacks to, libbz2 alone streams it instead.
        if (m_threads < 2 || known < 0 || known < m_parallelFrom || known > Bzip2::MaxDecompressed)
            m_sequential = std::make_unique<Bzip2Source>(m_in);
    }
    if (m_sequential)
        return fillSequential(buffer, capacity);
    qint64 done = 0;
    while (done < capacity && !error()) {
        if (const qint64 left = m_block.size() - m_blockAt; left > 0) {
            const qint64 take = qMin(left, capacity - done);
            std::memcpy(buffer + done, m_block.constData() + m_blockAt, size_t(take));
            m_blockAt += take;
            done += take;
            continue;
        }
        if (m_finished || !nextBlock())
            break;
    }
    if (error())
        return -1;
    if (done == 0 && m_sequential)
        return fillSequential(buffer, capacity);
    return done;
}

qint64 Bzip2ParallelSource::fillSequential(char* buffer, qint64 capacity) {
    const qint64 before = m_sequential->position();
    m_sequential->read(buffer, capacity);
    if (m_sequential->error()) {
        setError(m_sequential->error());
        return -1;
    }
    return m_sequential->position() - before;
}

bool Bzip2ParallelSource::nextBlock() {
    keepSpare(std::exchange(m_block, {}));
    m_blockAt = 0;
    while (!error()) {
        if (m_tooManyMarks)
            return handOver();
        if (!m_inStream && !startStream())
            return false;
        dispatch();
        if (m_pieces.empty()) {
            if (m_committed < m_marks.size() && m_marks[m_committed].end) {
                if (!endStream())
                    return false;
                continue;
            }
            // The input ended (or failed) inside a block.
            return handOver();
        }
        Piece piece = std::move(m_pieces.front());
        m_pieces.pop_front();
        Unpacked unpacked = piece.result.get();
        if (unpacked.status != DbOk && !joinAfterFailure(piece.from, piece.to, unpacked))
            return handOver();
        const uint32_t crc = uint32_t(Bzip2Bits::At(m_input.constData(), m_marks[piece.from].bit + 48, 32));
        m_combined = (m_combined << 1 | m_combined >> 31) ^ crc;
        m_committed = piece.to;
        m_streamOut += unpacked.bytes.size();
        m_block = std::move(unpacked.bytes);
        // Keep the cores busy while this block is handed out.
        dispatch();
        if (!m_block.isEmpty())
            return true;
    }
    return false;
}

bool Bzip2ParallelSource::startStream() {
    const qint64 at = m_streamStart;
    // After the first stream, anything but another stream's signature is
    // padding and ends the data, as for the sequential reader.
    if (at > 0 && !(haveBytes(at + 3) && std::memcmp(m_input.constData() + at, "BZh", 3) == 0)) {
        m_finished = !error();
        return false;
    }
    if (!haveBytes(at + 4) || std::memcmp(m_input.constData() + at, "BZh", 3) != 0)
        return handOver();
    const char level = m_input[at + 3];
    if (level < '1' || level > '9')
        return handOver();
    // The first block (or the end, for an empty stream) follows the header.
    const qint64 first = (at + 4) * 8;
    while (m_scanned <= at + 4 && readMore()) {
    }
    const auto found = std::lower_bound(m_marks.begin(), m_marks.end(), first,
                                        [](const Bzip2Bits::Mark& m, qint64 bit) { return m.bit < bit; });
    if (found == m_marks.end() || found->bit != first)
        return handOver();
    m_level = level - '0';
    m_combined = 0;
    m_committed = m_next = size_t(found - m_marks.begin());
    m_inStream = true;
    return true;
}

bool Bzip2ParallelSource::endStream() {
    const qint64 end = m_marks[m_committed].bit;
    if (!haveBytes((end + 80 + 7) / 8) || Bzip2Bits::At(m_input.constData(), end + 48, 32) != m_combined)
        return handOver();
    dropPieces();
    m_streamStart = (end + 80 + 7) / 8;
    m_streamOut = 0;
    m_inStream = false;
    return true;
}

void Bzip2ParallelSource::dispatch() {
    m_next = qMax(m_next, m_committed);
    while (int(m_pieces.size()) < m_threads && haveMark(m_next) && !m_marks[m_next].end &&
           haveMark(m_next + 1)) {
        m_pieces.push_back({m_next, m_next + 1, unpack(m_next, m_next + 1, false)});
        ++m_next;
    }
}

bool Bzip2ParallelSource::joinAfterFailure(size_t from, size_t& to, Unpacked& unpacked) {
    const size_t failedTo = to;
    for (to = failedTo + 1; to <= failedTo + MostJoined && haveMark(to); ++to) {
        unpacked = unpack(from, to, true).get();
        if (unpacked.status != DbOk)
            continue;
        // The pieces cut at the false signatures are not blocks.
        while (!m_pieces.empty() && m_pieces.front().from < to) {
            m_pieces.front().result.wait();
            m_pieces.pop_front();
        }
        m_next = qMax(m_next, to);
        return true;
    }
    return false;
}

std::future<Bzip2ParallelSource::Unpacked> Bzip2ParallelSource::unpack(size_t from, size_t to, bool now) {
    const qint64 first = m_marks[from].bit;
    const qint64 last = m_marks[to].bit;
    if (last - first < BlockHeadBits) {
        std::promise<Unpacked> none;
        none.set_value({DbTooShort, {}});
        return none.get_future();
    }
    // Framed here: the input buffer may move as it grows, the frame does not.
    struct Job {
        QByteArray framed;
        Unpacked out;
    };
    auto job = std::make_shared<Job>();
    job->framed = frame(m_input.constData(), first, last, m_level);
    if (!m_spare.empty()) {
        job->out.bytes = std::move(m_spare.back());
        m_spare.pop_back();
    }
    // Shared, so the work is still here to do if no thread takes it.
    auto work = [job, memory = &m_memory] {
        job->out.status = unpackFrame(job->framed, job->out.bytes, *memory);
        return std::move(job->out);
    };
    if (!now) {
        try {
            return std::async(std::launch::async, work);
        } catch (const std::system_error&) {
            // No thread to be had: this one does the work.
        }
    }
    std::promise<Unpacked> done;
    done.set_value(work());
    return done.get_future();
}

bool Bzip2ParallelSource::readMore() {
    if (m_inputEnded || error())
        return false;
    if (m_input.size() < m_inputSize + ParallelInputChunk) {
        // The whole file in one allocation when its size is known.
        const qint64 known = qMax<qint64>(m_in.remaining(), 0);
        SizedAllocation::Reserve(
            m_input, std::max({m_inputSize + ParallelInputChunk, m_inputSize + known + 1, 2 * m_inputSize}));
        m_input.resize(m_input.capacity());
    }
    const qint64 before = m_in.position();
    m_in.read(m_input.data() + m_inputSize, ParallelInputChunk);
    const qint64 got = m_in.position() - before;
    m_inputSize += got;
    if (m_in.error()) {
        // As the sequential reader reports a read that fails (or is cancelled).
        setError(DbTooShort);
        return false;
    }
    m_inputEnded = got < ParallelInputChunk;
    // A signature starting in the last 6 bytes may go on in the next chunk.
    const qint64 last = m_inputEnded ? m_inputSize : m_inputSize - 6;
    if (last > m_scanned && !m_tooManyMarks) {
        Bzip2Bits::FindMarks(m_input.constData(), m_inputSize, m_scanned, last, m_marks);
        m_scanned = last;
        // Blocks are far apart in any stream worth threads; signatures
        // packed closer (a made-up file) would take more memory than the
        // data, so libbz2 alone reads such a file.
        m_tooManyMarks = m_marks.size() > size_t(MostMarksFrom + m_inputSize / MarkSpacing);
    }
    return got > 0;
}

bool Bzip2ParallelSource::haveMark(size_t index) {
    while (m_marks.size() <= index && readMore()) {
    }
    return m_marks.size() > index;
}

bool Bzip2ParallelSource::haveBytes(qint64 size) {
    while (m_inputSize < size && readMore()) {
    }
    return m_inputSize >= size;
}

void Bzip2ParallelSource::dropPieces() {
    for (Piece& piece : m_pieces)
        if (piece.result.valid())
            piece.result.wait();
    m_pieces.clear();
}

void Bzip2ParallelSource::keepSpare(QByteArray bytes) {
    // One buffer per piece in flight and the one handed out is all that is
    // ever needed at once.
    if (int(m_spare.size()) <= m_threads && bytes.capacity() > 0) {
        bytes.truncate(0);
        m_spare.push_back(std::move(bytes));
    }
}

bool Bzip2ParallelSource::handOver() {
    dropPieces();
    m_marks = {};
    while (readMore()) {
    }
    if (error())
        return false;
    m_rest = std::make_unique<MemorySource>(
        QByteArray::fromRawData(m_input.constData() + m_streamStart, m_inputSize - m_streamStart));
    m_sequential = std::make_unique<Bzip2Source>(*m_rest);
    // What was handed out of this stream already passed its block CRCs.
    if (m_sequential->skip(m_streamOut) != m_streamOut)
        setError(m_sequential->error() ? m_sequential->error() : int(DbTooShort));
    return false;
}
