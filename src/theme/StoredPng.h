#pragma once
#include <QByteArray>
#include <QList>
#include <QRgb>

// PNG files of a theme folder's textures, written the quickest way every
// reader still takes: deflate's stored blocks and no row filters. The files
// are for editing and for version control, which compresses what it keeps;
// choosing filters for rows that are not compressed would only cost time.
// Rows are read straight from the texture's own bytes, without a picture in
// between. An empty array when memory is short or the sizes are out of range.
class StoredPng {
  public:
    // `width` x `height` pixels of 4 bytes in blue, green, red, alpha order
    // (straight alpha), rows `width` * 4 bytes apart.
    static QByteArray FromBgra(int width, int height, const uchar* pixels);
    // One byte per pixel, rows `width` bytes apart, indexing `palette`
    // (up to 256 entries; alpha kept where it is not opaque).
    static QByteArray FromIndexed(int width, int height, const QList<QRgb>& palette, const uchar* indices);
};
