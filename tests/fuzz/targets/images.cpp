// Image elements over a small texture section: entries, pictures cut from
// their textures, and the integrity check of the result.
#include "../FuzzInput.h"
#include "db/ContainerFormat.h"
#include "db/GraphicDB.h"
#include "texture/ImagePicture.h"
#include "texture/ImageRecord.h"
#include "texture/TextureEncoder.h"
#include "check/DatabaseCheck.h"

namespace {
// Builds a container with a TXUR2000 section holding one opaque 8 × 4 texture and an empty
// element, and an IMAG2000 section holding only the fuzz input. This gives image entries real
// textures to cut from.
QByteArray Textures(const QByteArray& image) {
    TxurHeader header;
    header.width = 8;
    header.height = 4;
    QImage picture(8, 4, QImage::Format_ARGB32_Premultiplied);
    picture.fill(qRgba(10, 20, 30, 255));
    QList<DbSection> sections(2);
    sections[0].name = "TXUR2000";
    sections[0].elements = {*TextureEncoder::EncodeTexture(header, picture), {}};
    sections[1].name = "IMAG2000";
    sections[1].elements = {image};
    return ContainerFormat::Write(DbHeader::Default(), sections, false);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray element = FuzzInput::Bytes(data, size);
    const ImageRecord image(element);
    FuzzInput::Expect(image.bytes() == element);
    image.entries();
    GraphicDB db;
    // Empty input is skipped, and so is any container the loader refuses with a nonzero status.
    if (element.isEmpty() || db.LoadBytes(Textures(element), false) != 0)
        return 0;
    // At most the first four pictures are cut, whatever count the record claims. Each picture must
    // be null or at most 8192 on a side.
    for (int i = 0; i < qMin(image.count(), 4); ++i) {
        const QImage picture = ImagePicture::LoadImagePicture(db, 0, i);
        FuzzInput::Expect(picture.isNull() || (picture.width() <= 8192 && picture.height() <= 8192));
    }
    // Only a crash counts here; the problems found are not inspected.
    DatabaseCheck::Run(db);
    return 0;
}
