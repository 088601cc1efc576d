#include "texture/PictureFile.h"

#include "db/AtomicFile.h"
#include "db/DbStatus.h"
#include "texture/BmpWriter.h"
#include "texture/PcxReader.h"
#include "texture/PictureFolder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

namespace {

constexpr int FileHeaderSize = 14;
constexpr int V4HeaderSize = 108;
constexpr int PixelOffset = FileHeaderSize + V4HeaderSize;

bool WriteAtomically(const QString& path, const QByteArray& bytes)
{
    return AtomicFile::Write(path, bytes) == DbOk;
}

}  // namespace

QStringList PictureFile::Extensions()
{
    return {"bmp", "gif", "jpg", "jpeg", "pcx", "png", "tif", "tiff"};
}

QString PictureFile::FilterPattern()
{
    QString pattern;
    for (const QString& ext : Extensions())
        pattern += QStringLiteral("*.%1;").arg(ext);
    return pattern;
}

QImage PictureFile::Load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return Decode(file.readAll());
}

QImage PictureFile::Decode(const QByteArray& bytes)
{
    if (PcxReader::CanRead(bytes))
        return PcxReader::Read(bytes);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QByteArray PictureFile::EncodeBmp32(const QImage& picture)
{
    const QImage straight = picture.convertToFormat(QImage::Format_ARGB32);
    const int w = straight.width(), h = straight.height();
    const qint64 imageSize = qint64(w) * h * 4;
    QByteArray out = BmpWriter::Start(PixelOffset, V4HeaderSize, w, h, 32, imageSize);
    BmpWriter::PutLe32(out, 30, 3);  // BI_BITFIELDS
    BmpWriter::PutLe32(out, 38, 2835);  // 72 dpi
    BmpWriter::PutLe32(out, 42, 2835);
    BmpWriter::PutLe32(out, 54, 0x00FF0000u);
    BmpWriter::PutLe32(out, 58, 0x0000FF00u);
    BmpWriter::PutLe32(out, 62, 0x000000FFu);
    BmpWriter::PutLe32(out, 66, 0xFF000000u);
    BmpWriter::PutLe32(out, 70, 0x73524742u);  // 'sRGB'
    char* pixels = out.data() + PixelOffset;
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(straight.constScanLine(h - 1 - y));
        char* row = pixels + qint64(y) * w * 4;
        for (int x = 0; x < w; ++x)
            qToLittleEndian(line[x], row + qint64(x) * 4);  // B, G, R, A in the file
    }
    return out;
}

bool PictureFile::SaveBmp32(const QString& path, const QImage& picture)
{
    if (picture.isNull())
        return false;
    return WriteAtomically(path, EncodeBmp32(picture));
}

bool PictureFile::SavePng(const QString& path, const QImage& picture)
{
    if (picture.isNull())
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG"))
        return false;
    return WriteAtomically(path, bytes);
}

QString PictureFile::FindPicture(const QString& folder, const QString& baseName)
{
    return PictureFolder(folder).Find(baseName);
}
