#pragma once
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

// Resize method key: key % 4 picks the scaling (0 none, 1 fit inside,
// 2 cover, 3 stretch); keys 4 and above pin the result to the top-left
// corner instead of centring it.
struct ResizeMethod {
    int key = 1;
    QString text;

    // The seven methods offered to users, in menu order.
    static QList<ResizeMethod> All();
    static bool IsValidKey(int key);
};

// Picture operations shared by the texture and image editors and the tools.
// Integer arithmetic with truncating division throughout, so results are
// the same pixel for pixel everywhere they are used.
class PictureFit {
  public:
    // `picture` scaled (up or down) to fit a bw x bh box, drawn over
    // `background` (transparent when invalid). The result has the fitted size.
    static QImage FitToBox(const QImage& picture, int bw, int bh, const QColor& background);

    // A cw x ch canvas with `source` copied (not blended) at (x, y); the rest
    // of the canvas is `fill` (a premultiplied ARGB value).
    static QImage PlaceImage(const QImage& source, int cw, int ch, int x, int y, QRgb fill);

    // A picture of exactly W x H made from `source` by a resize method. Null
    // when W x H is beyond PictureLimit or its memory cannot be had (say why
    // with PictureLimit::Why).
    static QImage FitImage(const QImage& source, int W, int H, int methodKey, const QColor& fill);

    // Where FitImage puts a picture of size `source` in a W x H canvas: the
    // scaled size and its offset (which may be negative).
    static QRect FitRect(QSize source, int W, int H, int methodKey);

    // The canvas pixel of a fill colour: opaque colour, or transparent when invalid.
    static QRgb FillPixel(const QColor& fill);
    // Beyond this a zoomed intermediate picture is not built: only its visible part is drawn.
    static constexpr qint64 MaxScaledPixels = qint64(8192) * 8192;

    // Smooth rescale to exactly w x h (empty when the size is beyond PictureLimit).
    static QImage Rescale(const QImage& source, int w, int h);

  private:
    static QImage DrawScaled(const QImage& source, int W, int H, const QRect& target, QRgb fill);
};
