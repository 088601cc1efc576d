/*
 * Reads a FONT element's block table. A 32-bit offset at byte 8 points to 256 signed 32-bit
 * entries, each either -1 or the offset of a four-byte block. A block's first 16-bit word carries
 * the page in its low byte, and its second word names the base font. blocks and isDamaged walk the
 * table the same way; FindUnicodeHighByte searches the FONT section for the page of a given base
 * font.
 */
#include "font/FontRecord.h"
#include "db/GraphicDB.h"

FontRecord::FontRecord(QByteArray element) : m_buffer(std::move(element)) {}

QList<FontBlock> FontRecord::blocks() const {
    QList<FontBlock> found;
    const qint64 table = m_buffer.u32(TablePtrOffset);
    if (!m_buffer.has(TablePtrOffset, 4) || !m_buffer.has(table, qint64(BlockSlots) * 4))
        return found;
    for (int k = 0; k < BlockSlots; ++k) {
        const int32_t block = m_buffer.s32(table + qint64(k) * 4);
        if (block == -1 || !m_buffer.has(block, 4))
            continue;
        // Only the low byte of the first word is the page; a word of 0x0104 gives page 4.
        found.append({m_buffer.u16(block) & 0xFF, m_buffer.u16(block + 2)});
    }
    return found;
}

bool FontRecord::isDamaged() const {
    const qint64 table = m_buffer.u32(TablePtrOffset);
    if (!m_buffer.has(TablePtrOffset, 4) || !m_buffer.has(table, qint64(BlockSlots) * 4))
        return true;
    for (int k = 0; k < BlockSlots; ++k) {
        const int32_t block = m_buffer.s32(table + qint64(k) * 4);
        if (block != -1 && !m_buffer.has(block, 4))
            return true;
    }
    return false;
}

int FontRecord::FindUnicodeHighByte(const GraphicDB& db, int baseFont) {
    const int section = db.FindSection("FONT");
    if (section < 0)
        return 0;
    // The four characters after the first four of the section name are taken as its version; any
    // version other than 2000 or 2007 yields 0.
    const QByteArray version = db.GetSectionName(section).mid(4, 4);
    if (version != "2000" && version != "2007")
        return 0;
    for (int i = 0; i < db.GetElementCount(section); ++i) {
        const QByteArray element = db.GetElement(section, i);
        // Empty elements are skipped rather than read as fonts with no blocks.
        if (element.isEmpty())
            continue;
        for (const FontBlock& block : FontRecord(element).blocks())
            if (block.baseFont == baseFont)
                return block.page << 8;
    }
    return 0;
}
