#pragma once
#include <QtGlobal>

// Hints to the system about how memory will be used; none changes what the
// program computes, so where the system takes no hint they do nothing. The
// one place the system's memory advice calls live (madvise).
class MemoryHint {
  public:
    // The whole 2 MiB pages inside `size` bytes at `data` are to be backed
    // by transparent huge pages: filling tens of megabytes then takes a few
    // dozen page faults instead of thousands.
    static void HugePages(void* data, qint64 size);
    // The pages inside `size` bytes at `data` are about to be written in
    // full: they are backed now, in one call, instead of one fault at a time
    // while the system copies into them (which on some virtual machines
    // costs ten times as much).
    static void Populate(void* data, qint64 size);
};
