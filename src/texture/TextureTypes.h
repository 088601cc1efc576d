#pragma once
#include <QString>
#include <cstdint>

// Storage types of a texture; the codes are the OpenGL internal formats the
// head unit hands straight to its GPU.
enum TextureType : uint32_t {
    TextureBmp32 = 0x80E1,  // BGRA bytes, no compression
    TextureDxt1A = 0x83F0,  // DXT1 without transparency
    TextureDxt1B = 0x83F1,  // DXT1 with 1-bit transparency
    TextureDxt2 = 0x83F2,   // DXT3 block layout, straight 4-bit alpha
    TextureDxt5 = 0x83F3,   // DXT5, interpolated alpha
    TextureBmp8_3 = 0x8B95, // 256 RGB palette entries, then indices
    TextureBmp8_4 = 0x8B96, // 256 RGBA palette entries, then indices
};

// Pixel-format words of the header.
enum TexturePixelFormat : uint32_t {
    PixelFormatBgra = 0x80E1,
    PixelFormatRgb = 0x1907,
    PixelFormatRgba = 0x1908,
};

// What the seven storage types have in common, looked up by type code.
class TextureTypes {
  public:
    static bool IsKnown(uint32_t type);
    // The four S3TC types, which store 4x4 blocks.
    static bool IsBlockType(uint32_t type);
    // Display name; "Unkown" (sic, as the head-unit tools have always shown it) for other codes.
    static QString Name(uint32_t type);
    // Data bytes a texture of this type and size holds; -1 for an unknown type.
    static qint64 DataSize(uint32_t type, int width, int height);
    // Width or height as the block types store it: rounded up to a multiple of 4.
    static int RoundToBlock(int size) { return (size + 3) & ~3; }
};
