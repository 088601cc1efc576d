/*
 * Builds a map from each present texture index to the images that use it, asking ImagePicture once
 * per texture. Without both a texture and an image section, the map is empty.
 */
#include "texture/TextureUsage.h"

#include "db/GraphicDB.h"
#include "texture/ImagePicture.h"
#include "texture/TexturePicture.h"

QHash<int, QList<int>> TextureUsage::UsedBy(const GraphicDB& db)
{
    QHash<int, QList<int>> users;
    const int section = TexturePicture::TextureSection(db);
    if (section < 0 || ImagePicture::ImageSection(db) < 0)
        return users;
    const int count = db.GetElementCount(section);
    for (int texture = 0; texture < count; ++texture) {
        if (!db.HasElement(section, texture))
            continue;
        QList<int> images = ImagePicture::FindImagesUsingTexture(db, texture);
        if (!images.isEmpty())
            users.insert(texture, std::move(images));
    }
    return users;
}
