/*
 * Encodes a picture under a texture header built from the given type and the picture's size,
 * giving an empty array on failure.
 */
#include "sample/SampleTexture.h"

#include "texture/TextureEncoder.h"
#include "texture/TxurHeader.h"

QByteArray SampleTexture::Encode(uint32_t type, const QImage& picture) {
    TxurHeader header;
    header.type = type;
    header.width = uint16_t(picture.width());
    header.height = uint16_t(picture.height());
    return TextureEncoder::EncodeTexture(header, picture).value_or(QByteArray());
}
