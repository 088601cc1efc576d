#pragma once
#include "tools/CarShapeTables.h"
#include "texture/ImageWrite.h"

#include <QImage>
#include <QSize>

// The car shape tool's pictures, from the user's cropped car picture and the
// numbers of each target. Nothing here touches a database.
class CarShapeCompose {
  public:
    // W x H of a target picture: the right and bottom edges of its canvas rows
    // (rows sized from the database). Empty when the tiles are missing.
    static QSize CanvasSize(CarTarget target, const QList<TileRow>& rows);

    // The placement limited to the canvas, lower bounds first: x to -W ... W,
    // y to -H ... H, the size to W/2 ... 2W and H/2 ... 2H (park assist
    // W/4 ... W and H/4 ... H).
    static CarPlacement LimitPlacement(CarTarget target, const QSize& canvas, const CarPlacement& placement);

    // The car alone: `crop` stretched to the placement's size at its position
    // on a transparent canvas.
    static QImage PlaceCar(const QImage& crop, const CarPlacement& placement, const QSize& canvas);

    // What the dialog previews for a target: the stock car over (or under) the
    // target's marks, the user's car on top when the target is checked, and
    // for the doors the open-door marks over everything.
    static QImage Preview(CarTarget target, const QSize& canvas, bool checked, const QImage& crop,
                          const CarPlacement& placement, bool stationWagon);

    // The picture of each state group, in group order (the tool's marks, never
    // the stock car).
    static QList<QImage> GroupPictures(CarTarget target, const QImage& car, bool stationWagon);

    // Each row with an element cut out of its group's picture, in row order.
    static ImageWrites CutTiles(const QList<TileRow>& rows, const QList<QImage>& groups);

    // The whole OK path of one target: place, compose the groups, cut the tiles.
    static ImageWrites TargetWrites(CarTarget target, const QList<TileRow>& rows, const QImage& crop,
                                    const CarPlacement& placement, bool stationWagon);
};
