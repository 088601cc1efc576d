#pragma once
#include <QByteArray>
#include <QImage>
#include <cstdint>

// A sample texture element: `picture` stored as `type` at its own size.
class SampleTexture {
  public:
    // Empty when the picture cannot be stored as that type.
    static QByteArray Encode(uint32_t type, const QImage& picture);
};
