#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// A texture element as an ordinary file and back. BMP32bit textures become
// RGBA PNGs holding the stored (straight) colour; palette textures 8-bit
// indexed PNGs with the 256 palette entries in stored order; DXT textures DDS
// files with the blocks as stored. Each form holds the stored bytes exactly,
// so an unchanged file gives back the element without any encoding; only a
// picture that no longer has the texture's own form (an RGBA PNG for a
// palette texture, a PNG or a DDS of another kind for a DXT texture) is
// encoded, in the texture's own type.
class TextureFiles {
  public:
    struct File {
        QString extension; // "png" or "dds"
        QByteArray bytes;
    };

    // Nothing for an element that has no such form: unknown type, a data
    // offset other than 40, data that does not have the type's size.
    static std::optional<File> ToFile(const QByteArray& element);

    // The element for a file, given the 40 header bytes recorded when it was
    // unpacked. `name` (for messages and the extension) is the file's name.
    // Nothing, with `error` set, for a picture of another size, a file that
    // cannot be read, or a picture the type cannot be encoded from.
    static std::optional<QByteArray> FromFile(const QByteArray& header, const QString& name,
                                              const QByteArray& bytes, QString& error);
};
