#pragma once
#include "tools/CarShapeTables.h"
#include "texture/ImageWrite.h"

#include <QImage>
#include <QMap>
#include <QSize>

class GraphicDB;

// The car shape tool on one database: the tile tables sized from its image
// elements, the layout they imply and each target's picture size.
class CarShapeTool {
  public:
    explicit CarShapeTool(const GraphicDB& db);

    // Each row with an element gets the size of that element's picture; 0 x 0
    // when the element, its entry or its texture is missing.
    static void FillTileSizes(const GraphicDB& db, QList<TileRow>& rows);

    LayoutSize layout() const { return m_layout; }
    const QList<TileRow>& rows(CarTarget target) const { return m_rows[int(target)]; }
    QSize canvas(CarTarget target) const { return m_canvas[int(target)]; }
    // Elements a target needs that the database lacks (they are not written).
    QList<int> missing(CarTarget target) const;

    // The tiles of the targets in `placements` (already limited or not: they
    // are limited here), in the order tire diagnosis, OBD, doors, park assist.
    ImageWrites Writes(const QImage& crop, const QMap<CarTarget, CarPlacement>& placements,
                       bool stationWagon) const;

  private:
    LayoutSize m_layout = LayoutSize::Small;
    QList<TileRow> m_rows[4];
    QSize m_canvas[4];
};
