#pragma once
#include <QImage>
#include <QString>

// The pictures that come with the tools, compiled into the program as Qt
// resources (made by the artwork generator in src/tools/artwork/).
class ToolArtwork {
public:
    // The car shape tool's state marks and stock car drawings. Every pixel is
    // fully opaque or fully transparent.
    enum CarShapeImg {
        Tire0Diag,
        Tire1Diag,
        CarTireDiag,
        Tire1OBD,
        Tire2OBD,
        CarOBD,
        CarDoor,
        Door1DiagSW,
        Door1Diag,
        ParkAssist4,
        ParkAssist3,
        ParkAssist2,
        ParkAssist1,
        CarParkAssist,
        CarShapeImgCount
    };
    // The main page decorations, drawn for a 480 x 234 page.
    enum MainPageImg { Balloon, Shadow, RectTop, RectLeft, RectRight, MainPageImgCount };

    static QString Name(CarShapeImg index);
    static QString Name(MainPageImg index);
    // Premultiplied ARGB32; loaded once and shared (QImage is implicitly shared).
    static QImage CarShape(CarShapeImg index);
    static QImage MainPage(MainPageImg index);
};
