#pragma once
#include <QByteArray>
#include <QImage>

class RecolourTransform;

// One texture through a recolour: decoded to straight colour, changed, and
// encoded again in its own type by the texture layer's encoder. A texture
// whose pixels the change leaves as they are is not encoded at all, so its
// bytes stay exactly as stored.
class RecolourTexture {
  public:
    enum class Outcome { Unchanged, Changed, Photo, Unreadable, EncodeFailed };
    struct Result {
        Outcome outcome = Outcome::Unchanged;
        QByteArray element; // the new element, only for Changed
    };

    // A photograph (more than RecolourScope::PhotoColours distinct colours)
    // is left alone unless `allowPhoto`.
    static Result Recolour(const QByteArray& element, const RecolourTransform& transform, bool allowPhoto);

    // The texture's picture in straight colour (Format_ARGB32); null when
    // the element cannot be decoded.
    static QImage StraightPicture(const QByteArray& element);
    // Distinct pixel values of `picture`, counted up to limit + 1 at most.
    static int DistinctColours(const QImage& picture, int limit);
};
