#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

struct FileError;

// Picture files users exchange with the editor. Pictures in memory are
// premultiplied ARGB32; files hold straight colour.
class PictureFile {
  public:
    // Extensions the editor offers for import, lower case, without the dot.
    static QStringList Extensions();
    // "*.bmp;*.gif;..." filter text of the picture file selectors.
    static QString FilterPattern();

    // BMP, GIF, JPEG, PCX, PNG or TIFF, recognised by content. Empty picture
    // when the file cannot be read or decoded; `why` then says why in words.
    // Only regular files are read, and a picture costs no more memory than
    // its decoded size: a header or chunk that claims more than the file
    // holds, or a picture above PictureLimit::MaxSide a side, is refused
    // before anything is decoded.
    static QImage Load(const QString& path, QString* why = nullptr);
    static QImage Decode(const QByteArray& bytes, QString* why = nullptr);
    // The same in the file's own straight colour (ARGB32): what storing a
    // texture from the file must keep exactly.
    static QImage LoadStraight(const QString& path, QString* why = nullptr);
    static QImage DecodeStraight(const QByteArray& bytes, QString* why = nullptr);
    // The one guarded decode every reader of picture bytes goes through, the
    // picture in the format its file gives (an indexed PNG stays indexed).
    // With `required` set, a picture of another size is refused before its
    // pixels are decoded; `found` then holds its size and `why` stays empty.
    static QImage DecodeAsStored(const QByteArray& bytes, QString* why, QSize required = QSize(),
                                 QSize* found = nullptr);
    // The size the picture's header gives, nothing decoded; invalid when
    // the bytes are no picture the decoder would take. For a reader whose
    // pictures have a bound of their own, checked before the decode.
    static QSize DeclaredSize(const QByteArray& bytes);
    // The largest picture file read, in bytes: far above any picture within
    // the side limit, in any of the formats.
    static constexpr qint64 MostFileBytes = qint64(1) << 30;

    // Both writers store straight colour (StraightColour for a premultiplied
    // picture, so that loading the file gives the same picture back).
    // 32-bit BMP with an alpha channel (BITMAPV4 header with bit masks, which
    // common readers, Qt's included, read back with alpha).
    static QByteArray EncodeBmp32(const QImage& picture);
    // Both write atomically; `error` says why a save failed.
    static bool SaveBmp32(const QString& path, const QImage& picture, FileError* error = nullptr);
    // PNG with alpha.
    static bool SavePng(const QString& path, const QImage& picture, FileError* error = nullptr);

    // Sets the picture readers' allocation limit to what the largest picture
    // within the side limit needs; called before every decode.
    static void SetDecoderMemoryLimit();

    // The file in `folder` named `baseName` plus any of Extensions() in any
    // letter case; empty when there is none. Lists the folder: a batch keeps
    // one PictureFolder instead.
    static QString FindPicture(const QString& folder, const QString& baseName);
};
