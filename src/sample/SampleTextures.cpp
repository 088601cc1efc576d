/*
 * Draws backgrounds, labelled icons, glows, an icon atlas and flat-colour posters with QPainter,
 * encodes them into the various storage types, and deals the encoded textures out into a list of
 * the requested length. BuildSet produces the shared pools. SampleTextures puts the two
 * backgrounds first, an atlas at every seventh slot and the common textures in turn everywhere
 * else. The wide sheets are appended last when the count allows. Large contexts are handed to
 * SampleLargeTextures instead.
 */
#include "sample/SampleSections.h"
#include "sample/SampleTexture.h"
#include "texture/TextureTypes.h"
#include "tools/ToolPicture.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>

// Sample textures: a handful of drawn pictures in every storage type at
// head-unit sizes, encoded once and reused, so even the large sample builds
// in moments. Lettering uses a built-in 5x7 block font rather than system
// fonts, so the sample is the same on every machine.

namespace {

// Rows of 5 bits, top to bottom.
const QHash<QChar, std::array<uint8_t, 7>>& BlockFont() {
    // A function-local static, so the table is built on first use and shared by every later call.
    static const QHash<QChar, std::array<uint8_t, 7>> glyphs{
        {'A', {14, 17, 17, 31, 17, 17, 17}}, {'D', {30, 17, 17, 17, 17, 17, 30}},
        {'E', {31, 16, 16, 30, 16, 16, 31}}, {'G', {14, 17, 16, 23, 17, 17, 15}},
        {'H', {17, 17, 17, 31, 17, 17, 17}}, {'I', {14, 4, 4, 4, 4, 4, 14}},
        {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 25, 21, 19, 17, 17, 17}},
        {'O', {14, 17, 17, 17, 17, 17, 14}}, {'P', {30, 17, 17, 30, 16, 16, 16}},
        {'R', {30, 17, 17, 30, 20, 18, 17}}, {'V', {17, 17, 17, 17, 17, 10, 4}},
        {'X', {17, 17, 10, 4, 10, 17, 17}},
    };
    return glyphs;
}

// Builds one path of filled squares, `cell` pixels each, for every lit bit and fills it once. Each
// character advances six cells, five columns plus one blank, so "VXG" at cell 2 spans 17 cells, 34
// pixels.
void DrawLettering(QPainter& painter, const QString& text, QPoint at, int cell, const QColor& colour) {
    QPainterPath path;
    for (int i = 0; i < text.size(); ++i) {
        // QHash::value returns a value-initialised array for characters not in the table; its rows
        // are all zero, so such a character draws nothing but still takes its six-cell advance.
        const auto glyph = BlockFont().value(text[i]);
        // Column 0 tests bit 16, the leftmost of the five, and column 4 tests bit 1.
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (glyph[row] & (16 >> col))
                    path.addRect(at.x() + (i * 6 + col) * cell, at.y() + row * cell, cell, cell);
    }
    painter.fillPath(path, colour);
}

// Sky gradient from dark blue to orange, faint diagonal stripes, a sun disc and white lettering,
// all placed in proportion to w and h.
QImage Background(int w, int h) {
    QImage image = ToolPicture::Canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(8, 24, 64));
    sky.setColorAt(0.6, QColor(30, 90, 160));
    sky.setColorAt(1, QColor(200, 120, 40));
    p.fillRect(image.rect(), sky);
    p.setPen(QPen(QColor(255, 255, 255, 60), 2));
    // Starting x at -h lets stripes that begin left of the picture still cross into it; each
    // stripe climbs h/2 over h/2 pixels, 40 pixels apart.
    for (int x = -h; x < w; x += 40)
        p.drawLine(x, h, x + h / 2, h / 2);
    p.setBrush(QColor(255, 220, 120));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(w * 3 / 4, h / 3), h / 8, h / 8);
    // The cell is h/40 but at least 2 pixels; at 480 high that is 12, so the lettering stands 84
    // pixels tall.
    DrawLettering(p, QStringLiteral("VXG"), QPoint(w / 16, h / 12), qMax(2, h / 40), Qt::white);
    return image;
}

