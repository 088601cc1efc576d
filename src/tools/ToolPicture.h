#pragma once
#include "tools/CropRect.h"

#include <QImage>
#include <QSize>
#include <QString>

class GraphicDB;

// What the three composition tools share about their source pictures: how a
// picture file becomes a tool's picture, how the user's crop rectangle is
// limited to it, and the pixel operations every tool composes with.
class ToolPicture {
  public:
    struct Loaded {
        QImage picture; // premultiplied ARGB32; empty when the file could not be read
        QString error;  // the message to show; empty when all went well
        bool usable() const { return !picture.isNull(); }
    };

    // Reads a picture file; with `applyMask` its "_TM.BMP" companion, if any,
    // becomes its alpha. A mask that does not fit is reported and the picture
    // is kept without it, so the user still gets to work with the picture.
    static Loaded LoadToolPicture(const QString& path, bool applyMask);

    // Limits `crop` to a picture of `size`: the position to the picture, the
    // size to what is left of it from there. With `lowerBound` the size is at
    // least 1 x 1; without, it may stay 0 (an empty part). An empty picture
    // leaves nothing to crop: the result is all zero.
    static CropRect ClampCrop(const QSize& size, const CropRect& crop, bool lowerBound);

    // The part of `picture` inside `crop` (clipped to the picture), premultiplied.
    static QImage Crop(const QImage& picture, const CropRect& crop);

    // A transparent premultiplied picture of w x h; null when the size is not
    // positive or cannot be allocated.
    static QImage Canvas(int w, int h);

    // `overlay` drawn over `base` ("over" on premultiplied pixels); both the
    // same size. Returns the base unchanged when the overlay is empty.
    static QImage Over(const QImage& overlay, const QImage& base);

    // The alpha of `mask`, stretched to `target`, painted in `colour` on `surface`
    // (the mask's own colours are ignored).
    static void DrawMask(QImage& surface, const QImage& mask, const QRect& target, const QColor& colour);

    // The picture with every pixel's alpha set to its red level: a grey-level
    // coverage picture turned into a mask.
    static QImage RedAsAlpha(const QImage& picture);

    // The display size of an image entry, as LoadImagePicture would give it,
    // without decoding the texture: empty when the element, the entry, its
    // rectangle or its texture is missing.
    static QSize DisplaySize(const GraphicDB& db, int image, int entry);
    // What keeps a tool from using an image entry, in words ("it has 2
    // entries, none numbered 3", "its display size 65535 x 65535 ..."); empty
    // when DisplaySize finds it usable.
    static QString WhyUnusable(const GraphicDB& db, int image, int entry);

    // Every pixel's three (premultiplied) colour bytes times k / 255, k limited
    // to 0 ... 255; alpha unchanged.
    static QImage DarkenPicture(const QImage& picture, int k);
};
