/*
 * Helpers the composition tools share: loading a picture file with its optional mask, limiting and
 * cutting crops, blank canvases, compositing, and per-pixel tints and alpha changes. Most results
 * are premultiplied ARGB32; RedAsAlpha works in straight colour before it converts back.
 * WhyUnusable and DisplaySize check an IMAG entry against the same conditions, the first with a
 * message for each, the second returning only the display size or nothing.
 */
#include "tools/ToolPicture.h"

#include "db/GraphicDB.h"
#include "texture/ImagePicture.h"
#include "texture/ImageRecord.h"
#include "texture/MaskFile.h"
#include "texture/PictureFile.h"
#include "texture/PictureFit.h"
#include "texture/TexturePicture.h"

#include <QPainter>
#include <algorithm>
#include <limits>

ToolPicture::Loaded ToolPicture::LoadToolPicture(const QString& path, bool applyMask) {
    Loaded loaded;
    QString why;
    loaded.picture = PictureFile::Load(path, &why);
    if (loaded.picture.isNull()) {
        // The loader's reason, when it gives one, follows the path on a line of its own.
        loaded.error = QStringLiteral("Error loading ") + path + (why.isEmpty() ? QString() : u'\n' + why);
        return loaded;
    }
    // A failed mask sets the error but keeps the picture, so usable() can be true while error is
    // set, and callers still show the message.
    if (applyMask && !MaskFile::ApplyMaskFile(path, loaded.picture))
        loaded.error = QStringLiteral("Error reading Transparent Mask file ") + path +
                       QStringLiteral("\nTransparent Mask not applied");
    return loaded;
}

CropRect ToolPicture::ClampCrop(const QSize& size, const CropRect& crop, bool lowerBound) {
    const int w = size.width(), h = size.height();
    if (w <= 0 || h <= 0)
        return {};
    CropRect out;
    // The position is held inside the picture: with w = 100, x = 120 and cx = 50, x becomes 99 and
    // cx becomes min(50, 1) = 1.
    out.x = std::min(std::max(crop.x, 0), w - 1);
    out.y = std::min(std::max(crop.y, 0), h - 1);
    // Without lowerBound, std::numeric_limits<int>::min() leaves the size with no lower limit;
    // only the limit of what remains of the picture applies.
    const int least = lowerBound ? 1 : std::numeric_limits<int>::min();
    out.cx = std::min(std::max(crop.cx, least), w - out.x);
    out.cy = std::min(std::max(crop.cy, least), h - out.y);
    return out;
}

QImage ToolPicture::Crop(const QImage& picture, const CropRect& crop) {
    // Clipping first means a crop that lies partly outside still gives its inside part; one wholly
    // outside gives a null image.
    const QRect part = crop.rect().intersected(picture.rect());
    if (part.isEmpty())
        return {};
    return picture.copy(part).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage ToolPicture::Canvas(int w, int h) {
    if (w <= 0 || h <= 0)
        return {};
    QImage canvas(w, h, QImage::Format_ARGB32_Premultiplied);
    // A failed allocation yields a null image, which is returned without being filled.
    if (!canvas.isNull())
        canvas.fill(Qt::transparent);
    return canvas;
}

QImage ToolPicture::Over(const QImage& overlay, const QImage& base) {
    // The base comes back converted even when the overlay is null, so callers always get
    // premultiplied pixels. The overlay is drawn at 0,0 with the painter's default SourceOver.
    QImage out = base.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (overlay.isNull() || out.isNull())
        return out;
    QPainter painter(&out);
    painter.drawImage(0, 0, overlay);
    return out;
}

void ToolPicture::DrawMask(QImage& surface, const QImage& mask, const QRect& target, const QColor& colour) {
    if (mask.isNull() || !colour.isValid() || target.isEmpty())
        return;
    // Each pixel gets the colour scaled by its own alpha, keeping it valid premultiplied colour:
    // red 255 at alpha 128 becomes 128.
    QImage painted = mask.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int r = colour.red(), g = colour.green(), b = colour.blue();
    for (int y = 0; y < painted.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(painted.scanLine(y));
        for (int x = 0; x < painted.width(); ++x) {
            const int a = qAlpha(line[x]);
            line[x] = qRgba(r * a / 255, g * a / 255, b * a / 255, a);
        }
    }
    QPainter painter(&surface);
    // Smooth scaling applies when the target size differs from the mask's size.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, painted);
}

QImage ToolPicture::RedAsAlpha(const QImage& picture) {
    // Straight (not premultiplied) so that the colour survives the new alpha.
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), qRed(line[x]));
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage ToolPicture::DarkenPicture(const QImage& picture, int k) {
    k = std::clamp(k, 0, 255);
    QImage out = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < out.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            // Premultiplied channels are at most alpha, and scaling by k / 255 keeps them there: a
            // channel of 200 with k = 128 gives 100.
            line[x] = qRgba(qRed(p) * k / 255, qGreen(p) * k / 255, qBlue(p) * k / 255, qAlpha(p));
        }
    }
    return out;
}

