#include "texture/TextureModify.h"

#include "texture/PictureFit.h"
#include "texture/TextureDecoder.h"
#include "texture/TextureEncoder.h"
#include "texture/TxurHeader.h"

#include <algorithm>

namespace {
bool NeedsRounding(uint32_t type)
{
    return TextureTypes::IsBlockType(type) || type == TextureBmp8_3 || type == TextureBmp8_4;
}
}  // namespace

int TextureModify::RoundSide(int value, bool powerOfTwo)
{
    if (powerOfTwo) {
        int side = 1;
        while (side < value)
            side *= 2;
        return side;
    }
    return value < 5 ? 4 : ((value - 5) & ~3) + 8;
}

QSize TextureModify::RoundSize(uint32_t type, QSize size, const QByteArray& sectionName)
{
    int w = std::clamp(size.width(), 1, MaxWidth);
    int h = std::clamp(size.height(), 1, MaxHeight);
    if (NeedsRounding(type)) {
        const bool powerOfTwo = sectionName == QByteArrayLiteral("TXUR2000");
        w = RoundSide(w, powerOfTwo);
        h = RoundSide(h, powerOfTwo);
    }
    return {w, h};
}

QImage TextureModify::FitPicture(const QImage& source, QSize size, int method, const QColor& fill)
{
    // Nothing to fit: keep the pixels exactly, in whichever alpha convention they come.
    if (source.size() == size
        && (source.format() == QImage::Format_ARGB32_Premultiplied || source.format() == QImage::Format_ARGB32))
        return source;
    return PictureFit::FitImage(source, size.width(), size.height(), method, fill);
}

std::optional<QByteArray> TextureModify::Apply(const QByteArray& element, const QByteArray& sectionName,
                                               const QImage& source, const TextureModifyChoice& choice)
{
    auto header = TxurHeader::FromElement(element);
    if (!header || !TextureTypes::IsKnown(choice.type) || !ResizeMethod::IsValidKey(choice.method))
        return std::nullopt;
    // The texture's own colour as stored, so an unchanged size keeps it exactly.
    const QImage from = source.isNull() ? TextureDecoder::DecodeStraight(element) : source;
    if (from.isNull())
        return std::nullopt;
    const QSize size = RoundSize(choice.type, choice.size, sectionName);
    const QImage picture = FitPicture(from, size, choice.method, choice.fill);
    if (picture.size() != size)
        return std::nullopt;
    header->type = choice.type;
    header->width = uint16_t(size.width());
    header->height = uint16_t(size.height());
    return TextureEncoder::EncodeTexture(*header, picture);
}
