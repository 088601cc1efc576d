/*
 * Resizes the database read buffer, asking for huge pages only when it grows.
 */
#include "db/LoadBuffer.h"
#include "db/MemoryHint.h"

void LoadBuffer::Resize(QByteArray& buffer, qint64 size) {
    if (size <= buffer.size()) {
        buffer.truncate(size);
        return;
    }
    buffer.resize(size);
    MemoryHint::HugePages(buffer.data(), buffer.size());
}
