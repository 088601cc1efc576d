#pragma once
#include <QImage>
#include <QList>

// One image entry the composition tools read and write, with the picture
// the sample gives it. An entry with a null picture shows the same texture
// rectangle as entry 0 of `sharedImage` (a blinking tile whose resting state
// is another image's tile).
struct SampleTile {
    int image = 0;
    int entry = 0;
    QImage picture;
    int sharedImage = -1;
};

// Artwork of the image elements the car shape, main page and compass tools
// work on, at the small layout's sizes: the car pictures cut into their
// tiles, the compass frames, and the main page background.
class SampleToolArtwork {
  public:
    static QList<SampleTile> CarShapeTiles();
    static QList<SampleTile> CompassTiles();
    // The 480 x 234 main page; the tools cut it into a 35-row top strip and
    // a 188-column left piece and the right piece beside it.
    static QImage MainPage();
};
