/*
 * Reads and replaces textures in a database's TXUR section. The section is looked up on every
 * call, and decoding and encoding are left to TextureDecoder and TextureEncoder.
 */
#include "texture/TexturePicture.h"

#include "db/GraphicDB.h"
#include "texture/PictureFit.h"
#include "texture/TextureDecoder.h"
#include "texture/TextureEncoder.h"

int TexturePicture::TextureSection(const GraphicDB& db) {
    return db.FindSection(QByteArrayLiteral("TXUR"));
}

std::optional<TxurHeader> TexturePicture::TextureHeader(const GraphicDB& db, int element) {
    // Only the first TxurHeader::Size bytes are fetched, so a texture's data is not read just to
    // get its header.
    return TxurHeader::FromElement(db.GetElementHead(TextureSection(db), element, TxurHeader::Size));
}

QImage TexturePicture::LoadTexturePicture(const GraphicDB& db, int element) {
    const int section = TextureSection(db);
    if (section < 0)
        return {};
    return TextureDecoder::DecodeTexture(db.GetElement(section, element));
}

QImage TexturePicture::LoadStraightPicture(const GraphicDB& db, int element) {
    const int section = TextureSection(db);
    if (section < 0)
        return {};
    return TextureDecoder::DecodeStraight(db.GetElement(section, element));
}

bool TexturePicture::ReplaceTexturePicture(GraphicDB& db, int element, const QImage& picture) {
    const int section = TextureSection(db);
    if (section < 0 || picture.isNull())
        return false;
    const auto header = TextureHeader(db, element);
    if (!header || !TextureTypes::IsKnown(header->type))
        return false;
    // The picture is rescaled to exactly the stored size so that EncodeTexture's size check
    // passes; the encoder then rounds block types up to whole blocks.
    const QImage scaled = PictureFit::Rescale(picture, header->width, header->height);
    const auto encoded = TextureEncoder::EncodeTexture(*header, scaled);
    // The store is attempted only when encoding succeeded, and any result other than DbOk counts
    // as failure.
    return encoded && db.SetElement(section, element, *encoded) == DbOk;
}
