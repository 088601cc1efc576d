// Texture elements: the header, the decoders of every type, and for small
// pictures the encoders and a second decode of what they wrote.
#include "../FuzzInput.h"
#include "texture/TextureDecoder.h"
#include "texture/TextureEncoder.h"
#include "texture/TextureTypes.h"
#include "texture/TxurHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray element = FuzzInput::Bytes(data, size);
    const auto header = TxurHeader::FromElement(element);
    if (!header)
        return 0;
    FuzzInput::Expect(header->ToBytes() == element.left(TxurHeader::Size));
    const QImage picture = TextureDecoder::DecodeTexture(*header, element);
    if (picture.isNull() || picture.width() > 32 || picture.height() > 32)
        return 0;
    FuzzInput::Expect(picture.size() == QSize(header->width, header->height));
    const auto encoded = TextureEncoder::EncodeTexture(*header, picture);
    if (!encoded)
        return 0;
    // Block types are stored in whole 4 x 4 blocks: the encoder rounds the
    // size up, so a 4 x 1 texture comes back 4 x 4.
    const QImage again = TextureDecoder::DecodeTexture(*encoded);
    const auto stored = TxurHeader::FromElement(*encoded);
    FuzzInput::Expect(stored && again.size() == QSize(stored->width, stored->height));
    const auto rounded = [&](int side) {
        return TextureTypes::IsBlockType(stored->type) ? TextureTypes::RoundToBlock(side) : side;
    };
    FuzzInput::Expect(again.size() == QSize(rounded(picture.width()), rounded(picture.height())));
    return 0;
}
