/*
 * Sizes the tile tables from one database, chooses a layout from them and derives each target's
 * canvas. The constructor first reads the sizes using small-layout positions, then chooses the
 * layout from the width of the first tire tile, then swaps in that layout's positions. Writes
 * later clamps each requested placement against its canvas and collects the tiles.
 */
#include "tools/CarShapeTool.h"

#include "tools/CarShapeCompose.h"
#include "tools/ToolPicture.h"

CarShapeTool::CarShapeTool(const GraphicDB& db) {
    for (CarTarget target : CarShapeTables::Targets) {
        m_rows[int(target)] = CarShapeTables::Rows(target, LayoutSize::Small);
        FillTileSizes(db, m_rows[int(target)]);
    }
    // value(0) gives a zero-width row when the table is empty, which selects Small.
    m_layout = CarShapeTables::LayoutFor(m_rows[int(CarTarget::TireDiag)].value(0).cx);
    for (CarTarget target : CarShapeTables::Targets) {
        // Positions follow the layout; the sizes read above stay.
        const QList<TileRow> placed = CarShapeTables::Rows(target, m_layout);
        QList<TileRow>& rows = m_rows[int(target)];
        // Both layouts come from the same table order, so index i names the same tile in each.
        for (int i = 0; i < rows.size() && i < placed.size(); ++i) {
            rows[i].x = placed[i].x;
            rows[i].y = placed[i].y;
        }
        m_canvas[int(target)] = CarShapeCompose::CanvasSize(target, rows);
    }
}

void CarShapeTool::FillTileSizes(const GraphicDB& db, QList<TileRow>& rows) {
    for (TileRow& row : rows) {
        // Rows without an element keep their 0 x 0 size.
        if (row.image == 0)
            continue;
        const QSize size = ToolPicture::DisplaySize(db, row.image, row.entry);
        row.cx = size.width();
        row.cy = size.height();
    }
}

QList<int> CarShapeTool::missing(CarTarget target) const {
    QList<int> images;
    for (const TileRow& row : rows(target))
        if (row.image != 0 && (row.cx <= 0 || row.cy <= 0) && !images.contains(row.image))
            images.append(row.image);
    return images;
}

ImageWrites CarShapeTool::Writes(const QImage& crop, const QMap<CarTarget, CarPlacement>& placements,
                                 bool stationWagon) const {
    ImageWrites writes;
    for (CarTarget target : CarShapeTables::Targets) {
        if (!placements.contains(target))
            continue;
        // Placements that are already within limits pass through unchanged, so the clamping is
        // harmless to repeat.
        const CarPlacement limited =
            CarShapeCompose::LimitPlacement(target, canvas(target), placements[target]);
        writes += CarShapeCompose::TargetWrites(target, rows(target), crop, limited, stationWagon);
    }
    return writes;
}