QImage Icon(int size, const QString& label, const QColor& colour, bool cutOut) {
    QImage image = ToolPicture::Canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, !cutOut); // DXT1B keeps 1-bit alpha: hard edges
    QRadialGradient shine(size * 0.35, size * 0.3, size * 0.8);
    shine.setColorAt(0, colour.lighter(160));
    shine.setColorAt(1, colour.darker(180));
    p.setBrush(shine);
    p.setPen(QPen(Qt::white, qMax(1, size / 32)));
    // A cut-out icon is just an ellipse on the canvas. Otherwise a dark square is filled first, so
    // the rounded tile sits on an opaque ground.
    if (cutOut)
        p.drawEllipse(image.rect().adjusted(2, 2, -3, -3));
    else {
        p.fillRect(image.rect(), QColor(20, 20, 28));
        p.drawRoundedRect(image.rect().adjusted(4, 4, -5, -5), size / 6, size / 6);
    }
    // The cell fits the label's width: 6 cells per letter plus 4 cells of margin. At 128 with
    // "NAVI" that is 128 / 28 = 4; at 64 with "RADIO" it is 64 / 34 = 1. The label is then centred
    // using its drawn width of 6n - 1 cells.
    const int cell = qMax(1, size / (6 * int(label.size()) + 4));
    DrawLettering(p, label, QPoint((size - cell * (6 * int(label.size()) - 1)) / 2, (size - 7 * cell) / 2),
                  cell, Qt::white);
    return image;
}

// Radial fade from opaque pale yellow at the centre to fully transparent orange at the rim, so
// alpha varies smoothly across the picture.
QImage Glow(int size) {
    QImage image = ToolPicture::Canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(size / 2.0, size / 2.0, size / 2.0);
    glow.setColorAt(0, QColor(255, 255, 200, 255));
    glow.setColorAt(0.5, QColor(255, 160, 0, 160));
    glow.setColorAt(1, QColor(255, 60, 0, 0));
    p.fillRect(image.rect(), glow);
    return image;
}

// Icons in a grid with soft shadows: what a widget atlas looks like.
QImage Atlas(int size) {
    QImage image = ToolPicture::Canvas(size, size);
    QPainter p(&image);
    const QStringList labels{"NAVI", "RADIO", "MEDIA", "PHONE"};
    const QColor colours[] = {QColor(40, 160, 80), QColor(200, 60, 60), QColor(60, 90, 210),
                              QColor(220, 170, 30)};
    // Quadrants of size/2. Each gets a translucent black shadow offset by 6 pixels and an icon 8
    // pixels smaller than the quadrant, 120 square at 256.
    const int cell = size / 2;
    for (int i = 0; i < 4; ++i) {
        const QPoint at((i % 2) * cell, (i / 2) * cell);
        p.fillRect(QRect(at + QPoint(6, 6), QSize(cell - 8, cell - 8)), QColor(0, 0, 0, 90));
        p.drawImage(at, Icon(cell - 8, labels[i], colours[i], false));
    }
    return image;
}

// Few flat colours, as paletted artwork usually is.
QImage Poster(int size, bool translucent) {
    QImage image = ToolPicture::Canvas(size, size);
    QPainter p(&image);
    p.fillRect(image.rect(), translucent ? QColor(0, 0, 0, 0) : QColor(16, 32, 48));
    // Twelve swatches in a 4 x 3 grid with hues 30 degrees apart. When translucent, alpha climbs
    // from 100 to 232 in steps of 12, so the picture carries several alpha levels.
    for (int i = 0; i < 12; ++i) {
        const QColor c = QColor::fromHsv(i * 30, 200, 230, translucent ? 100 + i * 12 : 255);
        p.fillRect(QRect((i % 4) * size / 4 + 4, (i / 4) * size / 3 + 4, size / 4 - 8, size / 3 - 8), c);
    }
    // The lettering sits near mid-height; the cell is size/48 but at least 1, so 2 at 128 and 5 at
    // 256.
    DrawLettering(p, QStringLiteral("MENU"), QPoint(size / 8, size / 2 - 7), qMax(1, size / 48), Qt::white);
    return image;
}

