/*
 * Turns a cropped car picture and its placement into tile writes. The crop is scaled and placed on
 * a transparent canvas sized from the tile table, then combined with the tool's artwork into one
 * picture per state group, and each group picture is cut into its rows' tiles. Placements are
 * clamped against the canvas before they are used, and Preview stacks the on-screen layers for the
 * same target without cutting anything.
 */
#include "tools/CarShapeCompose.h"

#include "texture/PictureFit.h"
#include "tools/ToolArtwork.h"
#include "tools/ToolPicture.h"

#include <algorithm>

namespace {

// Every artwork piece is rescaled to the requested size, so all layers line up pixel for pixel
// with the canvas.
QImage Art(ToolArtwork::CarShapeImg index, const QSize& size) {
    return PictureFit::Rescale(ToolArtwork::CarShape(index), size.width(), size.height());
}

// Applies low first, so high wins when low > high; with a zero canvas every bound is 0.
int Limit(int value, int low, int high) {
    return std::min(std::max(value, low), high);
}

} // namespace

QSize CarShapeCompose::CanvasSize(CarTarget target, const QList<TileRow>& rows) {
    const int wr = CarShapeTables::WidthRow(target), hr = CarShapeTables::HeightRow(target);
    // Tables too short for the needed indices, or sizes still 0 because an element is missing,
    // give an empty size.
    if (wr >= rows.size() || hr >= rows.size())
        return {};
    const TileRow& w = rows[wr];
    const TileRow& h = rows[hr];
    if (w.cx <= 0 || h.cy <= 0)
        return {};
    // For example, a width row at x 48 with cx 29 and a height row at y 91 with cy 48 give 77 x
    // 139.
    return QSize(w.x + w.cx, h.y + h.cy);
}

CarPlacement CarShapeCompose::LimitPlacement(CarTarget target, const QSize& canvas, const CarPlacement& p) {
    const int W = canvas.width(), H = canvas.height();
    const bool park = target == CarTarget::ParkAssist;
    CarPlacement out;
    // The car may sit up to a whole canvas beyond either edge. With W 100, x 250 becomes 100 and
    // cx 20 becomes 50 (25 for park assist).
    out.x = Limit(p.x, -W, W);
    out.y = Limit(p.y, -H, H);
    out.cx = park ? Limit(p.cx, W / 4, W) : Limit(p.cx, W / 2, 2 * W);
    out.cy = park ? Limit(p.cy, H / 4, H) : Limit(p.cy, H / 2, 2 * H);
    return out;
}

QImage CarShapeCompose::PlaceCar(const QImage& crop, const CarPlacement& p, const QSize& canvas) {
    const QImage scaled = PictureFit::Rescale(crop, p.cx, p.cy);
    // When rescaling gives a null picture, a blank canvas of the target size takes its place so
    // the later layers still compose.
    if (scaled.isNull())
        return ToolPicture::Canvas(canvas.width(), canvas.height());
    return PictureFit::PlaceImage(scaled, canvas.width(), canvas.height(), p.x, p.y, 0);
}

QImage CarShapeCompose::Preview(CarTarget target, const QSize& canvas, bool checked, const QImage& crop,
                                const CarPlacement& placement, bool stationWagon) {
    QImage result = ToolPicture::Canvas(canvas.width(), canvas.height());
    if (result.isNull())
        return result;
    using A = ToolArtwork;
    // Over draws its first picture on top of its second. For tire diagnosis and OBD the stock car
    // art lies above the tire marks; for park assist the mark lies above the stock car.
    switch (target) {
    case CarTarget::TireDiag:
        result = ToolPicture::Over(Art(A::CarTireDiag, canvas),
                                   ToolPicture::Over(Art(A::Tire1Diag, canvas), result));
        break;
    case CarTarget::Obd:
        result =
            ToolPicture::Over(Art(A::CarOBD, canvas), ToolPicture::Over(Art(A::Tire1OBD, canvas), result));
        break;
    case CarTarget::Doors:
        result = ToolPicture::Over(Art(A::CarDoor, canvas), result);
        break;
    case CarTarget::ParkAssist:
        result = ToolPicture::Over(Art(A::ParkAssist1, canvas),
                                   ToolPicture::Over(Art(A::CarParkAssist, canvas), result));
        break;
    }
    if (checked)
        result = ToolPicture::Over(PlaceCar(crop, placement, canvas), result);
    // The door marks are added after the user's car so that they stay visible on top of it.
    if (target == CarTarget::Doors)
        result = ToolPicture::Over(Art(stationWagon ? A::Door1DiagSW : A::Door1Diag, canvas), result);
    return result;
}

QList<QImage> CarShapeCompose::GroupPictures(CarTarget target, const QImage& car, bool stationWagon) {
    using A = ToolArtwork;
    const QSize size = car.size();
    // In the group pictures the user's car lies on top of each mark, the reverse of the stock
    // layering in Preview.
    auto carOver = [&](A::CarShapeImg art) { return ToolPicture::Over(car, Art(art, size)); };
    switch (target) {
    case CarTarget::TireDiag:
        return {carOver(A::Tire0Diag), carOver(A::Tire1Diag)};
    case CarTarget::Obd:
        // The trailing plain car is a group with no mark. The list sizes, 2, 3, 2 and 5 per
        // target, match GroupCount.
        return {carOver(A::Tire1OBD), carOver(A::Tire2OBD), car};
    case CarTarget::Doors:
        return {ToolPicture::Over(Art(stationWagon ? A::Door1DiagSW : A::Door1Diag, size), car), car};
    case CarTarget::ParkAssist:
        return {carOver(A::ParkAssist1), carOver(A::ParkAssist2), carOver(A::ParkAssist3),
                carOver(A::ParkAssist4), car};
    }
    return {};
}

ImageWrites CarShapeCompose::CutTiles(const QList<TileRow>& rows, const QList<QImage>& groups) {
    ImageWrites writes;
    for (const TileRow& row : rows) {
        // Skips rows with image 0, with a zero size, or whose group has no picture, so a missing
        // element is never written.
        if (row.image == 0 || row.cx <= 0 || row.cy <= 0 || row.group < 0 || row.group >= groups.size())
            continue;
        // Exactly the tile's size: a tile reaching past the picture gets
        // transparent pixels there instead of being stretched.
        writes.append({row.image, row.entry,
                       PictureFit::PlaceImage(groups[row.group], row.cx, row.cy, -row.x, -row.y, 0)});
    }
    return writes;
}

ImageWrites CarShapeCompose::TargetWrites(CarTarget target, const QList<TileRow>& rows, const QImage& crop,
                                          const CarPlacement& placement, bool stationWagon) {
    // The canvas comes from the table; a null placed car yields no writes at all.
    const QImage car = PlaceCar(crop, placement, CanvasSize(target, rows));
    if (car.isNull())
        return {};
    return CutTiles(rows, GroupPictures(target, car, stationWagon));
}
