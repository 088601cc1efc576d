#pragma once
#include <QByteArray>

// The one buffer a whole database is read into. Large buffers ask the system
// for transparent huge pages where it offers them, so filling tens of
// megabytes takes a few dozen page faults instead of thousands.
class LoadBuffer {
  public:
    // Grows `buffer` to `size` bytes (contents kept, new bytes undefined).
    // Throws std::bad_alloc when memory is short, like any allocation.
    // `filledWhole`: every new byte is about to be written (a read of a
    // known size), so the memory is backed at once rather than page by page.
    static void Resize(QByteArray& buffer, qint64 size, bool filledWhole = false);
};
