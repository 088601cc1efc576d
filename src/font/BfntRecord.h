#pragma once
#include "db/ByteBuffer.h"
#include "font/CharInfo.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <optional>

// A base font element: one page of 256 characters whose glyphs share one
// 8-bit coverage texture. The record keeps a private copy of the element in
// the file's big-endian order and reads every number through bounds-checked
// accessors, so reading and storing back are exact inverses whatever the
// record's layout. Offsets stored in the record are followed only when they
// land inside the element: a character whose entry or glyph lies outside it
// is absent and counts as damaged.
class BfntRecord {
  public:
    static constexpr int HeaderSize = 28;
    static constexpr int SlotCount = 256;
    static constexpr int EntrySize = 8;
    static constexpr int TableOffset = HeaderSize;                    // where this program puts the table
    static constexpr int TextureOffset = TableOffset + SlotCount * 4; // 1052, where it puts the texture
    static constexpr uint32_t TexelUnsignedByte = 5121;               // GL_UNSIGNED_BYTE
    static constexpr int32_t Undefined = -1;

    explicit BfntRecord(QByteArray element = {});

    bool isEmpty() const { return m_buffer.size() == 0; }
    // The 28-byte header is there; without it nothing else is read.
    bool hasHeader() const { return m_buffer.has(0, HeaderSize); }

    int reloc() const { return m_buffer.u16(0); }
    int nreloc() const { return m_buffer.u16(2); }
    int textureHeight() const { return m_buffer.u16(4); }
    int textureWidth() const { return m_buffer.u16(6); }
    int characterHeight() const { return m_buffer.u8(8); }
    int baseline() const { return m_buffer.u8(9); }
    uint32_t textureSize() const { return m_buffer.u32(12); }
    uint32_t glType() const { return m_buffer.u32(16); }
    uint32_t texturePtr() const { return m_buffer.u32(20); }
    uint32_t tablePtr() const { return m_buffer.u32(24); }

    // The raw table entry of slot c (-1 for an undefined character), or
    // nothing when the slot is out of range or the table lies outside the element.
    std::optional<int32_t> tableEntry(int c) const;
    // The slot's character entry; nothing when it is undefined or damaged.
    std::optional<CharInfo> charInfo(int c) const;
    // The slot's entry as stored, its rectangle not yet checked against the
    // texture; nothing when it is undefined or the entry lies outside the element.
    std::optional<CharInfo> storedEntry(int c) const;
    // The rectangle of `info` lies within the texture's width and height.
    bool rectangleInTexture(const CharInfo& info) const;
    // Every texel of the textureWidth x textureHeight texture lies inside the element.
    bool textureInside() const;
    // Defined in the table (entry not -1), readable or not.
    bool isDefined(int c) const;
    // Defined, but its entry or glyph lies outside the element or the texture.
    bool isDamaged(int c) const;
    QList<int> definedSlots() const;
    QList<int> damagedSlots() const;
    // Any part of the record that cannot be followed: a missing header, a
    // table outside the element, or a damaged character.
    bool isDamaged() const;

    // The glyph of slot c as a premultiplied picture of width x HeightCharacter:
    // alpha = texel, colour = ink scaled by it. Empty for an undefined or damaged slot.
    QImage decodeGlyph(int c, const QColor& ink) const;

    const QByteArray& bytes() const { return m_buffer.bytes(); }

  private:
    bool glyphInside(const CharInfo& info) const;

    ByteBuffer m_buffer;
};

// The names the font code is known by elsewhere.
inline std::optional<CharInfo> BfntCharInfo(const BfntRecord& record, int c) {
    return record.charInfo(c);
}
inline QImage BfntDecodeGlyph(const BfntRecord& record, int c, const QColor& ink) {
    return record.decodeGlyph(c, ink);
}
