#include "texture/ImagePicture.h"

#include "db/GraphicDB.h"
#include "texture/ImageRecord.h"
#include "texture/PictureFit.h"
#include "texture/TexturePicture.h"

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
    return !merged.isNull() && TexturePicture::ReplaceTexturePicture(db, e->texture, merged);
}
