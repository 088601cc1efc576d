#pragma once
#include "tools/RecolourSettings.h"

#include <QImage>
#include <QRgb>

// The colour change of a recolour, on straight (not premultiplied) colour:
// 8-bit RGB to HSL (hexcone model, double precision), H' = (H + shift) mod
// 360, S' = min(1, S x saturation), L' = min(1, L x lightness), back to RGB
// with each channel rounded to nearest. Alpha never changes.
//
// With a hue range the change applies in full inside centre +- width/2 and
// fades linearly to nothing over the soft edge beyond it: shift, saturation
// and lightness factors are each scaled toward "no change" by that weight.
class RecolourTransform {
  public:
    explicit RecolourTransform(const RecolourSettings& settings);

    const RecolourSettings& settings() const { return m_settings; }
    QRgb Apply(QRgb straight) const;

    // Recolours a picture in Format_ARGB32 (straight colour) in place; fully
    // transparent pixels carry no colour and are left as they are. Returns
    // the number of pixels that changed.
    qint64 ApplyTo(QImage& straight) const;

    // How much of the change a hue takes (0 to 1).
    double Weight(double hue) const;

  private:
    RecolourSettings m_settings;
};
