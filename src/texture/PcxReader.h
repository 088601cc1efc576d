#pragma once
#include <QByteArray>
#include <QImage>

// Reader for ZSoft PCX pictures, which Qt has no plugin for: 8-bit paletted
// (one plane, palette at the end of the file, grey levels when it is missing),
// 24-bit colour and 32-bit colour with alpha (three or four 8-bit planes),
// and pictures of up to 16 colours from the header's palette (1, 2 or 4 bits
// packed in one plane, or one bit in each of up to four planes), RLE or
// uncompressed.
// Every size the header gives (the window, planes x bytes per line x height,
// bytes per line against the width) is checked against PictureLimit and the
// file before anything is allocated or unpacked; a
// damaged or truncated file gives an empty picture.
class PcxReader {
  public:
    static constexpr int HeaderSize = 128;
    // Plane bytes of every line: four planes of the largest picture, padded.
    static constexpr qint64 MaxUnpackedBytes = qint64(4) * (8192 + 3) * 8192;

    // Whether the bytes start like a PCX file this reader understands.
    static bool CanRead(const QByteArray& bytes);
    // Premultiplied ARGB32 picture, or an empty one.
    static QImage Read(const QByteArray& bytes);
};
