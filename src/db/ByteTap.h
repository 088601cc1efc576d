#pragma once
#include <QtGlobal>

// Sees every byte a save sends to its file, in order, as it passes: how a
// caller sums what was written without reading the file back.
class ByteTap {
  public:
    virtual ~ByteTap() = default;
    virtual void observe(const char* data, qint64 n) = 0;
};
