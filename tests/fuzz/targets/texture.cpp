// Texture elements: the header, the decoders of every type, and for small
// pictures the encoders and a second decode of what they wrote.
#include "../FuzzInput.h"
#include "texture/TextureDecoder.h"
#include "texture/TextureEncoder.h"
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
    if (encoded)
        FuzzInput::Expect(TextureDecoder::DecodeTexture(*encoded).size() == picture.size());
    return 0;
}
