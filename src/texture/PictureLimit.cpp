/*
 * Checks picture sizes against MaxSide, and allocates canvases only after that check passes.
 */
#include "texture/PictureLimit.h"

bool PictureLimit::Fits(qint64 width, qint64 height) {
    return width > 0 && height > 0 && width <= MaxSide && height <= MaxSide;
}

QImage PictureLimit::Allocate(int width, int height) {
    if (!Fits(width, height))
        return {};
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    // A size within the limit can still fail to allocate; that null picture is passed on.
    return picture.isNull() ? QImage() : picture;
}

QString PictureLimit::Why(qint64 width, qint64 height) {
    // The checks go in order: empty, then too large; any other size must have failed for lack of
    // memory.
    if (width <= 0 || height <= 0)
        return QStringLiteral("a picture of %1 x %2 pixels is empty").arg(width).arg(height);
    if (!Fits(width, height))
        return QStringLiteral("a picture of %1 x %2 pixels is larger than %3 pixels a side")
            .arg(width)
            .arg(height)
            .arg(MaxSide);
    return QStringLiteral("not enough memory for a picture of %1 x %2 pixels").arg(width).arg(height);
}
