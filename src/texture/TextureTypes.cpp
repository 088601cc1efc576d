/*
 * Maps the seven texture type codes to whether they are known, whether they are block-compressed,
 * their display names and their data sizes. Each function switches on the same codes, so a new
 * type must be added to every one of them.
 */
#include "texture/TextureTypes.h"

bool TextureTypes::IsKnown(uint32_t type) {
    switch (type) {
    case TextureBmp32:
    case TextureDxt1A:
    case TextureDxt1B:
    case TextureDxt2:
    case TextureDxt5:
    case TextureBmp8_3:
    case TextureBmp8_4:
        return true;
    default:
        return false;
    }
}

bool TextureTypes::IsBlockType(uint32_t type) {
    return type == TextureDxt1A || type == TextureDxt1B || type == TextureDxt2 || type == TextureDxt5;
}

QString TextureTypes::Name(uint32_t type) {
    switch (type) {
    case TextureBmp32:
        return QStringLiteral("BMP32bit");
    case TextureDxt1A:
        return QStringLiteral("DXT1A");
    case TextureDxt1B:
        return QStringLiteral("DXT1B");
    case TextureDxt2:
        return QStringLiteral("DXT2");
    case TextureDxt5:
        return QStringLiteral("DXT5");
    case TextureBmp8_3:
        return QStringLiteral("BMP8.3");
    case TextureBmp8_4:
        return QStringLiteral("BMP8.4");
    default:
        return QStringLiteral("Unkown");
    }
}

qint64 TextureTypes::DataSize(uint32_t type, int width, int height) {
    const qint64 pixels = qint64(width) * height;
    switch (type) {
    case TextureBmp32:
        return pixels * 4;
    case TextureDxt1A:
    case TextureDxt1B:
        // Half a byte per pixel: 480 x 234 pixels give 56160 bytes.
        return pixels / 2;
    case TextureDxt2:
    case TextureDxt5:
        return pixels;
    case TextureBmp8_3:
        // The palette comes before the indices: 256 entries x 3 bytes = 768 here, and x 4 = 1024
        // for BMP8.4.
        return pixels + 768;
    case TextureBmp8_4:
        return pixels + 1024;
    default:
        return -1;
    }
}
