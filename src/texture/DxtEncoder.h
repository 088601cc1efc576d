#pragma once
#include <QByteArray>
#include <QImage>
#include <array>
#include <cstdint>

// S3TC block compressor for the head unit's texture types. Each block's
// endpoints come from an exhaustive search over the block's own colours
// (and five fixed alpha schemes for DXT5); the output is fixed to the byte
// by that search, so faster code paths must reproduce it exactly.
class DxtEncoder {
  public:
    using Block = std::array<QRgb, 16>;

    struct ColorEndpoints {
        uint16_t color0 = 0;
        uint16_t color1 = 0;
        bool transparent = false;
        // 8-bit endpoint colours the index choice measures against
        // (colour0 may be pure white, which the 5:6:5 value cannot hold).
        QRgb rgb0 = 0;
        QRgb rgb1 = 0;
    };
    struct AlphaEndpoints {
        uint8_t alpha0 = 255;
        uint8_t alpha1 = 255;
    };

    // picture is premultiplied ARGB32 (converted otherwise); W and H are
    // multiples of 4, pixels beyond the picture repeat its edge. An empty
    // result means W or H was refused: negative, not a multiple of 4, or
    // an area above 2^31 - 1 pixels. threads <= 0 uses every core; the
    // bytes do not depend on it.
    static QByteArray EncodeDxt1(const QImage& picture, int W, int H, bool* transparent, int threads = 0);
    static QByteArray EncodeDxt2(const QImage& picture, int W, int H, int threads = 0);
    static QByteArray EncodeDxt5(const QImage& picture, int W, int H, int threads = 0);

    // Truncates the block's colours to 5:6:5 in place, then picks endpoints.
    static ColorEndpoints ChooseColorEndpoints(Block& block, bool allowTransparent);
    static AlphaEndpoints ChooseAlphaEndpoints(const Block& block);

    // 2-bit index word of an already truncated block, pixel k at bits 2k.
    static uint32_t ColorIndices(const Block& block, const ColorEndpoints& endpoints);
    // 48-bit field of 3-bit alpha indices, pixel k at bits 3k.
    static uint64_t AlphaIndices(const Block& block, const AlphaEndpoints& endpoints);
};
