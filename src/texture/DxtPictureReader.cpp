/*
 * Gives the encoders pixel words with edge-clamped coordinates. ARGB32 and premultiplied ARGB32
 * are kept as they are, and other formats go through StraightColour::Of. ReadBlock copies four
 * rows directly when the block lies inside the picture, and otherwise reads pixel by pixel through
 * the clamping Pixel.
 */
#include "DxtPictureReader.h"

#include "texture/StraightColour.h"

#include <algorithm>

DxtPictureReader::DxtPictureReader(const QImage& picture)
    : m_picture(picture.format() == QImage::Format_ARGB32 ||
                        picture.format() == QImage::Format_ARGB32_Premultiplied
                    ? picture
                    : StraightColour::Of(picture)),
      m_width(m_picture.width()), m_height(m_picture.height()), m_bits(m_picture.constBits()),
      m_stride(m_picture.bytesPerLine()) {}

QRgb DxtPictureReader::Pixel(int x, int y) const {
    if (m_width <= 0 || m_height <= 0)
        return 0;
    // Clamping repeats the edge. For example, in a picture 6 pixels wide, a block at x 4 to 7
    // reads column 5 for x 6 and 7.
    x = std::clamp(x, 0, m_width - 1);
    y = std::clamp(y, 0, m_height - 1);
    return reinterpret_cast<const QRgb*>(m_bits + y * m_stride)[x];
}

DxtPictureReader::Block DxtPictureReader::ReadBlock(int blockX, int blockY) const {
    Block block{};
    const int x = blockX * 4, y = blockY * 4;
    // This is the fast path, used only when all sixteen pixels are inside the picture.
    if (x >= 0 && y >= 0 && x + 4 <= m_width && y + 4 <= m_height) {
        for (int row = 0; row < 4; ++row) {
            const auto* line = reinterpret_cast<const QRgb*>(m_bits + (y + row) * m_stride) + x;
            std::copy(line, line + 4, block.begin() + 4 * row);
        }
        return block;
    }
    for (int k = 0; k < 16; ++k)
        block[size_t(k)] = Pixel(x + k % 4, y + k / 4);
    return block;
}
