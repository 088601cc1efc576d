// The font strip builder on any small picture: a glyph strip either builds a
// base font that reads back without damage, or is refused with a reason.
#include "../FuzzInput.h"
#include "font/BfntBuilder.h"
#include "font/BfntRecord.h"

#include <QImage>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const int width = 1 + data[0] % 64, height = 1 + data[1] % 32;
    QImage strip(width, height, QImage::Format_ARGB32_Premultiplied);
    strip.fill(0xFF000000u);
    // Two bits a pixel: black, white, the green marker or grey ink.
    static const QRgb palette[] = {0xFF000000u, 0xFFFFFFFFu, 0xFF00FF00u, 0xFF808080u};
    for (size_t i = 2; i < size && qint64(i - 2) * 4 < qint64(width) * height; ++i)
        for (int k = 0; k < 4; ++k) {
            const qint64 p = qint64(i - 2) * 4 + k;
            if (p < qint64(width) * height)
                strip.setPixel(int(p % width), int(p / width), palette[(data[i] >> (2 * k)) & 3]);
        }
    QString why;
    const auto built = BfntBuilder::BuildBfnt(strip, &why);
    if (built)
        FuzzInput::Expect(!BfntRecord(*built).isDamaged());
    else
        FuzzInput::Expect(!why.isEmpty());
    return 0;
}
