#include "db/Bzip2.h"
#include "db/DbStatus.h"

#include <bzlib.h>
#include <climits>

namespace {

constexpr qint64 Chunk = 1 << 20;

struct Stream {
    bz_stream bz{};
    bool open = false;
    ~Stream() { end(); }
    bool begin() {
        bz = bz_stream{};
        open = BZ2_bzDecompressInit(&bz, 0, 0) == BZ_OK;
        return open;
    }
    void end() {
        if (open)
            BZ2_bzDecompressEnd(&bz);
        open = false;
    }
};

// Decompresses one stream starting at `in`; returns the bytes it consumed, or -1.
qint64 decompressStream(const char* in, qint64 available, QByteArray& out, int& status) {
    Stream s;
    if (!s.begin()) {
        status = DbOutOfMemory;
        return -1;
    }
    qint64 consumed = 0;
    while (true) {
        if (out.capacity() - out.size() < Chunk) {
            if (out.size() + Chunk > Bzip2::MaxDecompressed) {
                status = DbOutOfMemory;
                return -1;
            }
            out.reserve(qMin(qMax(out.size() * 2, out.size() + Chunk), Bzip2::MaxDecompressed));
        }
        const qint64 room = out.capacity() - out.size();
        const qint64 feed = qMin<qint64>(available - consumed, UINT_MAX);
        s.bz.next_in = const_cast<char*>(in + consumed);
        s.bz.avail_in = unsigned(feed);
        const qint64 before = out.size();
        out.resize(before + room);
        s.bz.next_out = out.data() + before;
        s.bz.avail_out = unsigned(qMin<qint64>(room, UINT_MAX));
        const int rc = BZ2_bzDecompress(&s.bz);
        out.resize(out.size() - s.bz.avail_out);
        consumed += feed - s.bz.avail_in;
        if (rc == BZ_STREAM_END)
            return consumed;
        if (rc != BZ_OK || (consumed == available && s.bz.avail_out != 0)) {
            status = DbTooShort;
            return -1;
        }
    }
}

}  // namespace

int Bzip2::Decompress(const QByteArray& compressed, QByteArray& out) {
    out.clear();
    qint64 pos = 0;
    int status = DbOk;
    do {
        const qint64 used = decompressStream(compressed.constData() + pos, compressed.size() - pos, out, status);
        if (used < 0)
            return status;
        pos += used;
        // Trailing zero bytes after the last stream are padding, not a new stream.
    } while (pos < compressed.size() && compressed.mid(pos, 3) == "BZh");
    out.squeeze();
    return compressed.isEmpty() ? DbTooShort : DbOk;
}

int Bzip2::Compress(const QByteArray& data, QByteArray& out) {
    // bzip2's documented worst case: 1% larger plus 600 bytes.
    const quint64 bound = quint64(data.size()) + quint64(data.size()) / 100 + 601;
    if (bound > UINT_MAX)
        return DbOutOfMemory;
    out.resize(qsizetype(bound));
    unsigned int length = unsigned(bound);
    const int rc = BZ2_bzBuffToBuffCompress(out.data(), &length, const_cast<char*>(data.constData()),
                                            unsigned(data.size()), 9, 0, 0);
    if (rc != BZ_OK)
        return rc == BZ_MEM_ERROR ? DbOutOfMemory : DbWriteFailed;
    out.resize(length);
    return DbOk;
}
