// Transparency mask files applied to a small picture.
#include "../FuzzInput.h"
#include "texture/MaskFile.h"

#include <QImage>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The selector byte gives a side length of 1 to 16; for example, 0x13 gives 1 + 19 % 16 = 4.
    const int side = 1 + FuzzInput::Selector(data, size) % 16;
    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    picture.fill(qRgba(40, 80, 120, 255));
    const bool applied = MaskFile::ApplyMask(FuzzInput::Rest(data, size), picture);
    // The mask must never resize the picture, whether or not it was applied.
    FuzzInput::Expect(picture.size() == QSize(side, side));
    if (applied)
        MaskFile::EncodeMask(picture);
    return 0;
}
