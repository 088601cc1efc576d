#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

// Picture files users exchange with the editor. Pictures in memory are
// premultiplied ARGB32; files hold straight colour.
class PictureFile {
public:
    // Extensions the editor offers for import, lower case, without the dot.
    static QStringList Extensions();
    // "*.bmp;*.gif;..." filter text of the picture file selectors.
    static QString FilterPattern();

    // BMP, GIF, JPEG, PCX, PNG or TIFF, recognised by content. Empty picture
    // when the file cannot be read or decoded.
    static QImage Load(const QString& path);
    static QImage Decode(const QByteArray& bytes);

    // 32-bit BMP with an alpha channel (BITMAPV4 header with bit masks, which
    // common readers, Qt's included, read back with alpha).
    static QByteArray EncodeBmp32(const QImage& picture);
    static bool SaveBmp32(const QString& path, const QImage& picture);
    // PNG with alpha.
    static bool SavePng(const QString& path, const QImage& picture);

    // The file in `folder` named `baseName` plus any of Extensions() in any
    // letter case; empty when there is none. Lists the folder: a batch keeps
    // one PictureFolder instead.
    static QString FindPicture(const QString& folder, const QString& baseName);
};
