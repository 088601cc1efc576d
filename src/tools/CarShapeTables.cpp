/*
 * Builds the fixed tile tables of the car shape tool. In each target, every state group lists its
 * image elements in one shared tile order, and tile k of every group takes the k-th entry of a
 * single position list. Sizes stay 0 for the caller to fill in from the database. WidthRow and
 * HeightRow index into the rows this produces and pick the tiles whose far edges set the canvas
 * size.
 */
#include "tools/CarShapeTables.h"

#include <QPoint>

namespace {

using Positions = QList<QPoint>;

// Rows run group by group. Group g uses entry groupEntries[g], and tile k sits at at[k], so at
// needs at least as many positions as the longest group and groupEntries needs one entry per
// group.
QList<TileRow> Build(const QList<QList<int>>& groupImages, const QList<int>& groupEntries,
                     const Positions& at) {
    QList<TileRow> rows;
    for (int g = 0; g < groupImages.size(); ++g)
        for (int k = 0; k < groupImages[g].size(); ++k)
            rows.append({groupImages[g][k], groupEntries[g], at[k].x(), at[k].y(), 0, 0, g});
    return rows;
}

// Four tiles in a 2 x 2 grid with column offset xs and row offset ys; Quad(29, 48) puts tile 3 at
// (29, 48).
Positions Quad(int xs, int ys) {
    return {{0, 0}, {xs, 0}, {0, ys}, {xs, ys}};
}

} // namespace

QList<TileRow> CarShapeTables::Rows(CarTarget target, LayoutSize layout) {
    const bool large = layout == LayoutSize::Large;
    switch (target) {
    case CarTarget::TireDiag:
        return Build({{792, 794, 796, 798}, {791, 793, 795, 797}}, {0, 1},
                     large ? Quad(48, 91) : Quad(29, 48));
    case CarTarget::Obd: {
        // OBD groups 1 and 2 share the same images and differ only in entry, 0 against 1.
        const QList<int> images = {815, 813, 811, 809};
        return Build({{816, 814, 812, 810}, images, images}, {0, 0, 1}, large ? Quad(58, 111) : Quad(35, 58));
    }
    case CarTarget::Doors: {
        const Positions small = {{6, 0}, {11, 28}, {11, 57}, {8, 69}, {0, 28}, {0, 44}, {40, 28}, {40, 44}};
        const Positions big = {{0, 0}, {15, 48}, {0, 89}, {0, 102}, {0, 48}, {0, 70}, {59, 48}, {59, 70}};
        return Build({{288, 292, 790, 290, 280, 283, 285, 330}, {287, 291, 789, 289, 286, 282, 284, 281}},
                     {0, 0}, large ? big : small);
    }
    case CarTarget::ParkAssist: {
        const Positions small = {{0, 0}, {38, 0}, {57, 0}, {32, 39}, {0, 90}, {36, 90}, {59, 90}};
        const Positions big = {{0, 0}, {63, 0}, {94, 0}, {53, 74}, {0, 171}, {59, 171}, {97, 171}};
        // A 0 is a tile that the group lacks: it becomes a row with image 0, which later steps
        // skip.
        return Build({{650, 659, 642, 0, 625, 633, 616},
                      {651, 660, 643, 0, 626, 634, 617},
                      {653, 662, 645, 0, 627, 636, 618},
                      {655, 664, 0, 0, 0, 638, 0},
                      {656, 666, 649, 669, 624, 640, 615}},
                     {0, 0, 0, 0, 0}, large ? big : small);
    }
    }
    return {};
}

int CarShapeTables::GroupCount(CarTarget target) {
    switch (target) {
    case CarTarget::TireDiag:
    case CarTarget::Doors:
        return 2;
    case CarTarget::Obd:
        return 3;
    case CarTarget::ParkAssist:
        return 5;
    }
    return 0;
}

// Indices fall inside group 0. For the doors, index 7 is the tile at (59, 70) in the large layout
// or (40, 44) in the small one, and its x plus its width gives the canvas width.
int CarShapeTables::WidthRow(CarTarget target) {
    switch (target) {
    case CarTarget::Doors:
        return 7;
    case CarTarget::ParkAssist:
        return 6;
    default:
        return 3;
    }
}

int CarShapeTables::HeightRow(CarTarget target) {
    // For park assist, one tile at index 6, (97, 171) in the large layout, sets both the width and
    // the height.
    return target == CarTarget::ParkAssist ? 6 : 3;
}

CarPlacement CarShapeTables::DefaultPlacement(CarTarget target, LayoutSize layout) {
    const bool large = layout == LayoutSize::Large;
    switch (target) {
    case CarTarget::TireDiag:
        return large ? CarPlacement{21, 18, 51, 142} : CarPlacement{13, 9, 32, 76};
    case CarTarget::Obd:
        return large ? CarPlacement{26, 14, 64, 156} : CarPlacement{15, 7, 40, 90};
    case CarTarget::Doors:
        return large ? CarPlacement{13, 2, 47, 118} : CarPlacement{8, 0, 35, 78};
    case CarTarget::ParkAssist:
        return large ? CarPlacement{53, 66, 50, 114} : CarPlacement{33, 35, 29, 60};
    }
    return {};
}