QString ToolPicture::WhyUnusable(const GraphicDB& db, int image, int entry) {
    const int images = db.FindSection("IMAG");
    if (images < 0)
        return QStringLiteral("the database has no IMAG section");
    // An index within the element count with no data is "empty"; one beyond the count "does not
    // exist".
    if (!db.HasElement(images, image))
        return image < db.GetElementCount(images) ? QStringLiteral("the element is empty")
                                                  : QStringLiteral("the element does not exist");
    const ImageRecord record = ImagePicture::LoadImageRecord(db, image);
    if (!record.hasHeader())
        return QStringLiteral("its record is too short to hold an image header");
    const auto e = record.entry(entry);
    if (!e)
        return QStringLiteral("it has %1 entries, and entry %2 cannot be read")
            .arg(record.count())
            .arg(entry);
    // The products are taken in qint64, since a damaged record may hold sizes such as 65535 x
    // 65535 whose product overflows int.
    if (record.width() == 0 || record.height() == 0 ||
        qint64(record.width()) * record.height() > PictureFit::MaxScaledPixels)
        return QStringLiteral("its display size %1 x %2 is empty or larger than a picture may be")
            .arg(record.width())
            .arg(record.height());
    if (e->width() <= 0 || e->height() <= 0 || qint64(e->width()) * e->height() > PictureFit::MaxScaledPixels)
        return QStringLiteral(
                   "the rectangle of entry %1 (%2,%3)-(%4,%5) is empty or larger than a picture may be")
            .arg(entry)
            .arg(e->left)
            .arg(e->top)
            .arg(e->right)
            .arg(e->bottom);
    // The texture is looked up in the section TexturePicture::TextureSection names, the same one
    // DisplaySize checks.
    if (!db.HasElement(TexturePicture::TextureSection(db), e->texture))
        return QString::asprintf("its texture TXUR_%04X does not exist", e->texture);
    return {};
}

QSize ToolPicture::DisplaySize(const GraphicDB& db, int image, int entry) {
    const ImageRecord record = ImagePicture::LoadImageRecord(db, image);
    const auto e = record.entry(entry);
    if (!e || e->width() <= 0 || e->height() <= 0 || record.width() == 0 || record.height() == 0)
        return {};
    // Sizes a damaged record asks for that no picture is made in.
    if (qint64(record.width()) * record.height() > PictureFit::MaxScaledPixels ||
        qint64(e->width()) * e->height() > PictureFit::MaxScaledPixels)
        return {};
    const int textures = TexturePicture::TextureSection(db);
    if (!db.HasElement(textures, e->texture))
        return {};
    // The record's display size is returned, not the size of the entry's rectangle.
    return QSize(record.width(), record.height());
}
