#pragma once
#include <QByteArray>

// bzip2 in memory. Decompression reads every stream of a file made of several
// concatenated streams, as parallel compressors write them.
class Bzip2 {
  public:
    // Above this the decompressed database could not be held anyway.
    static constexpr qint64 MaxDecompressed = qint64(1) << 31;

    // 0, DbTooShort for a damaged or truncated stream, DbOutOfMemory when the
    // content would exceed MaxDecompressed.
    static int Decompress(const QByteArray& compressed, QByteArray& out);
    // Level 9 (900 kB blocks), as the head unit's tools expect; one stream.
    static int Compress(const QByteArray& data, QByteArray& out);
};
