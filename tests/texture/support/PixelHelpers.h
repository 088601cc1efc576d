#pragma once
#include <QImage>

// The premultiplied pixel as stored in the picture.
inline QRgb At(const QImage& image, int x, int y) {
    return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
}

// A picture of one premultiplied colour.
inline QImage Solid(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}
