/*
 * Fills the header fields of a BMP file into a zero-filled buffer sized for the whole file,
 * leaving the other fields and the pixels to the caller.
 */
#include "texture/BmpWriter.h"

#include <QtEndian>

void BmpWriter::PutLe16(QByteArray& out, qint64 at, uint16_t value) {
    qToLittleEndian(value, out.data() + at);
}

void BmpWriter::PutLe32(QByteArray& out, qint64 at, uint32_t value) {
    qToLittleEndian(value, out.data() + at);
}

QByteArray BmpWriter::Start(int pixelOffset, int infoHeaderSize, int width, int height, int bitsPerPixel,
                            qint64 imageSize) {
    // Fields left unset, such as compression and the colour counts, stay zero.
    QByteArray out(pixelOffset + imageSize, '\0');
    out[0] = 'B';
    out[1] = 'M';
    PutLe32(out, 2, uint32_t(pixelOffset + imageSize));
    PutLe32(out, 10, uint32_t(pixelOffset));
    PutLe32(out, 14, uint32_t(infoHeaderSize));
    PutLe32(out, 18, uint32_t(width));
    PutLe32(out, 22, uint32_t(height)); // positive: rows bottom to top
    // The plane count is always 1.
    PutLe16(out, 26, 1);
    PutLe16(out, 28, uint16_t(bitsPerPixel));
    PutLe32(out, 34, uint32_t(imageSize));
    return out;
}
