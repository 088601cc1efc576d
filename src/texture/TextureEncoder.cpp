/*
 * Builds a whole texture element from a picture. EncodeTexture checks the header's type and size
 * and rounds block types up to whole blocks. It converts the picture to the colour form SourceOf
 * picks, then hands it to the encoder for that type. It checks the byte count against the data
 * size of the type produced, and writes a header whose type, size, format and offset fields follow
 * from the result.
 */
#include "texture/TextureEncoder.h"

#include "texture/DxtEncoder.h"
#include "texture/PaletteEncoder.h"
#include "texture/StraightColour.h"

#include <limits>

namespace {

struct Encoded {
    QByteArray data;
    uint32_t type = 0;
};

Encoded EncodeBgra(const QImage& picture) {
    QByteArray data;
    data.reserve(qsizetype(picture.width()) * picture.height() * 4);
    for (int y = 0; y < picture.height(); ++y)
        data.append(reinterpret_cast<const char*>(picture.constScanLine(y)), qsizetype(picture.width()) * 4);
    return {data, TextureBmp32};
}

// `picture` is in the colour SourceOf gives the type.
Encoded EncodeData(uint32_t type, const QImage& picture, int w, int h) {
    switch (type) {
    case TextureBmp32:
        return EncodeBgra(picture);
    case TextureDxt1A:
    case TextureDxt1B: {
        bool transparent = false;
        QByteArray data = DxtEncoder::EncodeDxt1(picture, w, h, &transparent);
        // The encoder reports whether any pixel came out transparent, and that alone picks DXT1B
        // over DXT1A.
        return {data, transparent ? uint32_t(TextureDxt1B) : uint32_t(TextureDxt1A)};
    }
    case TextureDxt2:
        return {DxtEncoder::EncodeDxt2(picture, w, h), type};
    case TextureDxt5:
        return {DxtEncoder::EncodeDxt5(picture, w, h), type};
    case TextureBmp8_3:
        return {PaletteEncoder::EncodePalette8(picture, w, h, 3), type};
    case TextureBmp8_4:
        return {PaletteEncoder::EncodeShownPalette8(picture, w, h), type};
    default:
        return {};
    }
}

uint32_t PixelFormatOf(uint32_t type) {
    if (type == TextureBmp8_3)
        return PixelFormatRgb;
    if (type == TextureBmp8_4)
        return PixelFormatRgba;
    return PixelFormatBgra;
}

// Textures hold straight colour, which the decoder premultiplies. The
// palette with alpha weighs colours by what they show, so it starts from the
// premultiplied picture and stores its entries straight itself.
QImage SourceOf(uint32_t type, const QImage& picture) {
    return type == TextureBmp8_4 ? picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                 : StraightColour::Of(picture);
}

} // namespace

std::optional<QByteArray> TextureEncoder::EncodeTexture(const TxurHeader& header, const QImage& picture) {
    if (!TextureTypes::IsKnown(header.type) || header.width == 0 || header.height == 0 ||
        picture.size() != QSize(header.width, header.height))
        return std::nullopt;
    const bool blocks = TextureTypes::IsBlockType(header.type);
    const int w = blocks ? TextureTypes::RoundToBlock(header.width) : header.width;
    const int h = blocks ? TextureTypes::RoundToBlock(header.height) : header.height;
    // The rounded size must still fit the header's 16-bit width and height fields.
    if (w > std::numeric_limits<uint16_t>::max() || h > std::numeric_limits<uint16_t>::max())
        return std::nullopt;

    const Encoded encoded = EncodeData(header.type, SourceOf(header.type, picture), w, h);
    // The byte count is checked against the type actually produced, since a DXT1 request may come
    // back as either DXT1 type.
    if (encoded.data.size() != TextureTypes::DataSize(encoded.type, w, h))
        return std::nullopt;

    TxurHeader out = header;
    out.type = encoded.type;
    out.width = uint16_t(w);
    out.height = uint16_t(h);
    out.pixelFormat = PixelFormatOf(encoded.type);
    // Only BGRA is marked uncompressed; the palette and block types count as compressed.
    out.compressed = encoded.type == TextureBmp32 ? 0 : 1;
    out.dataSize = uint32_t(encoded.data.size());
    out.dataOffset = TxurHeader::Size; // the data follows the header directly
    return out.ToBytes() + encoded.data;
}
