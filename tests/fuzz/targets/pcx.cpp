// PCX pictures.
#include "../FuzzInput.h"
#include "texture/PcxReader.h"
#include "texture/PictureLimit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = FuzzInput::Bytes(data, size);
    const QImage picture = PcxReader::Read(bytes);
    // Any picture Read returns must fit PictureLimit. CanRead must also accept every input that
    // Read decodes.
    FuzzInput::Expect(picture.isNull() || PictureLimit::Fits(picture.width(), picture.height()));
    FuzzInput::Expect(picture.isNull() || PcxReader::CanRead(bytes));
    return 0;
}
