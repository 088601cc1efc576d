#pragma once
#include "texture/TextureUse.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <cstdint>
#include <optional>

// What the texture editor asks for: storage type, size, how the source is
// fitted into that size, and the colour of the area the source leaves
// uncovered (invalid: transparent).
struct TextureModifyChoice {
    uint32_t type = 0;
    QSize size;
    int method = 1;
    QColor fill;
};

// What storing a texture at another size does to the images that cut from
// it: each image once, ascending.
struct SizeChangeEffect {
    QList<int> outside; // a rectangle now reaches beyond the texture
    QList<int> moved;   // a rectangle now shows another part of the picture
    bool isEmpty() const { return outside.isEmpty() && moved.isEmpty(); }
};

// The texture editor's OK path, without a window: the dialog and
// `vxgtool texture-modify` both store what Apply() builds.
class TextureModify {
  public:
    static constexpr int MaxWidth = 1024;
    static constexpr int MaxHeight = 512;

    // The size a texture of `type` is stored at in section `sectionName`:
    // each side at least 1 and at most the limits; block and paletted types
    // go up to powers of two in a section named exactly "TXUR2000", else to
    // multiples of 4 (at least 4); "BMP32bit" keeps any size.
    static QSize RoundSize(uint32_t type, QSize size, const QByteArray& sectionName);

    // The size a choice stores. The texture's current size is kept as it
    // is (block types only rounded up to whole blocks, which their layout
    // needs): images cut fixed rectangles from it, and limits meant for new
    // sizes must not shrink a stored one. Any other size is one the user
    // asked for and goes through RoundSize.
    static QSize TargetSize(uint32_t type, QSize asked, QSize current, const QByteArray& sectionName);

    // Whether `choice` would leave the texture as it is: same type, same
    // size, no picture of its own. Apply() then hands back the element
    // unchanged, byte for byte.
    static bool ChangesNothing(const QByteArray& element, const QByteArray& sectionName, bool hasPicture,
                               const TextureModifyChoice& choice);

    // The images among `uses` that a change from size `from` to `to` leaves
    // cutting outside the texture or another area of its picture. A texture
    // refitted into itself keeps its pixels in place only when the fit puts
    // them at the same spot unscaled; an outside picture is new content at
    // any size, so only the change of size itself counts.
    static SizeChangeEffect SizeChangeEffects(const QList<TextureUse>& uses, QSize from, QSize to, int method,
                                              bool outsidePicture);
    // The lines that tell the user about `effect`; empty when there is nothing to say.
    static QString DescribeEffect(const SizeChangeEffect& effect);

    // The new element for texture `element` (whole element, header in file
    // order): `source` (the texture itself when empty) fitted into the
    // rounded size and encoded in the chosen type. The header's other fields
    // are kept. Nothing when the element has no header, the type is not one
    // of the seven, there is no picture or the encoder refuses it, so an
    // empty element is never handed back.
    static std::optional<QByteArray> Apply(const QByteArray& element, const QByteArray& sectionName,
                                           const QImage& source, const TextureModifyChoice& choice);

    // The picture Apply() encodes: `source` fitted into `size` by `method` over `fill`.
    static QImage FitPicture(const QImage& source, QSize size, int method, const QColor& fill);

  private:
    static int RoundSide(int value, bool powerOfTwo);
};
