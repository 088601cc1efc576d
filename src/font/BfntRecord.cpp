/*
 * Reads a base font element through its private ByteBuffer copy. The header gives the table and
 * texture offsets, each slot's four-byte table value gives the offset of an eight-byte character
 * entry, and that entry gives the glyph's width and top-left texel. Each step returns nothing when
 * its bytes fall outside the element, so charInfo, isDamaged and decodeGlyph share one chain of
 * checks: tableEntry, then storedEntry, then glyphInside.
 */
#include "font/BfntRecord.h"

BfntRecord::BfntRecord(QByteArray element) : m_buffer(std::move(element)) {}

std::optional<int32_t> BfntRecord::tableEntry(int c) const {
    // The header check comes first because tablePtr is read from it, and slots outside 0..255 have
    // no table entry.
    if (c < 0 || c >= SlotCount || !hasHeader())
        return std::nullopt;
    const qint64 at = qint64(tablePtr()) + qint64(c) * 4;
    if (!m_buffer.has(at, 4))
        return std::nullopt;
    return m_buffer.s32(at);
}

bool BfntRecord::isDefined(int c) const {
    const auto entry = tableEntry(c);
    return entry && *entry != Undefined;
}

std::optional<CharInfo> BfntRecord::storedEntry(int c) const {
    const auto entry = tableEntry(c);
    // The table value is itself a byte offset into the element, and -1 ends the chain before any
    // eight-byte entry is looked for.
    if (!entry || *entry == Undefined || !m_buffer.has(*entry, EntrySize))
        return std::nullopt;
    CharInfo info;
    info.width = m_buffer.u8(*entry + 3);
    info.x = m_buffer.u16(*entry + 4);
    info.y = m_buffer.u16(*entry + 6);
    return info;
}

bool BfntRecord::rectangleInTexture(const CharInfo& info) const {
    return info.x + info.width <= textureWidth() && info.y + characterHeight() <= textureHeight();
}

bool BfntRecord::textureInside() const {
    return hasHeader() && m_buffer.has(texturePtr(), qint64(textureWidth()) * textureHeight());
}

bool BfntRecord::glyphInside(const CharInfo& info) const {
    const int h = characterHeight();
    if (!rectangleInTexture(info))
        return false;
    // An empty rectangle names no texel, so only the rectangle test applies.
    if (info.width == 0 || h == 0)
        return true;
    // Rows follow one another in the texture, so the first texel of the top
    // row and the last texel of the bottom row bound every byte of the glyph.
    const qint64 first = qint64(texturePtr()) + qint64(info.y) * textureWidth() + info.x;
    // For example, a texture 100 texels wide, a 10-row character and width 8 give a span of 9 *
    // 100 + 8 = 908 bytes from the glyph's top-left texel.
    const qint64 span = qint64(h - 1) * textureWidth() + info.width;
    return m_buffer.has(first, span);
}

std::optional<CharInfo> BfntRecord::charInfo(int c) const {
    const auto info = storedEntry(c);
    if (!info || !glyphInside(*info))
        return std::nullopt;
    return info;
}

bool BfntRecord::isDamaged(int c) const {
    return isDefined(c) && !charInfo(c);
}

QList<int> BfntRecord::definedSlots() const {
    QList<int> slotList;
    for (int c = 0; c < SlotCount; ++c)
        if (isDefined(c))
            slotList.append(c);
    return slotList;
}

QList<int> BfntRecord::damagedSlots() const {
    QList<int> slotList;
    for (int c = 0; c < SlotCount; ++c)
        if (isDamaged(c))
            slotList.append(c);
    return slotList;
}

bool BfntRecord::isDamaged() const {
    // When the header or the 1024-byte table is missing, tableEntry fails for every slot, so
    // isDefined and isDamaged(c) find nothing; this test is what marks such a record damaged.
    if (!hasHeader() || !m_buffer.has(tablePtr(), qint64(SlotCount) * 4))
        return true;
    return !damagedSlots().isEmpty();
}

QImage BfntRecord::decodeGlyph(int c, const QColor& ink) const {
    const auto info = charInfo(c);
    const int h = characterHeight();
    if (!info || info->width == 0 || h == 0)
        return {};
    QImage glyph(info->width, h, QImage::Format_ARGB32_Premultiplied);
    if (glyph.isNull())
        return {};
    const int red = ink.red(), green = ink.green(), blue = ink.blue();
    const uchar* texels = reinterpret_cast<const uchar*>(bytes().constData()) + texturePtr();
    for (int i = 0; i < h; ++i) {
        const uchar* row = texels + qint64(info->y + i) * textureWidth() + info->x;
        auto* out = reinterpret_cast<QRgb*>(glyph.scanLine(i));
        for (int j = 0; j < info->width; ++j) {
            const int a = row[j];
            // Scaling by a + a / 128 turns 255 into 256, so full coverage gives the ink exactly
            // and each colour stays at or below alpha; for a = 128 the scale is 129, and red 255
            // becomes 128.
            const int scale = a + a / 128;
            out[j] = qRgba(red * scale / 256, green * scale / 256, blue * scale / 256, a);
        }
    }
    return glyph;
}
