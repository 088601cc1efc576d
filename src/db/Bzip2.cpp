/*
 * Packs and unpacks whole buffers in memory by putting the streaming bzip2 source or sink in front
 * of a MemorySource or MemorySink.
 */
#include "db/Bzip2.h"
#include "db/Bzip2Sink.h"
#include "db/Bzip2Source.h"
#include "db/DbStatus.h"
#include "db/MemorySource.h"

int Bzip2::Decompress(const QByteArray& compressed, QByteArray& out) {
    MemorySource packed(compressed);
    Bzip2Source source(packed);
    out.clear();
    constexpr qint64 Chunk = 1 << 20;
    while (true) {
        // Checked before growing, so `out` never passes MaxDecompressed.
        if (out.size() + Chunk > MaxDecompressed)
            return DbOutOfMemory;
        const qint64 at = out.size();
        out.resize(at + Chunk);
        const qint64 before = source.position();
        const bool full = source.read(out.data() + at, Chunk);
        // Shrinks to what read() actually delivered, measured by the position, because a short
        // read still keeps the bytes before the end.
        out.resize(at + (source.position() - before));
        if (source.error())
            return source.error();
        // A short read with no error means the data has ended.
        if (!full)
            return DbOk;
    }
}

int Bzip2::Compress(const QByteArray& data, QByteArray& out) {
    MemorySink packed;
    Bzip2Sink sink(packed);
    if (!sink.write(data) || !sink.finish())
        return DbWriteFailed;
    out = packed.bytes;
    return DbOk;
}
