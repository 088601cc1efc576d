#include "db/MemoryHint.h"

#include <cstdint>

#if defined(__linux__) && !defined(VXG_PORTABLE_FALLBACK)
#include <sys/mman.h>
#endif

void MemoryHint::HugePages(void* data, qint64 size) {
#if defined(__linux__) && !defined(VXG_PORTABLE_FALLBACK) && defined(MADV_HUGEPAGE)
    constexpr uintptr_t Huge = uintptr_t(2) << 20;
    const auto begin = reinterpret_cast<uintptr_t>(data);
    const uintptr_t end = begin + uintptr_t(size);
    const uintptr_t first = (begin + Huge - 1) & ~(Huge - 1);
    if (end > first + Huge)
        madvise(reinterpret_cast<void*>(first), (end - first) & ~(Huge - 1), MADV_HUGEPAGE); // a hint only
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}
