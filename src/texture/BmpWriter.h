#pragma once
#include <QByteArray>
#include <cstdint>

// Building BMP files in memory. Every offset written to lies inside the
// buffer the caller sized for the file.
class BmpWriter {
  public:
    static void PutLe16(QByteArray& out, qint64 at, uint16_t value);
    static void PutLe32(QByteArray& out, qint64 at, uint32_t value);
    // A zeroed file of `pixelOffset + imageSize` bytes with the file header and
    // the fields every info header version shares already filled in.
    static QByteArray Start(int pixelOffset, int infoHeaderSize, int width, int height, int bitsPerPixel,
                            qint64 imageSize);
};
