/*
 * Builds the seventeen frames of a compass from a turnable picture and an optional fixed picture,
 * then maps them to the compass's image elements. Each heading frame squares the turnable crop to
 * the frame's longer side, rotates it, scales it as a percent of the frame and places it, then
 * blends it over or under the fixed layer. The last frame is a dimmed copy of the composed frame
 * 0. Fixed layers and squares are cached by size within one ComposeFrames call.
 */
#include "tools/CompassCompose.h"

#include "texture/PictureFit.h"
#include "tools/ToolPicture.h"

#include <QHash>
#include <QTransform>
#include <algorithm>

namespace {

// Frame k of each compass, k = 0 ... 16.
constexpr int Compass1[] = {438, 441, 439, 440, 442, 445, 443, 444, 446,
                            449, 447, 448, 434, 437, 435, 436, 375};
constexpr int Compass2[] = {450, 451, 452, 453, 454, 455, 456, 457, 458,
                            459, 460, 461, 462, 463, 464, 465, 347};

// A layer of w x h placed at (x, y), kept within one layer size of the frame.
QImage Place(const QImage& layer, const QSize& frame, int x, int y) {
    // The layer stays at most one layer size outside the frame: a 40-wide layer in a 100-wide
    // frame keeps x within -40 ... 100.
    const int px = std::min(std::max(x, -layer.width()), frame.width());
    const int py = std::min(std::max(y, -layer.height()), frame.height());
    return PictureFit::PlaceImage(layer, frame.width(), frame.height(), px, py, 0);
}

QImage ScaledToFrame(const QImage& picture, const QSize& frame, int scale) {
    // Products first, then the division: integer percent arithmetic.
    return PictureFit::Rescale(picture, scale * frame.width() / 100, scale * frame.height() / 100);
}

QImage Blend(const QImage& top, const QImage& bottom) {
    return ToolPicture::Over(top, bottom);
}

} // namespace

int CompassCompose::FrameImage(int compass, int frame) {
    // Any frame outside 0 ... 16, or any compass other than 1 or 2, gives -1.
    if (frame < 0 || frame >= FrameCount)
        return -1;
    if (compass == 1)
        return Compass1[frame];
    if (compass == 2)
        return Compass2[frame];
    return -1;
}

QList<int> CompassCompose::FrameImages(int compass) {
    QList<int> images;
    for (int k = 0; k < FrameCount; ++k)
        images.append(FrameImage(compass, k));
    return images;
}

int CompassCompose::LimitScale(int scale) {
    return std::clamp(scale, MinScale, MaxScale);
}

QImage CompassCompose::FixedLayer(const QImage& fixedCrop, const QSize& size, int x, int y, int scale) {
    const QImage layer = ScaledToFrame(fixedCrop, size, scale);
    // An unusable scaled layer becomes a blank frame-sized canvas, so blending still has a picture
    // to work with.
    if (layer.isNull())
        return ToolPicture::Canvas(size.width(), size.height());
    return Place(layer, size, x, y);
}

int CompassCompose::SquareSide(const QSize& frame) {
    return std::max(frame.width(), frame.height());
}

QImage CompassCompose::Square(const QImage& turnCrop, const QSize& frame) {
    const int N = SquareSide(frame);
    return PictureFit::Rescale(turnCrop, N, N);
}

QImage CompassCompose::TurnedLayer(const QImage& turnCrop, int k, const QSize& size, int x, int y,
                                   int scale) {
    return TurnSquare(Square(turnCrop, size), k, size, x, y, scale);
}

QImage CompassCompose::TurnSquare(const QImage& square, int k, const QSize& size, int x, int y, int scale) {
    const int N = SquareSide(size);
    QImage M = square;
    // The square must already be N x N for this frame size; anything else gives back a blank
    // frame.
    if (M.isNull() || M.size() != QSize(N, N))
        return ToolPicture::Canvas(size.width(), size.height());
    // Multiples of sixteen skip the rotation. Rotating enlarges the bounding box, so the central N
    // x N is cut out again: N 100 turned 45 degrees becomes about 141 square and is cut from an
    // offset of about 20.
    if (k % TurnFrames != 0) {
        const QImage turned = M.transformed(QTransform().rotate(22.5 * k), Qt::SmoothTransformation);
        M = turned.copy((turned.width() - N) / 2, (turned.height() - N) / 2, N, N);
    }
    const QImage scaled = ScaledToFrame(M, size, scale);
    if (scaled.isNull())
        return ToolPicture::Canvas(size.width(), size.height());
    return Place(scaled, size, x, y);
}

QImage CompassCompose::DimmedFrame(const QImage& frame0, const QSize& size) {
    // Frame 0 is darkened before it is rescaled to frame 16's size, which may differ from frame
    // 0's.
    return PictureFit::Rescale(ToolPicture::DarkenPicture(frame0, 128), size.width(), size.height());
}

QList<QImage> CompassCompose::ComposeFrames(const QList<QImage>& current, const QImage& turnCrop,
                                            const QImage& fixedCrop, const CompassPlacement& p) {
    // Frames start as null images, and any that stay null are skipped by Writes.
    QList<QImage> frames(FrameCount);
    const bool fixed = !fixedCrop.isNull();
    // Frames of a compass normally share one size: build the fixed layer and
    // the squared turnable picture once per size, not once per frame.
    QHash<quint64, QImage> fixedLayers, squares;
    // Width goes in the high 32 bits and height in the low 32, so each size gets its own key.
    auto key = [](const QSize& size) {
        return (quint64(quint32(size.width())) << 32) | quint32(size.height());
    };
    auto fixedFor = [&](const QSize& size) {
        auto it = fixedLayers.find(key(size));
        if (it == fixedLayers.end())
            it = fixedLayers.insert(
                key(size), FixedLayer(fixedCrop, size, p.fixedX, p.fixedY, LimitScale(p.fixedScale)));
        return *it;
    };
    auto squareFor = [&](const QSize& size) {
        // Squares are keyed by N x N, so frames of different sizes with the same longer side share
        // one square.
        const QSize side(SquareSide(size), SquareSide(size));
        auto it = squares.find(key(side));
        if (it == squares.end())
            it = squares.insert(key(side), Square(turnCrop, size));
        return *it;
    };
    // Only the first sixteen frames turn, and only as many as current supplies; a frame whose
    // current size is empty stays null.
    for (int k = 0; k < TurnFrames && k < current.size(); ++k) {
        const QSize size = current[k].size();
        if (size.isEmpty())
            continue;
        const QImage turned = TurnSquare(squareFor(size), k, size, p.turnX, p.turnY, LimitScale(p.turnScale));
        if (!fixed)
            frames[k] = turned;
        else
            frames[k] = p.fixedOnTop ? Blend(fixedFor(size), turned) : Blend(turned, fixedFor(size));
    }
    // Runs after the loop because frame 16 is built from the already composed frame 0.
    if (current.size() > TurnFrames && !current[TurnFrames].size().isEmpty())
        frames[TurnFrames] = DimmedFrame(frames[0], current[TurnFrames].size());
    return frames;
}

ImageWrites CompassCompose::Writes(int compass, const QList<QImage>& frames) {
    ImageWrites writes;
    for (int k = 0; k < FrameCount && k < frames.size(); ++k)
        if (!frames[k].isNull())
            writes.append({FrameImage(compass, k), 0, frames[k]});
    return writes;
}
