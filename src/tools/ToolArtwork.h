#pragma once
#include <QImage>
#include <QString>
#include "tools/ToolArtworkList.h"

// The pictures that come with the tools, compiled into the program as Qt
// resources (made by the artwork generator in src/tools/artwork/).
class ToolArtwork {
  public:
    // The car shape tool's state marks and stock car drawings. Every pixel is
    // fully opaque or fully transparent.
#define VXG_ARTWORK_ENUM(name) name,
    enum CarShapeImg { VXG_CAR_SHAPE_ARTWORK(VXG_ARTWORK_ENUM) CarShapeImgCount };
    enum MainPageImg { VXG_MAIN_PAGE_ARTWORK(VXG_ARTWORK_ENUM) MainPageImgCount };
#undef VXG_ARTWORK_ENUM

    static QString Name(CarShapeImg index);
    static QString Name(MainPageImg index);
    // Premultiplied ARGB32; loaded once and shared (QImage is implicitly shared).
    static QImage CarShape(CarShapeImg index);
    static QImage MainPage(MainPageImg index);
};
