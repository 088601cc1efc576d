/*
 * Parses the entry table once at construction and serves Data and SetData from the same owned
 * buffer, checking each entry's inRange first; Bytes gives the possibly patched element.
 */
#include "text/RawDataRecord.h"

RawDataRecord::RawDataRecord(QByteArray element) : m_buffer(std::move(element)) {
    const uint32_t count = m_buffer.u32(CountOffset);
    // The listing stops at the first slot that does not fit whole, whatever the count claims: a
    // 100-byte element holds the slot ending at 76 but not the one ending at 136.
    for (uint32_t k = 0; k < count && m_buffer.has(TableOffset + qint64(k) * EntrySize, EntrySize); ++k)
        m_entries.append(ReadEntry(int(k)));
}

RawDataEntry RawDataRecord::ReadEntry(int index) const {
    const qint64 at = TableOffset + qint64(index) * EntrySize;
    const QByteArray rawName = m_buffer.mid(at, NameSize);
    const qsizetype end = rawName.indexOf('\0');
    RawDataEntry entry;
    entry.index = index;
    entry.name = QString::fromLatin1(end < 0 ? rawName : rawName.left(end));
    entry.offset = m_buffer.u32(at + NameSize);
    entry.size = m_buffer.u32(at + NameSize + 4);
    // The offset is widened to 64 bits before 12 is added, so a large offset cannot wrap.
    entry.inRange = m_buffer.has(DataBase + qint64(entry.offset), entry.size);
    return entry;
}

const RawDataEntry* RawDataRecord::Entry(int index) const {
    return index >= 0 && index < m_entries.size() ? &m_entries[index] : nullptr;
}

QByteArray RawDataRecord::Data(int index) const {
    const RawDataEntry* entry = Entry(index);
    if (!entry || !entry->inRange)
        return {};
    return m_buffer.mid(DataBase + qint64(entry->offset), entry->size);
}

bool RawDataRecord::SetData(int index, const QByteArray& data) {
    const RawDataEntry* entry = Entry(index);
    // The size must match exactly, so an entry never grows or shrinks.
    if (!entry || !entry->inRange || data.size() != qsizetype(entry->size))
        return false;
    return m_buffer.write(DataBase + qint64(entry->offset), data);
}
