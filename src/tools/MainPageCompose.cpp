/*
 * Builds and splits the main page background. Assemble joins the top strip, left piece and right
 * piece into one page, Compose stretches a user crop over that page and draws a decoration on it,
 * and Cut slices the result back into the variant's pieces for writing. Every step works from the
 * same MainPageGeometry, so the pieces Cut produces line up with the ones Assemble read.
 */
#include "tools/MainPageCompose.h"

#include "texture/PictureFit.h"
#include "tools/ToolArtwork.h"
#include "tools/ToolPicture.h"

#include <QPainter>

QList<MainPageVariant> MainPageCompose::Variants() {
    return {{1, 707, 70, 420, 0},
            {2, 52, 5, 20, 0},
            {3, 93, 10, 35, 0},
            {4, 255, 39, -1, 0},
            {5, 259, 38, -1, 0}};
}

QList<QPair<int, QString>> MainPageCompose::Decorations() {
    return {{0, QStringLiteral("no decoration")},
            {1, QStringLiteral("simple lines")},
            {2, QStringLiteral("rectagle")},
            {3, QStringLiteral("shadow")},
            {4, QStringLiteral("balloon")}};
}

QImage MainPageCompose::Assemble(const QImage& top, const QImage& left, const QImage& right,
                                 const MainPageGeometry& g) {
    QImage page = ToolPicture::Canvas(g.W, g.H);
    if (page.isNull())
        return page;
    QPainter p(&page);
    p.drawImage(0, 0, top);
    p.drawImage(0, g.Y, left);
    p.drawImage(g.X, g.Y, right);
    return page;
}

void MainPageCompose::DrawDecoration(QImage& page, const MainPageGeometry& g, int decoration,
                                     const QColor& colour) {
    if (!colour.isValid() || page.isNull())
        return;
    using A = ToolArtwork;
    switch (Decoration(decoration)) {
    case Decoration::SimpleLines: {
        QPainter p(&page);
        const QColor opaque(colour.red(), colour.green(), colour.blue());
        // Draws a one-pixel line along the top row of the left and right pieces, then one down the
        // last column of the left piece (X - 1), using the colour with its alpha dropped.
        p.fillRect(QRect(0, g.Y, g.W, 1), opaque);
        p.fillRect(QRect(g.X - 1, g.Y, 1, g.H - g.Y), opaque);
        break;
    }
    case Decoration::Rectangle:
        // The top band is Y + 1 high and the right band starts at X - 1, so the top band reaches
        // one row into the pieces below it and the right band one column into the left piece.
        ToolPicture::DrawMask(page, A::MainPage(A::RectTop), QRect(0, 0, g.W, g.Y + 1), colour);
        ToolPicture::DrawMask(page, A::MainPage(A::RectLeft), QRect(0, g.Y, g.X, g.H - g.Y), colour);
        ToolPicture::DrawMask(page, A::MainPage(A::RectRight), QRect(g.X - 1, g.Y, g.W - g.X + 1, g.H - g.Y),
                              colour);
        break;
    case Decoration::Shadow:
    case Decoration::Balloon: {
        const QImage coverage = A::MainPage(decoration == int(Decoration::Shadow) ? A::Shadow : A::Balloon);
        ToolPicture::DrawMask(page, ToolPicture::RedAsAlpha(coverage), QRect(0, 0, g.W, g.H), colour);
        break;
    }
    case Decoration::None:
        break;
    }
}

QImage MainPageCompose::Compose(const QImage& crop, const MainPageGeometry& g, int decoration,
                                const QColor& colour) {
    // If rescaling yields nothing, for example from an empty crop, a blank canvas of the page's
    // size is used so the decoration is still drawn.
    QImage composed = PictureFit::Rescale(crop, g.W, g.H);
    if (composed.isNull())
        composed = ToolPicture::Canvas(g.W, g.H);
    DrawDecoration(composed, g, decoration, colour);
    return composed;
}

ImageWrites MainPageCompose::Cut(const QImage& composed, const MainPageGeometry& g,
                                 const MainPageVariant& v) {
    // The three crops tile the page without overlap: with W 800, H 480, X 300 and Y 50 they are
    // 800 x 50 at the origin, 300 x 430 at (0, 50) and 500 x 430 at (300, 50).
    const QImage top = ToolPicture::Crop(composed, {0, 0, g.W, g.Y});
    const QImage left = ToolPicture::Crop(composed, {0, g.Y, g.X, g.H - g.Y});
    const QImage right = ToolPicture::Crop(composed, {g.X, g.Y, g.W - g.X, g.H - g.Y});
    ImageWrites writes = {{v.topStrip, 0, top}, {v.leftPiece, 0, left}};
    if (v.secondLeft >= 0)
        writes.append({v.secondLeft, 0, left});
    writes.append({v.rightPiece, 0, right});
    return writes;
}

QImage MainPageCompose::Preview(const QImage& composed) {
    return PictureFit::Rescale(composed, 480, 234);
}
