#pragma once
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>
#include <optional>

// Stores a palette texture of which only some rectangles were painted.
// Re-encoding the whole picture would build the palette again, and once the
// painted colours and the old ones are more than 256 the reduction moves
// colours of pixels nobody touched. Here every pixel outside the rectangles
// keeps its index, and every entry such a pixel uses keeps its place and
// bytes; only the remaining entries are chosen anew for the painted pixels.
class PalettePaste {
  public:
    // `picture` is the whole texture after painting, straight colour
    // (ARGB32) at the texture's size. The old element with its palette and
    // indices replaced; nothing when `old` is not a complete palette texture
    // of the picture's size (the caller then encodes the picture afresh).
    static std::optional<QByteArray> Store(const QByteArray& old, const QImage& picture,
                                           const QList<QRect>& painted);
};
