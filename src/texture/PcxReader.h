#pragma once
#include <QByteArray>
#include <QImage>

// Reader for ZSoft PCX pictures, which Qt has no plugin for: 8-bit paletted
// (one plane, palette at the end of the file, grey levels when it is missing)
// and 24-bit colour (three 8-bit planes), RLE or uncompressed.
// Every size is checked against the file before anything is allocated; a
// damaged or truncated file gives an empty picture.
class PcxReader {
public:
    static constexpr int HeaderSize = 128;
    static constexpr qint64 MaxPixels = qint64(8192) * 8192;

    // Whether the bytes start like a PCX file this reader understands.
    static bool CanRead(const QByteArray& bytes);
    // Premultiplied ARGB32 picture, or an empty one.
    static QImage Read(const QByteArray& bytes);
};
