#pragma once
#include <QByteArray>
#include <QColor>
#include <QImage>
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
