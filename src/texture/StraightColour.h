#pragma once
#include <QImage>

// Textures store straight (not premultiplied) colour, and the decoder
// premultiplies what it reads. Everything that turns a picture back into
// stored colour goes through here, so that storing what was just decoded
// gives back the same picture instead of darkening its semi-transparent
// pixels a little more at every save.
class StraightColour {
  public:
    // The straight colour to store for a premultiplied pixel: the largest
    // straight value of each channel that premultiplies back to the pixel's
    // channel. Any such value would decode to the same picture; the largest
    // also survives the block encoders' truncation to 5:6:5 unchanged, so
    // block textures do not drift when stored again. Opaque pixels are kept
    // as they are, and so are fully transparent ones (whose colour the
    // picture cannot carry).
    static QRgb Unpremultiply(QRgb premultiplied);

    // `picture` as ARGB32 straight colour: a straight picture is returned as
    // it stands (its stored colour is exact, even under alpha 0),
    // premultiplied ones go through Unpremultiply, other formats through Qt.
    static QImage Of(const QImage& picture);

    static bool IsPremultiplied(const QImage& picture);
};
