/*
 * Sizes pictures and places them on canvases. FitImage asks FitRect where the scaled picture goes.
 * It then either rescales the picture and copies it in with PlaceImage, or, above MaxScaledPixels,
 * paints it straight into the canvas with DrawScaled. Every canvas comes from
 * PictureLimit::Allocate, so a size beyond the limit or a failed allocation gives a null picture.
 */
#include "texture/PictureFit.h"

#include "texture/PictureLimit.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

namespace {

// Keeps sizes computed from 16-bit dimensions out of int overflow.
int Scale(qint64 value, qint64 mul, qint64 div) {
    // The product is taken in 64 bits before the truncating division: Scale(100, 3, 7) is 300 / 7
    // = 42.
    return int(value * mul / div);
}

} // namespace

// Menu order pairs each centred method with its top-left twin, rather than following key order.
QList<ResizeMethod> ResizeMethod::All() {
    return {
        {0, QStringLiteral("Center without resize")},
        {4, QStringLiteral("Left-Top without resize")},
        {1, QStringLiteral("Fit centered and keep aspect ratio")},
        {5, QStringLiteral("Fit to Left-Top and keep aspect ratio")},
        {2, QStringLiteral("Zoom centered and keep aspect ratio")},
        {6, QStringLiteral("Zoom to Left-Top and keep aspect ratio")},
        {3, QStringLiteral("Stretch without respect aspect ratio")},
    };
}

bool ResizeMethod::IsValidKey(int key) {
    return key >= 0 && key <= 6;
}

// A valid colour always becomes opaque, whatever its own alpha, so its premultiplied and straight
// values agree.
QRgb PictureFit::FillPixel(const QColor& fill) {
    return fill.isValid() ? qRgba(fill.red(), fill.green(), fill.blue(), 255) : qRgba(0, 0, 0, 0);
}

QImage PictureFit::Rescale(const QImage& source, int w, int h) {
    if (!PictureLimit::Fits(w, h) || source.isNull())
        return {};
    if (source.size() == QSize(w, h))
        return source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return source.convertToFormat(QImage::Format_ARGB32_Premultiplied)
        .scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage PictureFit::FitToBox(const QImage& picture, int bw, int bh, const QColor& background) {
    int w = picture.width(), h = picture.height();
    // Without this, a zero side would make Scale divide by zero.
    if (w == 0 || h == 0)
        w = h = 1;
    // Example: 200 x 100 in a 64 x 64 box gives 64 x 32. For 100 x 200, the first try gives 128
    // rows, too many, so the result is 32 x 64.
    int fw = bw, fh = Scale(bw, h, w);
    if (bh < fh) {
        fh = bh;
        fw = Scale(bh, w, h);
    }
    // A side truncated to 0, such as 1000 x 1 in a 64 x 64 box, makes Allocate refuse, and the
    // result is empty.
    QImage out = PictureLimit::Allocate(fw, fh);
    if (out.isNull())
        return {};
    out.fill(background.isValid() ? background.rgb() : qRgba(0, 0, 0, 0));
    if (!picture.isNull()) {
        QPainter painter(&out);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, fw, fh), picture);
    }
    return out;
}

QImage PictureFit::PlaceImage(const QImage& source, int cw, int ch, int x, int y, QRgb fill) {
    QImage canvas = PictureLimit::Allocate(cw, ch);
    const QImage src = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull() || (src.isNull() && !source.isNull()))
        return {};
    // Example: with a 10 x 10 source, an 8 x 8 canvas and (x, y) = (-3, 2), source columns 3..9
    // and rows 0..5 go to canvas columns 0..6 and rows 2..7.
    const int cx = std::max(x, 0), cy = std::max(y, 0);
    const int sx = std::max(-x, 0), sy = std::max(-y, 0);
    const int rw = std::min(src.width() - sx, cw - cx);
    const int rh = std::min(src.height() - sy, ch - cy);
    // rw equal to cw forces cx to 0, so a full-size copy covers the canvas and the fill is
    // skipped. A null source has width 0 and leaves only the fill.
    if (rw != cw || rh != ch)
        canvas.fill(fill);
    if (rw > 0 && rh > 0)
        for (int row = 0; row < rh; ++row)
            std::memcpy(reinterpret_cast<QRgb*>(canvas.scanLine(cy + row)) + cx,
                        reinterpret_cast<const QRgb*>(src.constScanLine(sy + row)) + sx,
                        size_t(rw) * sizeof(QRgb));
    return canvas;
}

QRect PictureFit::FitRect(QSize source, int W, int H, int methodKey) {
    int w = source.width(), h = source.height();
    if (w <= 0 || h <= 0)
        w = h = 1;
    int nw = w, nh = h;
    // The double modulo keeps negative keys in 0..3. Example: 400 x 200 in 100 x 100 fits as 100 x
    // 50 at (0, 25); covering gives 200 x 100 at (-50, 0).
    switch (((methodKey % 4) + 4) % 4) {
    case 1:
        nw = W;
        nh = Scale(W, h, w);
        if (nh > H) {
            nh = H;
            nw = Scale(H, w, h);
        }
        break;
    case 2:
        nw = W;
        nh = Scale(W, h, w);
        if (nh < H) {
            nh = H;
            nw = Scale(H, w, h);
        }
        break;
    case 3:
        nw = W;
        nh = H;
        break;
    default:
        break;
    }
    const bool topLeft = methodKey >= 4;
    return QRect(topLeft ? 0 : (W - nw) / 2, topLeft ? 0 : (H - nh) / 2, nw, nh);
}

QImage PictureFit::FitImage(const QImage& source, int W, int H, int methodKey, const QColor& fill) {
    if (!PictureLimit::Fits(W, H))
        return {};
    const QRect target = FitRect(source.size(), W, H, methodKey);
    const int x = target.x(), y = target.y(), nw = target.width(), nh = target.height();
    // The product is taken in 64 bits, because a cover zoom can make it exceed int range.
    if (qint64(nw) * nh > MaxScaledPixels)
        return DrawScaled(source, W, H, target, FillPixel(fill));
    const QImage scaled = Rescale(source, nw, nh);
    // A scaled size of zero leaves only the fill; a failed allocation is an error.
    if (scaled.isNull() && !source.isNull() && nw > 0 && nh > 0)
        return {};
    return PlaceImage(scaled, W, H, x, y, FillPixel(fill));
}

QImage PictureFit::DrawScaled(const QImage& source, int W, int H, const QRect& target, QRgb fill) {
    QImage canvas = PictureLimit::Allocate(W, H);
    if (canvas.isNull())
        return {};
    canvas.fill(fill);
    QPainter painter(&canvas);
    // Source mode replaces the fill under the picture instead of blending with it, just as
    // PlaceImage copies.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, source);
    return canvas;
}
