#include "texture/ImagePicture.h"

#include "db/GraphicDB.h"
#include "texture/ImageRecord.h"
#include "texture/KeptBlocks.h"
#include "texture/PalettePaste.h"
#include "texture/PictureFit.h"
#include "texture/StraightColour.h"
#include "texture/TextureEncoder.h"
#include "texture/TexturePicture.h"
#include "texture/TxurHeader.h"

#include <QSet>
#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// Distinct textures an image names, ascending.
QList<int> TexturesOf(const ImageRecord& record) {
    QList<int> textures;
    for (const ImageEntry& e : record.entries())
        textures.append(e.texture);
    std::sort(textures.begin(), textures.end());
    textures.erase(std::unique(textures.begin(), textures.end()), textures.end());
    return textures;
}

QRect EntryRectangle(const ImageEntry& e) {
    return QRect(e.left, e.top, e.width(), e.height());
}

// A damaged record can ask for 65535 x 65535 pixels: such pictures are refused, not allocated.
bool PictureSize(int w, int h) {
    return w > 0 && h > 0 && qint64(w) * h <= PictureFit::MaxScaledPixels;
}

// Block textures: every 4x4 block that no `changed` rectangle touches takes
// its bytes from the old element, so re-encoding some rectangles never alters
// the pixels other images cut from the same texture.
void KeepUntouchedBlocks(const QByteArray& old, QByteArray& fresh, const QList<QRect>& changed) {
    KeptBlocks::Keep(old, fresh, [&changed](int bx, int by) {
        const QRect block(bx * 4, by * 4, 4, 4);
        return std::none_of(changed.begin(), changed.end(),
                            [&block](const QRect& r) { return r.intersects(block); });
    });
}

// Replaces the pixels of `rectangle` (clipped to the texture) with
// `picture`, which has the rectangle's size; false when nothing of it lies
// inside. `texture` is ARGB32, straight or premultiplied: the picture is
// brought to the same convention.
bool PasteInPlace(QImage& texture, const QRect& rectangle, const QImage& picture) {
    const QRect clipped = rectangle.intersected(texture.rect());
    if (clipped.isEmpty() || picture.size() != rectangle.size())
        return false;
    const QImage source = texture.format() == QImage::Format_ARGB32
                              ? StraightColour::Of(picture)
                              : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int sx = clipped.x() - rectangle.x(), sy = clipped.y() - rectangle.y();
    for (int row = 0; row < clipped.height(); ++row)
        std::memcpy(reinterpret_cast<QRgb*>(texture.scanLine(clipped.y() + row)) + clipped.x(),
                    reinterpret_cast<const QRgb*>(source.constScanLine(sy + row)) + sx,
                    size_t(clipped.width()) * sizeof(QRgb));
    return true;
}

// One write made ready for its texture: the picture already at the size of
// the entry's rectangle.
struct Paste {
    int write = 0;
    int texture = 0;
    QRect rectangle;
    QImage picture;
};

// The write's picture as its entry's rectangle takes it, or nothing when the
// record, the entry or the picture is unusable.
std::optional<Paste> PrepareWrite(const ImageRecord& record, const ImageWrite& w, int index) {
    const auto e = record.entry(w.entry);
    if (!e || w.picture.isNull() || !PictureSize(e->width(), e->height()))
        return std::nullopt;
    // Through the display size first, as the head unit shows it; a record
    // without one goes straight to the rectangle.
    const QImage shown = PictureSize(record.width(), record.height())
                             ? PictureFit::Rescale(w.picture, record.width(), record.height())
                             : w.picture;
    return Paste{index, e->texture, EntryRectangle(*e), PictureFit::Rescale(shown, e->width(), e->height())};
}

