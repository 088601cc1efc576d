#pragma once
#include "db/ByteBuffer.h"
#include "text/RawDataEntry.h"

#include <QList>

// A RAWD element: a small archive of named byte stretches stored in the same
// element. Offset 12 holds the entry count, the 60-byte entries follow at 16;
// each names its data by an offset counted from 12 and a size. All access
// goes through a private bounds-checked copy: table entries that do not fit
// in the element are not listed, and entries whose data lies outside it are
// listed but never read or written.
class RawDataRecord {
  public:
    static constexpr int CountOffset = 12;
    static constexpr int TableOffset = 16;
    static constexpr int EntrySize = 60;
    static constexpr int NameSize = 48;
    static constexpr int DataBase = 12;

    explicit RawDataRecord(QByteArray element);

    int EntryCount() const { return int(m_entries.size()); }
    const QList<RawDataEntry>& Entries() const { return m_entries; }
    // Null for a bad index.
    const RawDataEntry* Entry(int index) const;
    // The entry's bytes; empty when the index is bad or the entry out of range.
    QByteArray Data(int index) const;
    // Replaces the entry's bytes; the new bytes must have the entry's size.
    bool SetData(int index, const QByteArray& data);

    const QByteArray& Bytes() const { return m_buffer.bytes(); }

  private:
    RawDataEntry ReadEntry(int index) const;

    ByteBuffer m_buffer;
    QList<RawDataEntry> m_entries;
};
