/*
 * Creates, adds and removes whole texture elements in the texture section of a GraphicDB.
 * NewTextureDefaults builds a complete element, a header followed by zeroed pixel data, that
 * AddTexture can store. DeleteTexture refuses while any image names the texture, and UsedMessage
 * turns that refusal's list into text.
 */
#include "texture/TextureSlots.h"

#include "db/GraphicDB.h"
#include "texture/ImagePicture.h"
#include "texture/TexturePicture.h"
#include "texture/TxurHeader.h"

#include <QStringList>

QByteArray TextureSlots::NewTextureDefaults() {
    TxurHeader header;
    header.type = TextureBmp32;
    header.pixelFormat = PixelFormatBgra;
    header.width = DefaultWidth;
    header.height = DefaultHeight;
    // Four bytes per BGRA pixel: 480 x 234 x 4 = 449280 data bytes.
    header.dataSize = uint32_t(DefaultWidth * DefaultHeight * 4);
    header.compressed = 0;
    // The element starts zero-filled, so every pixel has all four bytes 0. WriteTo then overwrites
    // only the first 40 bytes.
    QByteArray element(TxurHeader::Size + qsizetype(header.dataSize), '\0');
    header.WriteTo(element);
    return element;
}

int TextureSlots::AddTexture(GraphicDB& db, const QByteArray& element) {
    const int section = TexturePicture::TextureSection(db);
    if (section < 0)
        return -1;
    const int slot = db.FirstFreeElement(section);
    if (slot < 0)
        return -1;
    // A free slot at or past the current count has to be inserted; a slot inside the section is an
    // empty one that is overwritten.
    const int status = slot < db.GetElementCount(section) ? db.SetElement(section, slot, element)
                                                          : db.InsertElement(section, slot, element);
    return status == DbOk ? slot : -1;
}

TextureSlots::DeleteResult TextureSlots::DeleteTexture(GraphicDB& db, int index) {
    DeleteResult result;
    const int section = TexturePicture::TextureSection(db);
    if (section < 0 || !db.HasElement(section, index))
        return result;
    // The usage check comes before removal, so a referenced texture is never removed; a non-empty
    // list leaves ok false.
    result.usedBy = ImagePicture::FindImagesUsingTexture(db, index);
    if (!result.usedBy.isEmpty())
        return result;
    result.ok = db.RemoveElement(section, index) == DbOk;
    return result;
}

QString TextureSlots::UsedMessage(int index, const QList<int>& usedBy) {
    QStringList images;
    for (int image : usedBy)
        images.append(QString::asprintf("IMAG%04X", image));
    return QString::asprintf("Texture %04X is used by ", index) + images.join(QStringLiteral(", "));
}
