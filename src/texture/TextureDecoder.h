#pragma once
#include "texture/TxurHeader.h"

#include <QByteArray>
#include <QImage>

// Turns texture elements into pictures (premultiplied ARGB32).
//
// Textures store straight colour; DecodeTexture premultiplies it at the
// end, matching what the head unit shows. Short data, unknown types and
// block textures whose size is not a multiple of 4 decode safely: whatever
// the element does not hold stays transparent, and nothing outside the
// element or the picture is ever touched.
class TextureDecoder {
  public:
    // The whole element, header in file order. Empty picture when the element
    // has no complete header or a zero width or height or one beyond
    // PictureLimit (refused rather than allocated).
    static QImage DecodeTexture(const QByteArray& element);
    // `element` is the whole element; its header has already been read into `header`.
    static QImage DecodeTexture(const TxurHeader& header, const QByteArray& element);

    // The colour as stored, unpremultiplied (ARGB32): what exports write and
    // what storing again must reproduce byte for byte. Same refusals.
    static QImage DecodeStraight(const QByteArray& element);
    static QImage DecodeStraight(const TxurHeader& header, const QByteArray& element);
};
