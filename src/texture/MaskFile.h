#pragma once
#include <QImage>
#include <QString>

struct FileError;

// Transparency mask files: an 8-bit grey BMP next to a picture file that
// carries the picture's alpha channel, for tools that cannot edit alpha.
class MaskFile {
  public:
    // Everything from the path's last "." on becomes "_TM.BMP"; that dot may
    // sit in a folder name, as older exports expect. A path without any "."
    // gets "_TM.BMP" appended.
    static QString MaskFileName(const QString& picturePath);

    // Writes the alpha of `picture` as the mask of `picturePath`; false when
    // the file cannot be written.
    static bool SaveMaskFile(const QString& picturePath, const QImage& picture, FileError* error = nullptr);
    // The mask file's bytes for `picture`.
    static QByteArray EncodeMask(const QImage& picture);

    // Applies the mask of `picturePath`, if there is one, as the alpha of
    // `picture`, keeping the picture's alpha convention (a straight picture
    // keeps its colour exactly). True when there is no mask or it was applied; false (picture
    // unchanged) when the mask does not fit the picture or is damaged.
    static bool ApplyMaskFile(const QString& picturePath, QImage& picture);
    // Same, with the mask file's bytes already read.
    static bool ApplyMask(const QByteArray& mask, QImage& picture);
};
