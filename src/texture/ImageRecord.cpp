/*
 * Reads and writes the entries of an IMAG element through its offset table, and rebuilds the
 * layout whenever the entry count changes. entry() follows slot i of the table to a 12-byte
 * rectangle, entries() collects the readable ones, and setEntry() writes only where entry() can
 * read. resize() copies the kept entries out, builds a zeroed record of the new size with offsets
 * in the editor's layout, and writes them back. Create and setEntries both go through resize, so
 * they accept the same 1 to 255 range.
 */
#include "texture/ImageRecord.h"

ImageRecord ImageRecord::Create(int count) {
    ImageRecord record(QByteArray(HeaderSize, '\0'));
    // The entry table pointer at 16 is set to HeaderSize, so the offset table starts right after
    // the header. The count stays 0 until resize() sets it.
    record.m_bytes.setU16(0, DefaultReloc);
    record.m_bytes.setU32(16, HeaderSize);
    // A count outside 1..255 yields a default record with no bytes, so hasHeader() is false.
    if (!record.resize(count))
        return {};
    return record;
}

uint32_t ImageRecord::entryOffset(int i) const {
    // The arithmetic is done in qint64 so that a large i cannot overflow before the bounds check.
    const qint64 at = HeaderSize + qint64(OffsetSize) * i;
    if (i < 0 || !m_bytes.has(at, OffsetSize))
        return 0;
    return m_bytes.u32(at);
}

std::optional<ImageEntry> ImageRecord::entry(int i) const {
    if (i < 0 || i >= count())
        return std::nullopt;
    const qint64 at = HeaderSize + qint64(OffsetSize) * i;
    if (!m_bytes.has(at, OffsetSize))
        return std::nullopt;
    const qint64 offset = m_bytes.u32(at);
    // The offset comes from the element's bytes and can point anywhere; it is trusted only when
    // all 12 bytes lie inside the record.
    if (!m_bytes.has(offset, ImageEntry::Size))
        return std::nullopt;
    ImageEntry e;
    e.left = m_bytes.u16(offset);
    e.right = m_bytes.u16(offset + 2);
    e.top = m_bytes.u16(offset + 4);
    e.bottom = m_bytes.u16(offset + 6);
    e.texture = m_bytes.u16(offset + 8);
    e.extra = {m_bytes.u8(offset + 10), m_bytes.u8(offset + 11)};
    return e;
}

QList<ImageEntry> ImageRecord::entries() const {
    QList<ImageEntry> list;
    for (int i = 0; i < count(); ++i)
        if (const auto e = entry(i))
            list.append(*e);
    return list;
}

bool ImageRecord::setEntry(int i, const ImageEntry& value) {
    // Going through entry() first guarantees that the 12 bytes written below exist at the stored
    // offset.
    if (!entry(i))
        return false;
    const qint64 offset = entryOffset(i);
    m_bytes.setU16(offset, value.left);
    m_bytes.setU16(offset + 2, value.right);
    m_bytes.setU16(offset + 4, value.top);
    m_bytes.setU16(offset + 6, value.bottom);
    m_bytes.setU16(offset + 8, value.texture);
    m_bytes.setU8(offset + 10, value.extra[0]);
    m_bytes.setU8(offset + 11, value.extra[1]);
    return true;
}

bool ImageRecord::resize(int n) {
    if (n < 1 || n > MaxEntries)
        return false;
    const int kept = qMin(count(), n);
    QList<ImageEntry> old;
    // The entries are read out before the bytes are replaced; an unreadable one becomes all zeros.
    for (int i = 0; i < kept; ++i)
        old.append(entry(i).value_or(ImageEntry{}));
    QByteArray header = m_bytes.mid(0, HeaderSize);
    // Padding lets a short record keep whatever header bytes it has, with the rest zeroed.
    header.resize(HeaderSize, '\0');
    ImageRecord fresh(header + QByteArray(RecordSize(n) - HeaderSize, '\0'));
    // nreloc counts the table pointer plus one offset per entry. For n = 3 the record is 68 bytes,
    // nreloc is 4, and the offsets are 32, 44 and 56.
    fresh.m_bytes.setU16(2, uint16_t(n + 1));
    fresh.m_bytes.setU8(5, uint8_t(n));
    for (int i = 0; i < n; ++i)
        fresh.m_bytes.setU32(HeaderSize + OffsetSize * i, uint32_t(EntryOffset(n, i)));
    // These writes cannot fail, because the offsets were just laid out inside fresh.
    for (int i = 0; i < kept; ++i)
        fresh.setEntry(i, old[i]);
    *this = std::move(fresh);
    return true;
}

bool ImageRecord::setEntries(const QList<ImageEntry>& list) {
    // An empty list or one with more than 255 entries leaves the record unchanged.
    if (!resize(int(list.size())))
        return false;
    for (int i = 0; i < list.size(); ++i)
        setEntry(i, list[i]);
    return true;
}

// Only the four defined codes get a name; any other value, such as a combined or damaged byte,
// reads as "unknown".
QString ImageRecord::FlagName(int flags) {
    switch (flags) {
    case FlagNone:
        return QStringLiteral("none");
    case FlagLoop:
        return QStringLiteral("loop");
    case FlagAutostart:
        return QStringLiteral("autostart");
    case FlagLoopAutostart:
        return QStringLiteral("loop+autostart");
    default:
        return QStringLiteral("unknown");
    }
}

QString ImageRecord::StretchName(int stretch) {
    switch (stretch) {
    case StretchDirect:
        return QStringLiteral("direct");
    case StretchThird:
        return QStringLiteral("third");
    case StretchBilinear:
        return QStringLiteral("bilinear");
    default:
        return QStringLiteral("unknown");
    }
}
