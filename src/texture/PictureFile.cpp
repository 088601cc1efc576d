/*
 * Turns picture files and bytes into Qt images, and writes pictures back as BMP or PNG. Load and
 * Decode premultiply what LoadStraight or DecodeStraight return. DecodeStraight sends PCX bytes to
 * PcxReader and all other bytes to DecodeAsStored. DecodeAsStored runs PictureScan::Check, sets
 * the decoders' allocation limit, checks the header's size against PictureLimit, then decodes and
 * checks the decoded size again. The writers unpremultiply through StraightColour and hand the
 * finished bytes to AtomicFile.
 */
#include "texture/PictureFile.h"

#include "db/AtomicFile.h"
#include "db/DbStatus.h"
#include "db/RegularFile.h"
#include "db/FileError.h"
#include "texture/BmpWriter.h"
#include "texture/PcxReader.h"
#include "texture/PictureFolder.h"
#include "texture/PictureLimit.h"
#include "texture/PictureScan.h"
#include "texture/StraightColour.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

namespace {

// The layout EncodeBmp32 writes: the pixels start right after the 14-byte file header and the
// 108-byte BITMAPV4 header, at byte 122.
constexpr int FileHeaderSize = 14;
constexpr int V4HeaderSize = 108;
constexpr int PixelOffset = FileHeaderSize + V4HeaderSize;

// Any status other than DbOk counts as failure.
bool WriteAtomically(const QString& path, const QByteArray& bytes, FileError* error) {
    return AtomicFile::Write(path, bytes, error) == DbOk;
}

bool NoPicture(FileError* error) {
    if (error)
        *error = {QStringLiteral("there is no picture to write"), 0};
    return false;
}

} // namespace

QStringList PictureFile::Extensions() {
    return {"bmp", "gif", "jpg", "jpeg", "pcx", "png", "tif", "tiff"};
}

// Every extension ends in a semicolon, the last one too: "*.bmp;*.gif;...*.tiff;".
QString PictureFile::FilterPattern() {
    QString pattern;
    for (const QString& ext : Extensions())
        pattern += QStringLiteral("*.%1;").arg(ext);
    return pattern;
}

