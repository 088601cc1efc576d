#pragma once
#include "texture/ImageWrite.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

// The image elements that hold a main page background in one head-unit
// layout: a top strip, a left piece (some layouts keep a second copy of it)
// and the right piece, which is always image 0. Entry 0 of each.
struct MainPageVariant {
    int number = 5;
    int topStrip = 259;
    int leftPiece = 38;
    int secondLeft = -1; // -1: the layout has no second copy
    int rightPiece = 0;
};

// The page's geometry: W x H overall, the left piece X wide, the top strip Y high.
struct MainPageGeometry {
    int W = 0;
    int H = 0;
    int X = 0;
    int Y = 0;
    bool valid() const { return W > 0 && H > Y && Y > 0 && X > 0 && X < W; }
};

// Decorations drawn over the page, by key.
enum class Decoration { None = 0, SimpleLines = 1, Rectangle = 2, Shadow = 3, Balloon = 4 };

class MainPageCompose {
  public:
    // The five layouts, in the order they are recognised.
    static QList<MainPageVariant> Variants();
    // The variant whose top-strip candidate has the expected width; variant 5
    // when none has. `topStripWidth` gives the width of an image's picture.
    template <typename WidthOf> static MainPageVariant Recognise(WidthOf topStripWidth);
    // The decoration list: key and text as the dialog offers them.
    static QList<QPair<int, QString>> Decorations();

    // The current page from its pieces: top strip, left piece, right piece.
    static QImage Assemble(const QImage& top, const QImage& left, const QImage& right,
                           const MainPageGeometry& g);
    // `crop` stretched over the whole page (aspect ratio not kept), with the
    // decoration drawn over it in `colour`.
    static QImage Compose(const QImage& crop, const MainPageGeometry& g, int decoration,
                          const QColor& colour);
    // The decoration alone on a transparent page.
    static void DrawDecoration(QImage& page, const MainPageGeometry& g, int decoration, const QColor& colour);
    // The pieces cut out of the composed page, in the order they are written.
    static ImageWrites Cut(const QImage& composed, const MainPageGeometry& g, const MainPageVariant& v);
    // Every page is previewed at the head unit's 480 x 234.
    static QImage Preview(const QImage& composed);
};

template <typename WidthOf> MainPageVariant MainPageCompose::Recognise(WidthOf topStripWidth) {
    const QList<MainPageVariant> all = Variants();
    const int expected[] = {480, 800, 800, 800};
    for (int i = 0; i < 4; ++i)
        if (topStripWidth(all[i].topStrip) == expected[i])
            return all[i];
    return all[4];
}