// Decodes `texture` once, pastes every picture into it, encodes it once in
// its own type and stores it; marks the pastes that went in as stored.
void StoreIntoTexture(GraphicDB& db, int texture, const QList<Paste>& pastes, QList<bool>& stored) {
    // Straight, as stored: every pixel outside the rectangles is stored again
    // with exactly the colour it had.
    QImage picture = TexturePicture::LoadStraightPicture(db, texture);
    if (picture.isNull())
        return;
    QList<QRect> changed;
    QList<int> pasted;
    for (const Paste& p : pastes)
        if (PasteInPlace(picture, p.rectangle, p.picture)) {
            changed.append(p.rectangle);
            pasted.append(p.write);
        }
    const int section = TexturePicture::TextureSection(db);
    const QByteArray old = db.GetElement(section, texture);
    const auto header = TxurHeader::FromElement(old);
    if (pasted.isEmpty() || !header)
        return;
    auto encoded = PalettePaste::Store(old, picture, changed);
    if (!encoded) {
        encoded = TextureEncoder::EncodeTexture(*header, picture);
        if (!encoded)
            return;
        KeepUntouchedBlocks(old, *encoded, changed);
    }
    if (db.SetElement(section, texture, *encoded) != DbOk)
        return;
    for (int write : pasted)
        stored[write] = true;
}

} // namespace

int ImagePicture::ImageSection(const GraphicDB& db) {
    return db.FindSection(QByteArrayLiteral("IMAG"));
}

ImageRecord ImagePicture::LoadImageRecord(const GraphicDB& db, int image) {
    const int section = ImageSection(db);
    if (section < 0)
        return {};
    return ImageRecord(db.GetElement(section, image));
}

QList<int> ImagePicture::FindImagesUsingTexture(const GraphicDB& db, int texture) {
    QList<int> images;
    const int section = ImageSection(db);
    const int n = section < 0 ? 0 : db.GetElementCount(section);
    for (int i = 0; i < n; ++i)
        if (TexturesOf(ImageRecord(db.GetElement(section, i))).contains(texture))
            images.append(i);
    return images;
}

QList<TextureUse> ImagePicture::TextureUses(const GraphicDB& db, int texture) {
    QList<TextureUse> uses;
    const int section = ImageSection(db);
    const int n = section < 0 ? 0 : db.GetElementCount(section);
    for (int i = 0; i < n; ++i)
        for (const ImageEntry& e : ImageRecord(db.GetElement(section, i)).entries())
            if (e.texture == texture)
                uses.append({i, EntryRectangle(e)});
    return uses;
}

QHash<int, QList<int>> ImagePicture::ImagesByTexture(const GraphicDB& db) {
    QHash<int, QList<int>> users;
    const int section = ImageSection(db);
    const int n = section < 0 ? 0 : db.GetElementCount(section);
    for (int i = 0; i < n; ++i)
        for (int texture : TexturesOf(ImageRecord(db.GetElement(section, i))))
            users[texture].append(i);
    return users;
}

QImage ImagePicture::LoadImagePicture(const GraphicDB& db, int image, int entry) {
    const ImageRecord record = LoadImageRecord(db, image);
    const auto e = record.entry(entry);
    if (!e)
        return {};
    const QImage texture = TexturePicture::LoadTexturePicture(db, e->texture);
    if (texture.isNull() || !PictureSize(e->width(), e->height()) ||
        !PictureSize(record.width(), record.height()))
        return {};
    return PictureFit::Rescale(texture.copy(EntryRectangle(*e)), record.width(), record.height());
}

QImage ImagePicture::PasteIntoRectangle(const QImage& texture, const QRect& rectangle,
                                        const QImage& picture) {
    QImage result = texture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return PasteInPlace(result, rectangle, picture) ? result : QImage();
}

bool ImagePicture::StoreImagePicture(GraphicDB& db, int image, int entry, const QImage& picture) {
    return StoreImagePictures(db, {ImageWrite{image, entry, picture}}).value(0);
}

QList<bool> ImagePicture::StoreImagePictures(GraphicDB& db, const ImageWrites& writes) {
    QList<bool> stored(writes.size(), false);
    // Textures in the order they first appear, each with its pastes in write order.
    QList<int> textures;
    QHash<int, QList<Paste>> pastes;
    for (int i = 0; i < writes.size(); ++i) {
        auto paste = PrepareWrite(LoadImageRecord(db, writes[i].image), writes[i], i);
        if (!paste)
            continue;
        if (!pastes.contains(paste->texture))
            textures.append(paste->texture);
        pastes[paste->texture].append(std::move(*paste));
    }
    for (int texture : textures)
        StoreIntoTexture(db, texture, pastes.value(texture), stored);
    return stored;
}
