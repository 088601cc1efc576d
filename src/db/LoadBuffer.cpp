#include "db/LoadBuffer.h"
#include "db/MemoryHint.h"

void LoadBuffer::Resize(QByteArray& buffer, qint64 size, bool filledWhole) {
    if (size <= buffer.size()) {
        buffer.truncate(size);
        return;
    }
    const qint64 kept = buffer.size();
    buffer.resize(size);
    MemoryHint::HugePages(buffer.data(), buffer.size());
    if (filledWhole)
        MemoryHint::Populate(buffer.data() + kept, buffer.size() - kept);
}