QImage PictureFile::Load(const QString& path, QString* why) {
    const QImage image = LoadStraight(path, why);
    return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage PictureFile::Decode(const QByteArray& bytes, QString* why) {
    const QImage image = DecodeStraight(bytes, why);
    return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage PictureFile::LoadStraight(const QString& path, QString* why) {
    QByteArray bytes;
    // Files larger than MostFileBytes are not read. A failed read returns an empty picture, with
    // `why` as ReadAll leaves it.
    if (!RegularFile::ReadAll(path, bytes, why, MostFileBytes))
        return {};
    return DecodeStraight(bytes, why);
}

QImage PictureFile::DecodeStraight(const QByteArray& bytes, QString* why) {
    const auto refuse = [why](const QString& text) {
        if (why)
            *why = text;
        return QImage();
    };
    // PCX is tried first because QImageReader has no plugin for it. PcxReader's premultiplied
    // result is turned back into straight colour.
    if (PcxReader::CanRead(bytes)) {
        const QImage image = PcxReader::Read(bytes);
        return image.isNull() ? refuse(QStringLiteral("the PCX picture is damaged or too large"))
                              : StraightColour::Of(image);
    }
    const QImage image = DecodeAsStored(bytes, why);
    if (image.isNull())
        return {};
    // The decode has already passed PictureLimit, so a null here comes from the conversion, and
    // Why then reports missing memory for that size.
    const QImage straight = StraightColour::Of(image);
    return straight.isNull() ? refuse(PictureLimit::Why(image.width(), image.height())) : straight;
}

QSize PictureFile::DeclaredSize(const QByteArray& bytes) {
    // PCX bytes give an invalid size because QImageReader cannot read them. reader.size() below
    // parses only the header.
    if (PcxReader::CanRead(bytes) || !PictureScan::Check(bytes, nullptr))
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    return reader.size();
}

QImage PictureFile::DecodeAsStored(const QByteArray& bytes, QString* why, QSize required, QSize* found) {
    const auto refuse = [why](const QString& text) {
        if (why)
            *why = text;
        return QImage();
    };
    if (!PictureScan::Check(bytes, why))
        return {};
    // This must come before read(), so that the limit binds the decode below.
    SetDecoderMemoryLimit();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // The size is invalid when the format does not state it up front; the check after read() then
    // covers it.
    const QSize size = reader.size();
    if (size.isValid() && !PictureLimit::Fits(size.width(), size.height()))
        return refuse(PictureLimit::Why(size.width(), size.height()));
    // Example: with required 256 x 256 and a header of 128 x 128, found becomes 128 x 128, `why`
    // is left untouched and no pixels are decoded.
    if (required.isValid() && size.isValid() && size != required) {
        if (found)
            *found = size;
        return {};
    }
    const QImage image = reader.read();
    if (image.isNull())
        return refuse(QStringLiteral("the picture cannot be decoded: %1").arg(reader.errorString()));
    // Checked again on the decoded picture, since the header may not have given a size.
    if (!PictureLimit::Fits(image.width(), image.height()))
        return refuse(PictureLimit::Why(image.width(), image.height()));
    if (required.isValid() && image.size() != required) {
        if (found)
            *found = image.size();
        return {};
    }
    return image;
}

void PictureFile::SetDecoderMemoryLimit() {
    // The most a picture within the side limit takes once decoded (64 bits a
    // pixel for 16-bit channels), in MiB: the readers refuse to allocate more.
    static const bool once = [] {
        // 8192 x 8192 x 8 bytes is 512 MiB; shifted down to MiB and plus one, the limit is 513.
        // The static initialiser runs this only on the first call.
        constexpr qint64 mostBytes = qint64(PictureLimit::MaxSide) * PictureLimit::MaxSide * 8;
        QImageReader::setAllocationLimit(int(mostBytes >> 20) + 1);
        return true;
    }();
    Q_UNUSED(once);
}

// Rows are written bottom-up: file row y takes picture line h - 1 - y. A 32-bit row is always a
// multiple of four bytes, so no row padding is needed.
QByteArray PictureFile::EncodeBmp32(const QImage& picture) {
    const QImage straight = StraightColour::Of(picture);
    const int w = straight.width(), h = straight.height();
    const qint64 imageSize = qint64(w) * h * 4;
    QByteArray out = BmpWriter::Start(PixelOffset, V4HeaderSize, w, h, 32, imageSize);
    BmpWriter::PutLe32(out, 30, 3);    // BI_BITFIELDS
    BmpWriter::PutLe32(out, 38, 2835); // 72 dpi
    BmpWriter::PutLe32(out, 42, 2835);
    // These masks match QRgb's 0xAARRGGBB word once it is stored little-endian.
    BmpWriter::PutLe32(out, 54, 0x00FF0000u);
    BmpWriter::PutLe32(out, 58, 0x0000FF00u);
    BmpWriter::PutLe32(out, 62, 0x000000FFu);
    BmpWriter::PutLe32(out, 66, 0xFF000000u);
    BmpWriter::PutLe32(out, 70, 0x73524742u); // 'sRGB'
    char* pixels = out.data() + PixelOffset;
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(straight.constScanLine(h - 1 - y));
        char* row = pixels + qint64(y) * w * 4;
        for (int x = 0; x < w; ++x)
            qToLittleEndian(line[x], row + qint64(x) * 4); // B, G, R, A in the file
    }
    return out;
}

bool PictureFile::SaveBmp32(const QString& path, const QImage& picture, FileError* error) {
    if (picture.isNull())
        return NoPicture(error);
    return WriteAtomically(path, EncodeBmp32(picture), error);
}

// The PNG is built in memory first, so a failed encode leaves the file on disk untouched.
bool PictureFile::SavePng(const QString& path, const QImage& picture, FileError* error) {
    if (picture.isNull())
        return NoPicture(error);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!StraightColour::Of(picture).save(&buffer, "PNG")) {
        if (error)
            *error = {QStringLiteral("the picture could not be encoded as PNG"), 0};
        return false;
    }
    return WriteAtomically(path, bytes, error);
}

QString PictureFile::FindPicture(const QString& folder, const QString& baseName) {
    return PictureFolder(folder).Find(baseName);
}
