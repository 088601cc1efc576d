#pragma once
#include <QImage>
#include <QString>

// The largest picture the editor builds from a size read from a file. No
// head-unit texture or user picture comes near it, while a damaged header can
// claim 65535 x 65535 (16 GiB): every such size is checked here before
// anything is allocated, and a failed allocation is reported, never used.
class PictureLimit {
  public:
    static constexpr int MaxSide = 8192;

    // Both sides positive and at most MaxSide.
    static bool Fits(qint64 width, qint64 height);
    // A premultiplied ARGB32 picture of that size, or a null one when the
    // size does not fit or the memory is not there.
    static QImage Allocate(int width, int height);
    // Why a picture of that size could not be made: too large, or no memory.
    static QString Why(qint64 width, qint64 height);
};
