/*
 * Carries out the texture editor's choice. Apply reads the header and returns the element
 * untouched when ChangesNothing holds. Otherwise it takes the given picture, or the texture's own
 * straight colour, and fits it into TargetSize, which uses RoundSize for a new size. The result is
 * encoded in the chosen type, with the remaining header fields kept. SizeChangeEffects and
 * DescribeEffect tell the user beforehand which images would cut outside the texture or show
 * another area of it.
 */
#include "texture/TextureModify.h"

#include "texture/PictureFit.h"
#include "texture/TextureDecoder.h"
#include "texture/TextureEncoder.h"
#include "texture/TxurHeader.h"

#include <QStringList>
#include <algorithm>

namespace {
bool NeedsRounding(uint32_t type) {
    return TextureTypes::IsBlockType(type) || type == TextureBmp8_3 || type == TextureBmp8_4;
}
} // namespace

int TextureModify::RoundSide(int value, bool powerOfTwo) {
    if (powerOfTwo) {
        int side = 1;
        // Doubles from 1 up to the first power of two not below the value: 300 gives 512.
        while (side < value)
            side *= 2;
        return side;
    }
    // Rounds up to a multiple of 4, at least 4. For example, 10 gives ((10 - 5) & ~3) + 8 = 4 + 8
    // = 12, and 8 gives 0 + 8 = 8.
    return value < 5 ? 4 : ((value - 5) & ~3) + 8;
}

QSize TextureModify::RoundSize(uint32_t type, QSize size, const QByteArray& sectionName) {
    int w = std::clamp(size.width(), 1, MaxWidth);
    int h = std::clamp(size.height(), 1, MaxHeight);
    if (NeedsRounding(type)) {
        const bool powerOfTwo = sectionName == QByteArrayLiteral("TXUR2000");
        w = RoundSide(w, powerOfTwo);
        h = RoundSide(h, powerOfTwo);
    }
    return {w, h};
}

QImage TextureModify::FitPicture(const QImage& source, QSize size, int method, const QColor& fill) {
    // Nothing to fit: keep the pixels exactly, in whichever alpha convention they come.
    if (source.size() == size &&
        (source.format() == QImage::Format_ARGB32_Premultiplied || source.format() == QImage::Format_ARGB32))
        return source;
    return PictureFit::FitImage(source, size.width(), size.height(), method, fill);
}

QSize TextureModify::TargetSize(uint32_t type, QSize asked, QSize current, const QByteArray& sectionName) {
    if (asked != current)
        return RoundSize(type, asked, sectionName);
    if (TextureTypes::IsBlockType(type))
        return {TextureTypes::RoundToBlock(current.width()), TextureTypes::RoundToBlock(current.height())};
    return current;
}

bool TextureModify::ChangesNothing(const QByteArray& element, const QByteArray& sectionName, bool hasPicture,
                                   const TextureModifyChoice& choice) {
    const auto header = TxurHeader::FromElement(element);
    // A picture of its own, or a change of type, always means a new encoding.
    if (!header || hasPicture || choice.type != header->type)
        return false;
    const QSize current(header->width, header->height);
    return TargetSize(choice.type, choice.size, current, sectionName) == current;
}

SizeChangeEffect TextureModify::SizeChangeEffects(const QList<TextureUse>& uses, QSize from, QSize to,
                                                  int method, bool outsidePicture) {
    SizeChangeEffect effect;
    if (from == to)
        return effect;
    const QRect texture(QPoint(0, 0), to);
    // Unscaled at the origin: every old pixel stays where it was.
    const bool inPlace = !outsidePicture && PictureFit::FitRect(from, to.width(), to.height(), method) ==
                                                QRect(QPoint(0, 0), from);
    for (const TextureUse& use : uses) {
        if (use.rectangle.isEmpty())
            continue; // a damaged entry cuts nothing at any size
        // QRect::contains with a rectangle is true only when the rectangle lies wholly inside.
        const bool outside = !texture.contains(use.rectangle);
        if (!outside && inPlace)
            continue;
        QList<int>& list = outside ? effect.outside : effect.moved;
        if (!list.contains(use.image))
            list.append(use.image);
    }
    // An image with one rectangle outside is named there only.
    for (int image : effect.outside)
        effect.moved.removeAll(image);
    std::sort(effect.outside.begin(), effect.outside.end());
    std::sort(effect.moved.begin(), effect.moved.end());
    return effect;
}

QString TextureModify::DescribeEffect(const SizeChangeEffect& effect) {
    const auto names = [](const QList<int>& images) {
        QStringList list;
        for (int image : images)
            list.append(QString::asprintf("IMAG%04X", image));
        return list.join(QStringLiteral(", "));
    };
    QStringList lines;
    if (!effect.outside.isEmpty())
        lines.append(QStringLiteral("Images that would cut outside the texture: ") + names(effect.outside));
    if (!effect.moved.isEmpty())
        lines.append(QStringLiteral("Images that would show another area of it: ") + names(effect.moved));
    return lines.join(u'\n');
}

std::optional<QByteArray> TextureModify::Apply(const QByteArray& element, const QByteArray& sectionName,
                                               const QImage& source, const TextureModifyChoice& choice) {
    auto header = TxurHeader::FromElement(element);
    if (!header || !TextureTypes::IsKnown(choice.type) || !ResizeMethod::IsValidKey(choice.method))
        return std::nullopt;
    // Any non-null source counts as a picture of its own, so it is always encoded, even at the
    // same size and type.
    if (ChangesNothing(element, sectionName, !source.isNull(), choice))
        return element;
    // The texture's own colour as stored, so an unchanged size keeps it exactly.
    const QImage from = source.isNull() ? TextureDecoder::DecodeStraight(element) : source;
    if (from.isNull())
        return std::nullopt;
    const QSize size =
        TargetSize(choice.type, choice.size, QSize(header->width, header->height), sectionName);
    const QImage picture = FitPicture(from, size, choice.method, choice.fill);
    // The encoder refuses a picture whose size differs from the header's, so a fit that misses the
    // target size is refused here.
    if (picture.size() != size)
        return std::nullopt;
    header->type = choice.type;
    header->width = uint16_t(size.width());
    header->height = uint16_t(size.height());
    return TextureEncoder::EncodeTexture(*header, picture);
}
