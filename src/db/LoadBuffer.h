#pragma once
#include <QByteArray>

// The one buffer a whole database is read into. Large buffers ask the system
// for transparent huge pages where it offers them, so filling tens of
// megabytes takes a few dozen page faults instead of thousands.
class LoadBuffer {
  public:
    // Grows `buffer` to `size` bytes (contents kept, new bytes undefined).
    // Throws std::bad_alloc when memory is short, like any allocation.
    static void Resize(QByteArray& buffer, qint64 size);
};
