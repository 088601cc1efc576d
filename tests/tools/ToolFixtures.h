#pragma once
#include "../texture/support/ImageFixtures.h"
#include "../texture/support/PixelHelpers.h"
#include "tools/CompassCompose.h"

#include <QMap>
#include <QSize>

// Databases shaped like a head unit's for the composition tools: every image
// element a tool uses exists with the tile size of the small layout, each
// entry on a texture of its own and exactly its size, so what a tool writes
// can be read back pixel for pixel.
namespace ToolFixtures {

// Image element -> display size of the small layout.
inline QMap<int, QSize> SmallCarShape() {
    QMap<int, QSize> sizes;
    for (int image : {791, 792, 793, 794, 795, 796, 797, 798})
        sizes[image] = QSize(29, 48);
    for (int image : {809, 810, 811, 812, 813, 814, 815, 816})
        sizes[image] = QSize(35, 58);
    // Doors: group A and B share their tile sizes; the canvas is 52 x 78.
    const QList<int> doorsA = {288, 292, 790, 290, 280, 283, 285, 330};
    const QList<int> doorsB = {287, 291, 789, 289, 286, 282, 284, 281};
    const QList<QSize> doorSizes = {{40, 28}, {29, 29}, {30, 12}, {36, 9},
                                    {11, 16}, {11, 25}, {12, 16}, {12, 25}};
    for (int i = 0; i < 8; ++i)
        sizes[doorsA[i]] = sizes[doorsB[i]] = doorSizes[i];
    // Park assist: P0 ... P6, canvas 95 x 130 from P6 at (59, 90).
    const QList<QSize> parkSizes = {{38, 39}, {19, 39}, {38, 39}, {31, 51}, {36, 40}, {23, 40}, {36, 40}};
    const QList<QList<int>> groups = {{650, 659, 642, 0, 625, 633, 616},
                                      {651, 660, 643, 0, 626, 634, 617},
                                      {653, 662, 645, 0, 627, 636, 618},
                                      {655, 664, 0, 0, 0, 638, 0},
                                      {656, 666, 649, 669, 624, 640, 615}};
    for (const QList<int>& g : groups)
        for (int k = 0; k < 7; ++k)
            if (g[k] != 0)
                sizes[g[k]] = parkSizes[k];
    return sizes;
}

// Main page of variant 1: 480 x 234, top strip 35 rows, left piece 188 columns.
inline QMap<int, QSize> MainPageVariant1() {
    return {{707, {480, 35}}, {70, {188, 199}}, {420, {188, 199}}, {0, {292, 199}}};
}

inline QMap<int, QSize> Compasses(const QSize& frame) {
    QMap<int, QSize> sizes;
    for (int compass : {1, 2})
        for (int image : CompassCompose::FrameImages(compass))
            sizes[image] = frame;
    return sizes;
}

// Builds the database: every image gets two entries (0 and 1), each on its
// own BGRA texture of the image's size filled with a colour of its own.
inline bool Build(GraphicDB& db, const QMap<int, QSize>& sizes) {
    const int count = sizes.isEmpty() ? 0 : sizes.lastKey() + 1;
    QList<QByteArray> textures, images(count);
    for (auto it = sizes.begin(); it != sizes.end(); ++it) {
        const QSize s = it.value();
        QList<ImageEntry> entries;
        for (int e = 0; e < 2; ++e) {
            const int t = int(textures.size());
            textures.append(ImageFixtures::Texture(
                TextureBmp32, Solid(s.width(), s.height(), qRgba(t % 251, (t * 7) % 253, 90, 255))));
            entries.append(ImageFixtures::Entry(t, 0, 0, s.width() - 1, s.height() - 1));
        }
        images[it.key()] = ImageFixtures::Image(s.width(), s.height(), entries);
    }
    return ImageFixtures::Load(db, textures, &images);
}

// The elements of a section as they stand, to tell what a tool changed.
inline QList<QByteArray> Elements(const GraphicDB& db, const QByteArray& code) {
    QList<QByteArray> all;
    const int section = db.FindSection(code);
    for (int i = 0; section >= 0 && i < db.GetElementCount(section); ++i)
        all.append(db.GetElement(section, i));
    return all;
}

// Indices whose bytes differ between two snapshots.
inline QList<int> Changed(const QList<QByteArray>& before, const QList<QByteArray>& after) {
    QList<int> changed;
    for (int i = 0; i < std::max(before.size(), after.size()); ++i)
        if (before.value(i) != after.value(i))
            changed.append(i);
    return changed;
}

} // namespace ToolFixtures

namespace ToolFixtures {

// Image elements (and entries, as image * 2 + entry) whose texture changed
// between two snapshots of the TXUR section.
inline QList<int> ChangedImages(const GraphicDB& db, const QList<QByteArray>& before,
                                const QList<QByteArray>& after) {
    const QList<int> textures = Changed(before, after);
    QList<int> images;
    const int section = db.FindSection("IMAG");
    for (int i = 0; section >= 0 && i < db.GetElementCount(section); ++i) {
        const ImageRecord record(db.GetElement(section, i));
        for (const ImageEntry& e : record.entries())
            if (textures.contains(e.texture) && !images.contains(i))
                images.append(i);
    }
    return images;
}

} // namespace ToolFixtures