struct SampleSet {
    QList<QByteArray> backgrounds; // head-unit screen size
    QList<QByteArray> common;      // icons and small artwork, reused throughout
    QList<QByteArray> atlases;     // larger sheets, sprinkled in
};

// Each call draws and encodes every picture again; a texture whose encoding fails stays in its
// pool as an empty array.
SampleSet BuildSet() {
    SampleSet set;
    set.backgrounds = {SampleTexture::Encode(TextureBmp32, Background(800, 480)),
                       SampleTexture::Encode(TextureDxt1A, Background(800, 480))};
    set.common = {
        SampleTexture::Encode(TextureDxt1A, Icon(128, QStringLiteral("NAVI"), QColor(40, 160, 80), false)),
        SampleTexture::Encode(TextureDxt1B, Icon(64, QStringLiteral("RADIO"), QColor(200, 60, 60), true)),
        SampleTexture::Encode(TextureDxt2, Glow(128)),
        SampleTexture::Encode(TextureDxt5, Glow(64)),
        SampleTexture::Encode(TextureBmp8_4, Poster(128, true)),
        SampleTexture::Encode(TextureBmp8_4, Icon(64, QStringLiteral("PHONE"), QColor(220, 170, 30), true)),
        SampleTexture::Encode(TextureBmp32, Icon(64, QStringLiteral("MEDIA"), QColor(60, 90, 210), false)),
    };
    set.atlases = {SampleTexture::Encode(TextureDxt5, Atlas(256)),
                   SampleTexture::Encode(TextureBmp8_3, Poster(256, false))};
    return set;
}

// Wide and big sheets at the end of the section: their rows in the texture
// list are as high as the shrunk picture, not the texture.
QList<QByteArray> WideSheets() {
    // scaled() stretches the poster and the glow to 1024 wide, giving sheets with 4:1 and 8:1
    // aspect.
    return {SampleTexture::Encode(TextureDxt1A, Background(512, 512)),
            SampleTexture::Encode(TextureBmp8_3, Poster(256, false).scaled(1024, 256)),
            SampleTexture::Encode(TextureDxt5, Glow(128).scaled(1024, 128))};
}

} // namespace

// Equals the number of sheets WideSheets returns.
int SampleWideTextureCount() {
    return 3;
}

QList<QByteArray> SampleTextures(const SampleContext& ctx) {
    if (ctx.large)
        return SampleLargeTextures(ctx);
    const SampleSet set = BuildSet();
    // Wide sheets are added only when the count exceeds three; with three or fewer, every slot
    // comes from the set.
    const QList<QByteArray> wide =
        ctx.textureCount > SampleWideTextureCount() ? WideSheets() : QList<QByteArray>();
    // Every seventh texture of the small sample is an atlas; the large one stays a plausible size.
    const int atlasEvery = ctx.large ? 50 : 7;
    QList<QByteArray> textures;
    textures.reserve(ctx.textureCount);
    qsizetype nextCommon = 0;
    // The loop fills all but the last wide.size() slots. With textureCount 10 there are 7 leading
    // slots: i = 0 and 1 take the backgrounds, and i = 2 to 6 take common 0 to 4. Slot 0 is the
    // only multiple of 7 among them, and it is already a background.
    for (int i = 0; i < ctx.textureCount - wide.size(); ++i) {
        if (i < set.backgrounds.size())
            textures.append(set.backgrounds[i]);
        else if (i % atlasEvery == 0)
            textures.append(set.atlases[(i / atlasEvery) % set.atlases.size()]);
        else
            textures.append(set.common[nextCommon++ % set.common.size()]);
    }
    textures.append(wide);
    return textures;
}
