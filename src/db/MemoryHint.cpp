/*
 * Gives the kernel memory advice through madvise on Linux builds. Large buffers get huge-page
 * backing, and buffers about to be written are pre-faulted. Elsewhere, or with the portable
 * fallback, both calls do nothing.
 */
#include "db/MemoryHint.h"

#include <cstdint>

#if defined(__linux__) && !defined(VXG_PORTABLE_FALLBACK)
#include <sys/mman.h>
#include <unistd.h>
#endif

void MemoryHint::HugePages(void* data, qint64 size) {
#if defined(__linux__) && !defined(VXG_PORTABLE_FALLBACK) && defined(MADV_HUGEPAGE)
    constexpr uintptr_t Huge = uintptr_t(2) << 20;
    const auto begin = reinterpret_cast<uintptr_t>(data);
    const uintptr_t end = begin + uintptr_t(size);
    // Rounds the start up to a 2 MiB boundary and advises only whole huge pages before the end.
    // For example, begin at 1 MiB with size 6 MiB gives first at 2 MiB and a 4 MiB range.
    const uintptr_t first = (begin + Huge - 1) & ~(Huge - 1);
    if (end > first + Huge)
        madvise(reinterpret_cast<void*>(first), (end - first) & ~(Huge - 1), MADV_HUGEPAGE); // a hint only
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

void MemoryHint::Populate(void* data, qint64 size) {
#if defined(__linux__) && !defined(VXG_PORTABLE_FALLBACK)
#ifndef MADV_POPULATE_WRITE
    constexpr int MADV_POPULATE_WRITE = 23; // Linux 5.14; older systems refuse it, which is harmless
#endif
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<uintptr_t>(data);
    const uintptr_t end = begin + uintptr_t(size);
    const uintptr_t first = (begin + page - 1) & ~(page - 1);
    // Only whole system pages inside the range are advised; a range within one page gives last <=
    // first and no call.
    const uintptr_t last = end & ~(page - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE); // a hint only
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}
