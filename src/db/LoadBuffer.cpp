#include "db/LoadBuffer.h"

#include <cstdint>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

void adviseHugePages(QByteArray& buffer) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr uintptr_t Huge = uintptr_t(2) << 20;
    const auto begin = reinterpret_cast<uintptr_t>(buffer.data());
    const uintptr_t end = begin + uintptr_t(buffer.size());
    const uintptr_t first = (begin + Huge - 1) & ~(Huge - 1);
    if (end > first + Huge)
        madvise(reinterpret_cast<void*>(first), (end - first) & ~(Huge - 1), MADV_HUGEPAGE);  // a hint only
#else
    Q_UNUSED(buffer);
#endif
}

}  // namespace

void LoadBuffer::Resize(QByteArray& buffer, qint64 size) {
    if (size <= buffer.size()) {
        buffer.truncate(size);
        return;
    }
    buffer.resize(size);
    adviseHugePages(buffer);
}
