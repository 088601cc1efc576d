#include "DxtPictureReader.h"

#include <algorithm>

DxtPictureReader::DxtPictureReader(const QImage& picture)
    : m_picture(picture.format() == QImage::Format_ARGB32_Premultiplied
                    ? picture
                    : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied))
    , m_width(m_picture.width())
    , m_height(m_picture.height())
{
}

QRgb DxtPictureReader::Pixel(int x, int y) const
{
    if (m_width <= 0 || m_height <= 0)
        return 0;
    x = std::clamp(x, 0, m_width - 1);
    y = std::clamp(y, 0, m_height - 1);
    return reinterpret_cast<const QRgb*>(m_picture.constScanLine(y))[x];
}

DxtPictureReader::Block DxtPictureReader::ReadBlock(int blockX, int blockY) const
{
    Block block{};
    for (int k = 0; k < 16; ++k)
        block[size_t(k)] = Pixel(blockX * 4 + k % 4, blockY * 4 + k / 4);
    return block;
}
