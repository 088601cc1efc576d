#include "tools/RecolourTexture.h"

#include "texture/TextureDecoder.h"
#include "texture/TextureEncoder.h"
#include "tools/RecolourScope.h"
#include "tools/RecolourTransform.h"

#include <bit>
#include <vector>

QImage RecolourTexture::StraightPicture(const QByteArray& element) {
    // The stored straight colour itself: a detour through premultiplied
    // colour would lose the colour of faint pixels before the change is made.
    return TextureDecoder::DecodeStraight(element);
}

int RecolourTexture::DistinctColours(const QImage& picture, int limit) {
    // Open addressing over a table twice the limit: stops as soon as the
    // count passes the limit, so a photograph costs a few thousand probes.
    const uint32_t capacity = std::bit_ceil(uint32_t(limit + 1) * 2);
    std::vector<uint32_t> table(capacity);
    std::vector<bool> used(capacity);
    int count = 0;
    const QImage image =
        picture.format() == QImage::Format_ARGB32 ? picture : picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            uint32_t slot = (line[x] * 2654435761u) & (capacity - 1);
            while (used[slot] && table[slot] != line[x])
                slot = (slot + 1) & (capacity - 1);
            if (used[slot])
                continue;
            used[slot] = true;
            table[slot] = line[x];
            if (++count > limit)
                return count;
        }
    }
    return count;
}

RecolourTexture::Result RecolourTexture::Recolour(const QByteArray& element,
                                                  const RecolourTransform& transform, bool allowPhoto) {
    const auto header = TxurHeader::FromElement(element);
    if (!header || !TextureTypes::IsKnown(header->type))
        return {Outcome::Unreadable, {}};
    QImage picture = StraightPicture(element);
    if (picture.isNull())
        return {Outcome::Unreadable, {}};
    if (!allowPhoto && DistinctColours(picture, RecolourScope::PhotoColours) > RecolourScope::PhotoColours)
        return {Outcome::Photo, {}};
    if (transform.ApplyTo(picture) == 0)
        return {Outcome::Unchanged, {}};
    const auto encoded = TextureEncoder::EncodeTexture(*header, picture);
    if (!encoded)
        return {Outcome::EncodeFailed, {}};
    return {Outcome::Changed, *encoded};
}
