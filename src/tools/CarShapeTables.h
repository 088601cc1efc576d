#pragma once
#include <QList>

// The four places the head unit shows the car, each a mosaic of tiles.
enum class CarTarget { TireDiag, Obd, Doors, ParkAssist };

// One tile of a target: the image element (and its entry) that holds it, its
// place in the target picture and its size. Image 0 marks a row without an
// element: it is never read or written.
struct TileRow {
    int image = 0;
    int entry = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    int group = 0; // state group, 0 = A / 1, in the order the groups are written
};

// Small head units have 29-pixel tire tiles, large ones 48.
enum class LayoutSize { Small, Large };

// Where the car goes in a target: position and size of the user's picture.
struct CarPlacement {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    bool operator==(const CarPlacement&) const = default;
};

// The fixed tile tables of the car shape tool.
class CarShapeTables {
  public:
    static constexpr CarTarget Targets[] = {CarTarget::TireDiag, CarTarget::Obd, CarTarget::Doors,
                                            CarTarget::ParkAssist};
    // The rows of a target with their positions for the layout; sizes are 0
    // until read from the database.
    static QList<TileRow> Rows(CarTarget target, LayoutSize layout);
    static int GroupCount(CarTarget target);
    // The rows whose right / bottom edge is the target picture's width / height.
    static int WidthRow(CarTarget target);
    static int HeightRow(CarTarget target);
    // The default car placement of a target.
    static CarPlacement DefaultPlacement(CarTarget target, LayoutSize layout);
    // Large when the first tire diagnosis tile is 32 or more pixels wide.
    static LayoutSize LayoutFor(int firstTireTileWidth) {
        return firstTireTileWidth >= 32 ? LayoutSize::Large : LayoutSize::Small;
    }
};
