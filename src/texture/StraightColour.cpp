#include "texture/StraightColour.h"

#include <array>

namespace {

// For every alpha 1..254 and premultiplied channel value, the largest
// straight value that premultiplies to it. Built from Qt's own conversion,
// the one the decoder uses, so the two agree on every rounding.
class UnpremultiplyTable {
  public:
    UnpremultiplyTable() {
        QImage ramp(256, 256, QImage::Format_ARGB32);
        for (int a = 0; a < 256; ++a) {
            auto* line = reinterpret_cast<QRgb*>(ramp.scanLine(a));
            for (int c = 0; c < 256; ++c)
                line[c] = qRgba(c, c, c, a);
        }
        ramp.convertTo(QImage::Format_ARGB32_Premultiplied);
        for (int a = 0; a < 256; ++a) {
            m_table[size_t(a)].fill(255); // beyond the reachable values (colour above alpha): full colour
            const auto* line = reinterpret_cast<const QRgb*>(ramp.constScanLine(a));
            for (int c = 0; c < 256; ++c)
                m_table[size_t(a)][size_t(qRed(line[c]))] = uchar(c); // ascending c: the largest wins
        }
    }
    int operator()(int alpha, int channel) const { return m_table[size_t(alpha)][size_t(channel)]; }

  private:
    std::array<std::array<uchar, 256>, 256> m_table;
};

const UnpremultiplyTable& Table() {
    static const UnpremultiplyTable table;
    return table;
}

} // namespace

QRgb StraightColour::Unpremultiply(QRgb p) {
    const int a = qAlpha(p);
    if (a == 255 || a == 0)
        return p;
    const UnpremultiplyTable& t = Table();
    return qRgba(t(a, qRed(p)), t(a, qGreen(p)), t(a, qBlue(p)), a);
}

bool StraightColour::IsPremultiplied(const QImage& picture) {
    return picture.pixelFormat().premultiplied() == QPixelFormat::Premultiplied;
}

QImage StraightColour::Of(const QImage& picture) {
    if (picture.isNull() || !IsPremultiplied(picture))
        return picture.convertToFormat(QImage::Format_ARGB32);
    QImage straight = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (straight.isNull())
        return {};
    for (int y = 0; y < straight.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(straight.scanLine(y));
        for (int x = 0; x < straight.width(); ++x)
            line[x] = Unpremultiply(line[x]);
    }
    // The words now hold straight colour; say so without converting them again.
    straight.reinterpretAsFormat(QImage::Format_ARGB32);
    return straight;
}
