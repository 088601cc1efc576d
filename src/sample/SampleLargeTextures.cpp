#include "sample/SampleSections.h"
#include "sample/SampleTexture.h"
#include "texture/TextureTypes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>

// The large sample's textures look like a real theme's, so the database
// compresses like one: crops of photographs, gradients with a little grain,
// and drawn UI art, in every storage type. A pool of distinct textures larger
// than a bzip2 block is cycled through, so no block sees a repeat while the
// sample still builds in seconds.

namespace {

constexpr int PoolSize = 400;

QImage Photo(int which) {
    static const char* const names[] = {":/sample/astronaut.png", ":/sample/chelsea.png",
                                        ":/sample/coffee.png"};
    return QImage(QString::fromLatin1(names[which % 3])).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QColor RandomColour(QRandomGenerator& rng, int alpha = 255) {
    return QColor::fromHsv(int(rng.bounded(360)), 80 + int(rng.bounded(170)), 60 + int(rng.bounded(196)),
                           alpha);
}

QImage PhotoCrop(const QList<QImage>& photos, QRandomGenerator& rng, QSize size) {
    const QImage& photo = photos[int(rng.bounded(int(photos.size())))];
    const int w = qMin(photo.width(), size.width() * (1 + int(rng.bounded(3))));
    const int h = qMin(photo.height(), size.height() * (1 + int(rng.bounded(3))));
    const QRect from(int(rng.bounded(photo.width() - w + 1)), int(rng.bounded(photo.height() - h + 1)), w, h);
    QImage image = photo.copy(from).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return rng.bounded(2) ? image.mirrored(true, false) : image;
}

QImage Gradient(QRandomGenerator& rng, QSize size, bool translucent) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const int alpha = translucent ? 120 + int(rng.bounded(136)) : 255;
    if (rng.bounded(2)) {
        QLinearGradient g(0, 0, size.width() * rng.generateDouble(), size.height());
        g.setColorAt(0, RandomColour(rng, alpha));
        g.setColorAt(0.5, RandomColour(rng, alpha));
        g.setColorAt(1, RandomColour(rng, translucent ? 0 : 255));
        p.fillRect(image.rect(), g);
    } else {
        QRadialGradient g(size.width() / 2.0, size.height() / 2.0, qMax(size.width(), size.height()) / 2.0);
        g.setColorAt(0, RandomColour(rng, alpha));
        g.setColorAt(1, RandomColour(rng, translucent ? 0 : 255));
        p.fillRect(image.rect(), g);
    }
    p.end();
    // Grain, as rendered artwork carries after dithering.
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int a = qAlpha(line[x]), n = int(rng.bounded(5)) - 2;
            line[x] = qRgba(qBound(0, qRed(line[x]) + n, a), qBound(0, qGreen(line[x]) + n, a),
                            qBound(0, qBlue(line[x]) + n, a), a);
        }
    }
    return image;
}

// Buttons, frames and symbols: flat shapes with shading and hard or soft edges.
QImage UiArt(QRandomGenerator& rng, QSize size, bool hardEdges) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, !hardEdges);
    const QRectF r = QRectF(image.rect()).adjusted(2, 2, -3, -3);
    QLinearGradient shade(0, 0, 0, size.height());
    const QColor base = RandomColour(rng);
    shade.setColorAt(0, base.lighter(150));
    shade.setColorAt(1, base.darker(170));
    p.setBrush(shade);
    p.setPen(QPen(RandomColour(rng), 1 + int(rng.bounded(3))));
    const qreal radius = qMin(r.width(), r.height()) * rng.generateDouble() / 3;
    p.drawRoundedRect(r, radius, radius);
    p.setPen(Qt::NoPen);
    for (int i = 0, n = 2 + int(rng.bounded(5)); i < n; ++i) {
        p.setBrush(RandomColour(rng, hardEdges ? 255 : 90 + int(rng.bounded(166))));
        const QRectF shape(r.width() * rng.generateDouble(), r.height() * rng.generateDouble(),
                           r.width() * (0.1 + rng.generateDouble() / 3),
                           r.height() * (0.1 + rng.generateDouble() / 3));
        if (rng.bounded(2))
            p.drawEllipse(shape);
        else
            p.drawRect(shape);
    }
    return image;
}

QByteArray PoolTexture(const QList<QImage>& photos, int index) {
    QRandomGenerator rng(quint32(1000 + index));
    static const QSize sizes[] = {{64, 64}, {128, 32}, {96, 64}, {128, 64}, {64, 96}, {112, 80}};
    const QSize size = sizes[rng.bounded(int(std::size(sizes)))];
    // Photographs go to the colour types, translucent art to the alpha types.
    switch (index % 8) {
    case 0:
        return SampleTexture::Encode(TextureBmp32, PhotoCrop(photos, rng, size));
    case 1:
        return SampleTexture::Encode(TextureDxt1A, PhotoCrop(photos, rng, size));
    case 2:
        return SampleTexture::Encode(TextureDxt1B, UiArt(rng, size, true));
    case 3:
        return SampleTexture::Encode(TextureDxt2, Gradient(rng, size, true));
    case 4:
        return SampleTexture::Encode(TextureDxt5, UiArt(rng, size, false));
    case 5:
        return SampleTexture::Encode(TextureBmp8_3, Gradient(rng, size, false));
    case 6:
        return SampleTexture::Encode(TextureBmp8_4, UiArt(rng, size, false));
    default:
        return SampleTexture::Encode(TextureBmp32,
                                     rng.bounded(2) ? UiArt(rng, size, false) : Gradient(rng, size, true));
    }
}

} // namespace

// The photographs live in this static library's resources, which must be
// registered by name from outside any namespace.
static void InitPhotos() {
    Q_INIT_RESOURCE(samplephotos);
}

QList<QByteArray> SampleLargeTextures(const SampleContext& ctx) {
    InitPhotos();
    const QList<QImage> photos{Photo(0), Photo(1), Photo(2)};
    QList<QByteArray> pool;
    for (int i = 0; i < PoolSize; ++i)
        pool.append(PoolTexture(photos, i));
    // Two screen-sized backgrounds first: a photograph, stored both ways.
    QRandomGenerator rng(7);
    const QImage background = PhotoCrop(photos, rng, QSize(800, 480));
    QList<QByteArray> textures{SampleTexture::Encode(TextureBmp32, background),
                               SampleTexture::Encode(TextureDxt1A, background)};
    while (textures.size() < ctx.textureCount)
        textures.append(pool[(textures.size() - 2) % PoolSize]);
    return textures;
}
