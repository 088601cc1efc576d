#pragma once
#include <QImage>
#include <array>

// Read access to the 32-bit words the encoders store. ARGB32 pictures are
// read as they stand, whichever of the two alpha conventions they are in
// (the caller has chosen the words to store); other formats are turned into
// straight ARGB32.
// Coordinates beyond the picture repeat its nearest edge pixel, so a
// texture rounded up to whole blocks never reads outside the picture;
// an empty picture reads as transparent black.
class DxtPictureReader {
  public:
    using Block = std::array<QRgb, 16>;

    explicit DxtPictureReader(const QImage& picture);

    QRgb Pixel(int x, int y) const;
    // Pixel k of the block is at column k % 4, row k / 4.
    Block ReadBlock(int blockX, int blockY) const;

  private:
    QImage m_picture;
    int m_width = 0;
    int m_height = 0;
    // Read-only views of m_picture's pixels; constBits() never detaches,
    // so workers may share one reader.
    const uchar* m_bits = nullptr;
    qsizetype m_stride = 0;
};
