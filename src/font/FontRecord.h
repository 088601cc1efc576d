#pragma once
#include "db/ByteBuffer.h"
#include "font/FontBlock.h"

#include <QList>

class GraphicDB;

// A FONT element as far as the editor reads it: a table of 256 block
// offsets (at the offset stored at 8), each -1 or the offset of a block that
// ties a Unicode page to a base font. The element stays a private copy in
// file order; blocks outside the element are skipped and make it damaged.
class FontRecord {
  public:
    static constexpr int TablePtrOffset = 8;
    static constexpr int BlockSlots = 256;

    explicit FontRecord(QByteArray element);

    // Readable blocks in table order.
    QList<FontBlock> blocks() const;
    bool isDamaged() const;

    // The page served by base font `baseFont`, shifted into the high byte
    // (page x 256), from the first block naming it in the first FONT section
    // of version 2000 or 2007; 0 when none does.
    static int FindUnicodeHighByte(const GraphicDB& db, int baseFont);

  private:
    ByteBuffer m_buffer;
};

inline int FindUnicodeHighByte(const GraphicDB& db, int baseFont) {
    return FontRecord::FindUnicodeHighByte(db, baseFont);
}
