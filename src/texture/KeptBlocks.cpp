/*
 * Copies encoded 4x4 blocks of an old block-texture element into a freshly encoded one. Keep
 * requires both headers to agree on type, size, data offset and data size. It derives the bytes
 * per block from the data size divided by the block count, then copies each block the predicate
 * picks, taking blocks row by row. KeepUnchanged decodes the old element in the picture's own
 * alpha convention. It hands Keep a predicate that picks blocks whose visible pixels match byte
 * for byte.
 */
#include "texture/KeptBlocks.h"

#include "texture/TextureDecoder.h"
#include "texture/TextureTypes.h"
#include "texture/TxurHeader.h"

#include <algorithm>
#include <cstring>

void KeptBlocks::Keep(const QByteArray& old, QByteArray& fresh, const std::function<bool(int, int)>& keep) {
    const auto a = TxurHeader::FromElement(old), b = TxurHeader::FromElement(fresh);
    if (!a || !b || a->type != b->type || !TextureTypes::IsBlockType(a->type) || a->width != b->width ||
        a->height != b->height || a->dataOffset != b->dataOffset || a->dataSize != b->dataSize)
        return;
    const qint64 size = TextureTypes::DataSize(a->type, a->width, a->height);
    const qint64 blocksX = TextureTypes::RoundToBlock(a->width) / 4,
                 blocksY = TextureTypes::RoundToBlock(a->height) / 4;
    // These checks keep every memcpy inside both arrays. A fresh element shorter than dataOffset
    // makes the right side negative, so the call returns.
    if (size <= 0 || blocksX * blocksY == 0 || a->dataOffset > old.size() ||
        size > old.size() - a->dataOffset || size > fresh.size() - qint64(a->dataOffset))
        return;
    const qint64 blockBytes = size / (blocksX * blocksY);
    for (qint64 by = 0; by < blocksY; ++by)
        for (qint64 bx = 0; bx < blocksX; ++bx) {
            if (!keep(int(bx), int(by)))
                continue;
            // Blocks are assumed contiguous in row-major order. With blocksX = 16, block (2, 1)
            // starts at dataOffset + 18 * blockBytes.
            const qint64 at = a->dataOffset + (by * blocksX + bx) * blockBytes;
            std::memcpy(fresh.data() + at, old.constData() + at, size_t(blockBytes));
        }
}

void KeptBlocks::KeepUnchanged(const QByteArray& old, QByteArray& fresh, const QImage& picture) {
    const auto header = TxurHeader::FromElement(old);
    if (!header || !TextureTypes::IsBlockType(header->type))
        return;
    const bool straight = picture.format() == QImage::Format_ARGB32;
    const QImage shown = straight ? picture : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A straight picture is compared with the stored colour, and a premultiplied one with what the
    // texture shows.
    const QImage stored = straight ? TextureDecoder::DecodeStraight(old) : TextureDecoder::DecodeTexture(old);
    if (stored.isNull() || shown.isNull())
        return;
    // Pixels past the picture (a stored size rounded up to whole blocks) show nowhere.
    const int width = std::min(shown.width(), stored.width()),
              height = std::min(shown.height(), stored.height());
    Keep(old, fresh, [&](int bx, int by) {
        // With width 10, block bx = 2 compares columns 8 and 9 only. Block bx = 3 gives w = -2 and
        // is never kept, so the fresh encoding stays there.
        const int x = bx * 4, y = by * 4, w = std::min(4, width - x);
        if (w <= 0 || y >= height)
            return false;
        for (int row = y; row < std::min(y + 4, height); ++row)
            if (std::memcmp(reinterpret_cast<const QRgb*>(shown.constScanLine(row)) + x,
                            reinterpret_cast<const QRgb*>(stored.constScanLine(row)) + x,
                            size_t(w) * sizeof(QRgb)) != 0)
                return false;
        return true;
    });
}
