/*
 * Turns a straight pixel into HSL, shifts its hue and scales its saturation and lightness by
 * factors that Weight pulls toward "no change" outside the hue range, then turns it back into RGB.
 * Apply handles one colour; ApplyTo runs it over a picture through a cache that lasts for one
 * call. Greys bypass Weight, since they have no hue to judge.
 */
#include "tools/RecolourTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Hsl {
    double h = 0; // degrees, 0 <= h < 360
    double s = 0;
    double l = 0;
};

Hsl ToHsl(int r8, int g8, int b8) {
    const double r = r8 / 255.0, g = g8 / 255.0, b = b8 / 255.0;
    const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
    const double chroma = hi - lo;
    Hsl out;
    out.l = (hi + lo) / 2;
    if (chroma == 0)
        return out;
    // A non-zero chroma means hi > lo, so 1 - |2L - 1| is above zero and this never divides by
    // zero.
    out.s = chroma / (1 - std::fabs(2 * out.l - 1));
    double h;
    // fmod keeps the sign here: magenta (255, 0, 255) gives -1, so h is -60, which becomes 300
    // below.
    if (hi == r)
        h = std::fmod((g - b) / chroma, 6.0);
    else if (hi == g)
        h = (b - r) / chroma + 2;
    else
        h = (r - g) / chroma + 4;
    h *= 60;
    out.h = h < 0 ? h + 360 : h;
    return out;
}

int Channel(double v) {
    // Rounding can land just outside 0 .. 1; the clamp keeps every channel in 0 .. 255.
    return int(std::clamp(std::lround(v * 255), 0L, 255L));
}

QRgb FromHsl(const Hsl& c, int alpha) {
    const double chroma = (1 - std::fabs(2 * c.l - 1)) * c.s;
    const double sector = c.h / 60;
    const double x = chroma * (1 - std::fabs(std::fmod(sector, 2.0) - 1));
    const double m = c.l - chroma / 2;
    double r = 0, g = 0, b = 0;
    // The sector picks which channel carries the chroma. Hue 200 gives sector 3.33, so case 3:
    // green gets x and blue gets the full chroma.
    switch (int(sector) % 6) {
    case 0:
        r = chroma, g = x;
        break;
    case 1:
        r = x, g = chroma;
        break;
    case 2:
        g = chroma, b = x;
        break;
    case 3:
        g = x, b = chroma;
        break;
    case 4:
        r = x, b = chroma;
        break;
    default:
        r = chroma, b = x;
        break;
    }
    return qRgba(Channel(r + m), Channel(g + m), Channel(b + m), alpha);
}

// Weight 0 gives factor 1 (no change) and weight 1 gives the full factor: a factor of 1.5 at
// weight 0.4 gives 1.2.
double Toward(double factor, double weight) {
    return 1 + (factor - 1) * weight;
}

} // namespace

RecolourTransform::RecolourTransform(const RecolourSettings& settings) : m_settings(settings) {}

double RecolourTransform::Weight(double hue) const {
    if (!m_settings.restrictHue)
        return 1;
    const double half = m_settings.rangeWidth / 2;
    // The distance is measured around the circle: hue 350 against centre 10 gives 340, which
    // becomes 20.
    double distance = std::fmod(std::fabs(hue - m_settings.rangeCentre), 360.0);
    if (distance > 180)
        distance = 360 - distance;
    if (distance <= half)
        return 1;
    if (distance >= half + RecolourSettings::SoftEdge)
        return 0;
    // Example: a width of 60 gives a half of 30, so a distance of 36 gives 1 - 6/15 = 0.6.
    return 1 - (distance - half) / RecolourSettings::SoftEdge;
}

QRgb RecolourTransform::Apply(QRgb straight) const {
    if (m_settings.isIdentity())
        return straight;
    const int r = qRed(straight), g = qGreen(straight), b = qBlue(straight);
    Hsl c = ToHsl(r, g, b);
    // Only channels that are exactly equal count as grey here, not a small saturation.
    const bool grey = r == g && g == b;
    if (grey && !m_settings.greys)
        return straight;
    // A grey has no hue for the range to judge: included greys change in full.
    const double weight = grey ? 1 : Weight(c.h);
    if (weight == 0)
        return straight;
    // The shift is scaled by the weight; a negative result of fmod is moved back into 0 .. 360 on
    // the next line.
    const double shifted = std::fmod(c.h + m_settings.hue * weight, 360.0);
    c.h = shifted < 0 ? shifted + 360 : shifted;
    // Both products are capped at 1, so a factor above 100 percent cannot push S or L out of
    // range.
    c.s = std::min(1.0, c.s * Toward(m_settings.saturation / 100, weight));
    c.l = std::min(1.0, c.l * Toward(m_settings.lightness / 100, weight));
    return FromHsl(c, qAlpha(straight));
}

qint64 RecolourTransform::ApplyTo(QImage& straight) const {
    // Any other format is reported as "nothing changed", so it is never encoded again.
    if (m_settings.isIdentity() || straight.format() != QImage::Format_ARGB32)
        return 0;
    // Artwork repeats few colours: a small cache spares most of the HSL work.
    constexpr uint32_t CacheSize = 4096;
    constexpr uint32_t Empty = 0xFFFFFFFF; // no 24-bit key has this value
    std::vector<uint32_t> keys(CacheSize, Empty), values(CacheSize);
    qint64 changed = 0;
    for (int y = 0; y < straight.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(straight.scanLine(y));
        for (int x = 0; x < straight.width(); ++x) {
            const QRgb pixel = line[x];
            if (qAlpha(pixel) == 0)
                continue;
            const uint32_t key = pixel & 0xFFFFFF;
            // The top 12 bits of the hashed key give a slot in 0 .. 4095. A colliding colour
            // overwrites the slot, so the cache only saves work and never changes a result.
            const uint32_t slot = (key * 2654435761u) >> 20;
            if (keys[slot] != key) {
                keys[slot] = key;
                // Apply runs on the colour made opaque, and only its RGB is kept. The pixel's own
                // alpha is put back below, so one cached entry serves that colour at every alpha.
                values[slot] = Apply(key | 0xFF000000) & 0xFFFFFF;
            }
            const QRgb result = values[slot] | (pixel & 0xFF000000);
            // Only pixels that really differ are counted. A count of 0 makes Recolour leave the
            // texture bytes as stored.
            if (result != pixel) {
                line[x] = result;
                ++changed;
            }
        }
    }
    return changed;
}
