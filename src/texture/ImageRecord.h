#pragma once
#include "db/ByteBuffer.h"
#include "texture/ImageEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// An IMAG element: display size, stretch modes and one or more texture
// rectangles (a slide show when there are several). The bytes stay in file
// order in a private copy; every field is read and written through bounds-
// checked accessors, so a short or damaged record reads as zeros and an
// entry offset that points anywhere yields no entry.
class ImageRecord {
  public:
    static constexpr int HeaderSize = 20;
    static constexpr int OffsetSize = 4;
    static constexpr int MaxEntries = 255;
    // Where the relocatable pointers start: the entry table pointer at 16,
    // then one offset per entry.
    static constexpr uint16_t DefaultReloc = 16;

    enum Flags : uint8_t { FlagNone = 0, FlagLoop = 1, FlagAutostart = 2, FlagLoopAutostart = 3 };
    enum Stretch : uint8_t { StretchDirect = 0, StretchThird = 1, StretchBilinear = 4 };

    ImageRecord() = default;
    explicit ImageRecord(QByteArray element) : m_bytes(std::move(element)) {}
    // A fresh record of `count` zeroed entries (1 to 255) with its tables set up.
    static ImageRecord Create(int count);

    // Length of a record with n entries: 20 + 16 n.
    static int RecordSize(int count) { return HeaderSize + (OffsetSize + ImageEntry::Size) * count; }
    // Offset the editor writes for entry i of a record with `count` entries.
    static int EntryOffset(int count, int i) {
        return HeaderSize + OffsetSize * count + ImageEntry::Size * i;
    }

    // True when the whole fixed header is present.
    bool hasHeader() const { return m_bytes.size() >= HeaderSize; }
    const QByteArray& bytes() const { return m_bytes.bytes(); }

    uint16_t reloc() const { return m_bytes.u16(0); }
    uint16_t nreloc() const { return m_bytes.u16(2); }
    uint8_t flags() const { return m_bytes.u8(4); }
    int count() const { return m_bytes.u8(5); }
    uint16_t time() const { return m_bytes.u16(6); }
    uint16_t width() const { return m_bytes.u16(8); }
    uint16_t height() const { return m_bytes.u16(10); }
    uint8_t hStretch() const { return m_bytes.u8(12); }
    uint8_t vStretch() const { return m_bytes.u8(13); }
    uint32_t entryTable() const { return m_bytes.u32(16); }
    // Stored offset of entry i; 0 when the offset table does not hold it.
    uint32_t entryOffset(int i) const;

    void setFlags(uint8_t v) { m_bytes.setU8(4, v); }
    void setTime(uint16_t v) { m_bytes.setU16(6, v); }
    void setWidth(uint16_t v) { m_bytes.setU16(8, v); }
    void setHeight(uint16_t v) { m_bytes.setU16(10, v); }
    void setHStretch(uint8_t v) { m_bytes.setU8(12, v); }
    void setVStretch(uint8_t v) { m_bytes.setU8(13, v); }

    // Entry i; nothing when i is outside 0 .. count-1 or its offset does not
    // point at 12 bytes inside the record.
    std::optional<ImageEntry> entry(int i) const;
    // Every readable entry, in order (unreadable ones are left out).
    QList<ImageEntry> entries() const;
    // Overwrites entry i; false when there is no such entry in the record.
    bool setEntry(int i, const ImageEntry& value);

    // Reshapes the record to n entries (1 to 255): 20 + 16 n bytes, header
    // kept, the first min(count, n) entries kept in order (an unreadable one
    // becomes zeros), offsets rewritten, count and nreloc set. False, with
    // the record unchanged, for any other n.
    bool resize(int n);
    // resize(entries.size()) and every entry set.
    bool setEntries(const QList<ImageEntry>& list);

    // Names as the lists show them; "unknown" for codes the head unit does not define.
    static QString FlagName(int flags);
    static QString StretchName(int stretch);
    // Codes the lists offer, in list order.
    static QList<int> FlagCodes() { return {FlagNone, FlagLoop, FlagAutostart, FlagLoopAutostart}; }
    static QList<int> StretchCodes() { return {StretchDirect, StretchThird, StretchBilinear}; }

  private:
    ByteBuffer m_bytes;
};
