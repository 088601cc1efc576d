#include "texture/ImagePicture.h"

#include "db/GraphicDB.h"
#include "texture/ImageRecord.h"
#include "texture/PictureFit.h"
#include "texture/TextureEncoder.h"
#include "texture/TexturePicture.h"
#include "texture/TextureTypes.h"
#include "texture/TxurHeader.h"

#include <QSet>
#include <algorithm>
#include <cstring>

namespace {

// Distinct textures an image names, ascending.
QList<int> TexturesOf(const ImageRecord& record)
{
    QList<int> textures;
    for (const ImageEntry& e : record.entries())
        textures.append(e.texture);
    std::sort(textures.begin(), textures.end());
    textures.erase(std::unique(textures.begin(), textures.end()), textures.end());
    return textures;
}

QRect EntryRectangle(const ImageEntry& e) { return QRect(e.left, e.top, e.width(), e.height()); }

// A damaged record can ask for 65535 x 65535 pixels: such pictures are refused, not allocated.
bool PictureSize(int w, int h) { return w > 0 && h > 0 && qint64(w) * h <= PictureFit::MaxScaledPixels; }

// Block textures: every 4x4 block that `changed` does not touch takes its
// bytes from the old element, so re-encoding one rectangle never alters the
// pixels other images cut from the same texture. Nothing is kept when the
// two elements do not share a layout.
void KeepUntouchedBlocks(const QByteArray& old, QByteArray& fresh, const QRect& changed)
{
    const auto a = TxurHeader::FromElement(old), b = TxurHeader::FromElement(fresh);
    if (!a || !b || a->type != b->type || !TextureTypes::IsBlockType(a->type) || a->width != b->width ||
        a->height != b->height || a->dataOffset != b->dataOffset || a->dataSize != b->dataSize)
        return;
    const qint64 size = TextureTypes::DataSize(a->type, a->width, a->height);
    const qint64 blocksX = TextureTypes::RoundToBlock(a->width) / 4, blocksY = TextureTypes::RoundToBlock(a->height) / 4;
    if (size <= 0 || blocksX * blocksY == 0 || a->dataOffset > old.size() || size > old.size() - a->dataOffset ||
        size > fresh.size() - qint64(a->dataOffset))
        return;
    const qint64 blockBytes = size / (blocksX * blocksY);
    for (qint64 by = 0; by < blocksY; ++by)
        for (qint64 bx = 0; bx < blocksX; ++bx) {
            if (changed.intersects(QRect(int(bx * 4), int(by * 4), 4, 4)))
                continue;
            const qint64 at = a->dataOffset + (by * blocksX + bx) * blockBytes;
            std::memcpy(fresh.data() + at, old.constData() + at, size_t(blockBytes));
        }
}

}  // namespace

int ImagePicture::ImageSection(const GraphicDB& db) { return db.FindSection(QByteArrayLiteral("IMAG")); }

ImageRecord ImagePicture::LoadImageRecord(const GraphicDB& db, int image)
{
    const int section = ImageSection(db);
    if (section < 0)
        return {};
    return ImageRecord(db.GetElement(section, image));
}

QList<int> ImagePicture::FindImagesUsingTexture(const GraphicDB& db, int texture)
{
    QList<int> images;
    const int section = ImageSection(db);
    const int n = section < 0 ? 0 : db.GetElementCount(section);
    for (int i = 0; i < n; ++i)
        if (TexturesOf(ImageRecord(db.GetElement(section, i))).contains(texture))
            images.append(i);
    return images;
}

QHash<int, QList<int>> ImagePicture::ImagesByTexture(const GraphicDB& db)
{
    QHash<int, QList<int>> users;
    const int section = ImageSection(db);
    const int n = section < 0 ? 0 : db.GetElementCount(section);
    for (int i = 0; i < n; ++i)
        for (int texture : TexturesOf(ImageRecord(db.GetElement(section, i))))
            users[texture].append(i);
    return users;
}

QImage ImagePicture::LoadImagePicture(const GraphicDB& db, int image, int entry)
{
    const ImageRecord record = LoadImageRecord(db, image);
    const auto e = record.entry(entry);
    if (!e)
        return {};
    const QImage texture = TexturePicture::LoadTexturePicture(db, e->texture);
    if (texture.isNull() || !PictureSize(e->width(), e->height()) || !PictureSize(record.width(), record.height()))
        return {};
    return PictureFit::Rescale(texture.copy(EntryRectangle(*e)), record.width(), record.height());
}

QImage ImagePicture::PasteIntoRectangle(const QImage& texture, const QRect& rectangle, const QImage& picture)
{
    const QRect clipped = rectangle.intersected(texture.rect());
    if (clipped.isEmpty() || picture.size() != rectangle.size())
        return {};
    QImage result = texture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int sx = clipped.x() - rectangle.x(), sy = clipped.y() - rectangle.y();
    for (int row = 0; row < clipped.height(); ++row)
        std::memcpy(reinterpret_cast<QRgb*>(result.scanLine(clipped.y() + row)) + clipped.x(),
                    reinterpret_cast<const QRgb*>(source.constScanLine(sy + row)) + sx,
                    size_t(clipped.width()) * sizeof(QRgb));
    return result;
}

bool ImagePicture::StoreImagePicture(GraphicDB& db, int image, int entry, const QImage& picture)
{
    const ImageRecord record = LoadImageRecord(db, image);
    const auto e = record.entry(entry);
    if (!e || picture.isNull() || !PictureSize(e->width(), e->height()))
        return false;
    const QImage texture = TexturePicture::LoadTexturePicture(db, e->texture);
    if (texture.isNull())
        return false;
    // Through the display size first, as the head unit shows it; a record
    // without one goes straight to the rectangle.
    const QImage shown = PictureSize(record.width(), record.height())
                             ? PictureFit::Rescale(picture, record.width(), record.height())
                             : picture;
    const QImage fitted = PictureFit::Rescale(shown, e->width(), e->height());
    const QImage merged = PasteIntoRectangle(texture, EntryRectangle(*e), fitted);
    const int section = TexturePicture::TextureSection(db);
    const QByteArray old = db.GetElement(section, e->texture);
    const auto header = TxurHeader::FromElement(old);
    if (merged.isNull() || !header)
        return false;
    auto encoded = TextureEncoder::EncodeTexture(*header, merged);
    if (!encoded)
        return false;
    KeepUntouchedBlocks(old, *encoded, EntryRectangle(*e));
    return db.SetElement(section, e->texture, *encoded) == DbOk;
}
