/*
 * Collects written bytes until the block cut reports where a block ends, packs each cut chunk into
 * a Bzip2Block (on a thread of its own unless one thread is set), and hands finished blocks to the
 * splicer in the order they were cut. m_inFlight is a queue of futures taken from the front, so
 * that order holds whichever thread ends first. Once a step fails, store takes no more input, and
 * finish packs the leftover tail and drains the queue.
 */
#include "db/Bzip2Sink.h"
#include "db/ThisProcess.h"

namespace {

Bzip2Block pack(const QByteArray& chunk, Bzip2Memory* memory) {
    Bzip2Block block;
    if (!Bzip2Block::Compress(chunk.constData(), chunk.size(), block, memory))
        block.bitCount = -1;
    return block;
}

} // namespace

Bzip2Sink::Bzip2Sink(ByteSink& packed, int threads)
    : m_splicer(packed), m_threads(threads > 0 ? threads : ThisProcess::UsableCores()) {}

Bzip2Sink::~Bzip2Sink() {
    for (auto& f : m_inFlight)
        if (f.valid())
            f.wait();
}

bool Bzip2Sink::store(const char* data, qint64 n) {
    m_pending.append(data, n);
    while (!m_failed) {
        // The scan resumes at m_scanned so no byte is searched twice; a negative cut means no
        // block end yet.
        const qint64 cut = m_cut.scan(m_pending.constData() + m_scanned, m_pending.size() - m_scanned);
        if (cut < 0) {
            m_scanned = m_pending.size();
            break;
        }
        QByteArray chunk = m_pending.left(cut);
        m_pending.remove(0, cut);
        m_cut.reset();
        m_scanned = 0;
        m_failed = !submit(std::move(chunk));
    }
    return !m_failed;
}

bool Bzip2Sink::submit(QByteArray chunk) {
    // With one thread the block is packed here and wrapped in a ready future, so the queue is
    // handled the same way.
    if (m_threads == 1) {
        std::promise<Bzip2Block> done;
        done.set_value(pack(chunk, &m_memory));
        m_inFlight.push_back(done.get_future());
    } else {
        m_inFlight.push_back(std::async(
            std::launch::async, [c = std::move(chunk), memory = &m_memory] { return pack(c, memory); }));
    }
    // Keep every core busy, but hold no more than one block per core in waiting.
    while (!m_inFlight.empty() && int(m_inFlight.size()) >= m_threads)
        if (!spliceFront())
            return false;
    return true;
}

bool Bzip2Sink::spliceFront() {
    const Bzip2Block block = m_inFlight.front().get();
    m_inFlight.pop_front();
    return block.bitCount >= 0 && m_splicer.add(block);
}

bool Bzip2Sink::finish() {
    if (m_failed || !flush())
        return false;
    if (!m_pending.isEmpty() && !submit(std::exchange(m_pending, {})))
        return false;
    while (!m_inFlight.empty())
        if (!spliceFront())
            return false;
    return m_splicer.finish();
}
