#pragma once
#include "db/ContainerFormat.h"
#include "db/GraphicDB.h"
#include "texture/ImageRecord.h"
#include "texture/TextureEncoder.h"

#include <QImage>
#include <QList>

// Small texture and image elements made in code for the image tests.
namespace ImageFixtures {

inline QByteArray Texture(uint32_t type, const QImage& picture) {
    TxurHeader header;
    header.type = type;
    header.width = uint16_t(picture.width());
    header.height = uint16_t(picture.height());
    return *TextureEncoder::EncodeTexture(header, picture);
}

// An opaque picture whose every pixel tells where it is: red = x, green = y.
inline QImage Coordinates(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgba(x & 255, y & 255, 77, 255));
    return image;
}

// Straight colour in every alpha that matters (none, the smallest, the
// rounding-prone middle, almost opaque, opaque), colour under alpha 0
// included, as a user's semi-transparent artwork holds it. `fewColours`
// keeps the picture within a palette's 256 colours.
inline QImage SemiTransparent(int w, int h, bool fewColours, int seed = 0) {
    static constexpr int alphas[] = {0, 1, 2, 37, 64, 127, 128, 129, 200, 254, 255};
    constexpr int count = int(sizeof(alphas) / sizeof(alphas[0]));
    QImage picture(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int k = fewColours ? (x / 2 + y * 7 + seed) % 200 : x * 37 + y * 11 + seed;
            picture.setPixel(x, y,
                             qRgba((k * 53 + 200) & 255, (k * 29 + 150) & 255, (k * 17 + 100) & 255,
                                   alphas[(k + k / count) % count]));
        }
    picture.setPixel(0, 0, qRgba(200, 150, 100, 128));
    return picture;
}

inline ImageEntry Entry(int texture, int left, int top, int right, int bottom) {
    ImageEntry e;
    e.texture = uint16_t(texture);
    e.left = uint16_t(left);
    e.top = uint16_t(top);
    e.right = uint16_t(right);
    e.bottom = uint16_t(bottom);
    return e;
}

inline QByteArray Image(int width, int height, const QList<ImageEntry>& entries) {
    ImageRecord record = ImageRecord::Create(int(entries.size()));
    record.setEntries(entries);
    record.setWidth(uint16_t(width));
    record.setHeight(uint16_t(height));
    return record.bytes();
}

// Loads a database with a TXUR section and, unless `images` is null, an IMAG section.
inline bool Load(GraphicDB& db, const QList<QByteArray>& textures, const QList<QByteArray>* images) {
    QList<DbSection> sections(1);
    sections[0].name = "TXUR2000";
    sections[0].elements = textures;
    if (images) {
        sections.append(DbSection{});
        sections[1].name = "IMAG2000";
        sections[1].elements = *images;
    }
    return db.LoadBytes(ContainerFormat::Write(DbHeader::Default(), sections, false), false) == DbOk;
}

} // namespace ImageFixtures
