#pragma once
#include "texture/ImageWrite.h"

#include <QImage>
#include <QList>
#include <QSize>

// The numbers of one compass: where and how big the fixed and the turnable
// pictures sit in its frames (scales in percent of the frame), and which is on top.
struct CompassPlacement {
    int fixedX = 0;
    int fixedY = 0;
    int fixedScale = 100;
    int turnX = 0;
    int turnY = 0;
    int turnScale = 100;
    bool fixedOnTop = true;
};

// A compass is seventeen frames: sixteen headings 22.5 degrees apart and a
// dimmed copy of the first.
class CompassCompose {
  public:
    static constexpr int FrameCount = 17;
    static constexpr int TurnFrames = 16;
    static constexpr int MinScale = 2;
    static constexpr int MaxScale = 200;

    // IMAG element of frame k (0 ... 16) of compass 1 or 2; -1 when out of range.
    static int FrameImage(int compass, int frame);
    static QList<int> FrameImages(int compass);

    static int LimitScale(int scale);

    // The fixed picture in a frame of `size`: scaled by `scale` percent of the
    // frame, placed at (x, y) (kept within one picture size of the frame) on
    // a transparent frame.
    static QImage FixedLayer(const QImage& fixedCrop, const QSize& size, int x, int y, int scale);

    // The turnable picture turned k x 22.5 degrees clockwise about its centre:
    // squared to N x N (N the frame's longer side), turned smoothly with
    // transparent corners, cut back to its central N x N, scaled by `scale`
    // percent of the frame and placed at (x, y) on a transparent frame.
    static QImage TurnedLayer(const QImage& turnCrop, int k, const QSize& size, int x, int y, int scale);
    // The same from the already squared picture (Square of the frame size).
    static QImage TurnSquare(const QImage& square, int k, const QSize& size, int x, int y, int scale);
    // The turnable crop stretched to N x N, N the frame's longer side.
    static QImage Square(const QImage& turnCrop, const QSize& frame);
    static int SquareSide(const QSize& frame);

    // All seventeen frames from the current frames' sizes. Frames with no
    // size (missing elements) stay empty. An empty fixed crop means no fixed
    // picture. The fixed layer is built in each frame's own size.
    static QList<QImage> ComposeFrames(const QList<QImage>& current, const QImage& turnCrop,
                                       const QImage& fixedCrop, const CompassPlacement& placement);

    // Frame 16: frame 0 at half brightness, in frame 16's own size.
    static QImage DimmedFrame(const QImage& frame0, const QSize& size);

    // The writes of one compass: every frame that has a picture, in frame order.
    static ImageWrites Writes(int compass, const QList<QImage>& frames);
};
