#pragma once
#include "texture/TxurHeader.h"

#include <QByteArray>
#include <QImage>
#include <optional>

// Turns a picture into texture data of a given type, with the header fields
// that follow from the type.
class TextureEncoder {
  public:
    // `header` names the type, width and height; `picture` must have exactly
    // that width and height. Block types round both up to a multiple of 4 and
    // repeat the picture's edge into the extra pixels. Either DXT1 type may be
    // asked for: the picture decides (DXT1B when any pixel is transparent).
    // Colour is stored straight (StraightColour): a straight ARGB32 picture
    // is stored as it stands, a premultiplied one so that decoding gives it
    // back.
    // Returns the whole element (header in file order, then the data), or
    // nothing for an unknown type, a picture of the wrong size, an empty
    // size, or a size the header cannot hold once rounded.
    static std::optional<QByteArray> EncodeTexture(const TxurHeader& header, const QImage& picture);
};
