#pragma once
#include <QByteArray>
#include <QImage>
#include <QList>

// 256-colour palette and index encoding for the 8-bit texture types.
// Channels are taken as the picture stores them (premultiplied); colour
// distance is the sum of absolute channel differences.
class PaletteEncoder {
  public:
    // 256 entries as qRgba(red, green, blue, alpha): the colours that lie
    // farthest from the colours seen before them, in first-seen order,
    // filled up with opaque black. Pixels beyond the picture repeat its
    // edge. Empty when w x h is refused (negative, or above 2^31 - 1
    // pixels). threads <= 0 uses every core; the result does not depend on it.
    static QList<QRgb> BuildPalette(const QImage& picture, int w, int h, int threads = 0);

    // The colours, at most `count` (up to 256), that palette building keeps
    // of the picture's, in first-seen order; all of them when there are
    // no more than `count`.
    static QList<QRgb> ChooseColours(const QImage& picture, int w, int h, int count, int threads = 0);

    // Palette of 3-byte (red, green, blue) or 4-byte (plus alpha) entries,
    // then w * h indices row by row. Empty for any other entry size or a
    // refused size.
    static QByteArray EncodePalette8(const QImage& picture, int w, int h, int entrySize, int threads = 0);

    // 4-byte entries for a premultiplied picture: colours are chosen and
    // matched by what they show, so the many faint colours of a soft edge
    // do not take entries from the opaque ones, and each entry is stored as
    // the straight colour that shows its premultiplied one exactly.
    static QByteArray EncodeShownPalette8(const QImage& premultiplied, int w, int h, int threads = 0);
};
