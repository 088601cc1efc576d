#pragma once
#include "texture/ImageWrite.h"
#include "texture/TextureUse.h"

#include <QHash>
#include <QImage>
#include <QList>

class GraphicDB;
class ImageRecord;

// The pictures of image elements and which images use which texture.
class ImagePicture {
  public:
    // IMAG section index (FindSection "IMAG"), or -1.
    static int ImageSection(const GraphicDB& db);
    // The image element `image` as a record; one without a header when absent.
    static ImageRecord LoadImageRecord(const GraphicDB& db, int image);

    // Ascending IMAG element indices whose entries name `texture`, each once;
    // empty without an IMAG section.
    static QList<int> FindImagesUsingTexture(const GraphicDB& db, int texture);
    // Every entry of every image that cuts from `texture`, in image order.
    static QList<TextureUse> TextureUses(const GraphicDB& db, int texture);
    // The same for every texture at once, in one pass over the images, for
    // lists that show the users of thousands of textures.
    static QHash<int, QList<int>> ImagesByTexture(const GraphicDB& db);

    // The entry's texture picture cropped to the entry's rectangle and
    // rescaled to the image's display size; an empty QImage when the
    // element, entry or texture is missing.
    static QImage LoadImagePicture(const GraphicDB& db, int image, int entry);

    // Writes `picture` into exactly the entry's rectangle of its texture:
    // rescaled to the image's display size, then to the rectangle's size, it
    // replaces the rectangle's pixels (clipped to the texture) and every
    // other pixel stays, since other images often cut their rectangles from
    // the same texture. The texture is re-encoded in its own type with one
    // SetElement. False when anything is missing, the rectangle lies wholly
    // outside the texture or the rewrite fails.
    static bool StoreImagePicture(GraphicDB& db, int image, int entry, const QImage& picture);
    // Every write as StoreImagePicture makes it, but each texture the writes
    // touch is decoded and encoded once and stored with one SetElement, in
    // the order the textures first appear: a tool writes dozens of tiles
    // into a few textures. Later writes paint over earlier ones. The result
    // (one flag per write, in order) says which were stored. The caller
    // groups the changes into one undo step.
    static QList<bool> StoreImagePictures(GraphicDB& db, const ImageWrites& writes);

    // `texture` decoded, with the entry's rectangle replaced by `picture`
    // (already of the rectangle's size); empty when nothing of it lies inside.
    static QImage PasteIntoRectangle(const QImage& texture, const QRect& rectangle, const QImage& picture);
};
