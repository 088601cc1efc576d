/*
 * Walks the structure of PNG and JPEG bytes and reads the size fields of BMP info headers before
 * any decoder runs. It refuses lengths that overrun the file and sizes that PictureLimit rejects.
 * Check picks the walker by signature, and every other format passes.
 */
#include "texture/PictureScan.h"
#include "texture/PictureLimit.h"

#include <QtEndian>

namespace {

const QByteArray PngSignature("\x89PNG\r\n\x1A\n", 8);

// There is no bounds check here: each call site has already made sure the bytes lie inside the
// file.
quint32 be32(const QByteArray& b, qint64 at) {
    return quint32(uchar(b[at])) << 24 | quint32(uchar(b[at + 1])) << 16 | quint32(uchar(b[at + 2])) << 8 |
           quint32(uchar(b[at + 3]));
}

quint32 be16(const QByteArray& b, qint64 at) {
    return quint32(uchar(b[at])) << 8 | quint32(uchar(b[at + 1]));
}

// Bytes outside printable ASCII become '?', so a damaged chunk type can still appear in a message.
QString printable(QByteArray text) {
    for (char& c : text)
        if (uchar(c) < 0x20 || uchar(c) > 0x7E)
            c = '?';
    return QString::fromLatin1(text);
}

bool refuse(QString* why, const QString& text) {
    if (why)
        *why = text;
    return false;
}

bool sizeFits(qint64 width, qint64 height, QString* why) {
    return PictureLimit::Fits(width, height) || refuse(why, PictureLimit::Why(width, height));
}

} // namespace

bool PictureScan::Check(const QByteArray& file, QString* why) {
    if (file.startsWith(PngSignature))
        return checkPng(file, why);
    if (file.startsWith("\xFF\xD8"))
        return checkJpeg(file, why);
    // A BMP with an info header states its size before any pixel: refuse one
    // above the side limit before a reader sizes a buffer for it.
    if (file.startsWith("BM") && file.size() >= 26 &&
        qFromLittleEndian<quint32>(file.constData() + 14) >= 40) {
        // A header size of 40 or more means a 32-bit signed width at byte 18 and height at byte
        // 22. A negative height marks a top-down picture, so magnitudes are checked.
        const qint64 width = qFromLittleEndian<qint32>(file.constData() + 18);
        const qint64 height = qFromLittleEndian<qint32>(file.constData() + 22);
        return sizeFits(width < 0 ? -width : width, height < 0 ? -height : height, why);
    }
    return true;
}

bool PictureScan::checkPng(const QByteArray& file, QString* why) {
    const qint64 size = file.size();
    qint64 at = PngSignature.size();
    // Each chunk is 4 length bytes, 4 type bytes, the data and a 4-byte checksum, 12 + length
    // bytes in all.
    while (at + 8 <= size) {
        // Example: in a 100-byte file, a chunk at byte 8 claiming 90 bytes is refused, since only
        // 80 fit.
        const qint64 length = be32(file, at);
        const QByteArray type = file.mid(at + 4, 4);
        // Length, type, data and checksum must all lie inside the file.
        if (length > size - at - 12)
            return refuse(
                why,
                QStringLiteral("the PNG chunk \"%1\" at byte %2 claims %3 bytes, more than the file holds "
                               "(%4 bytes)")
                    .arg(printable(type))
                    .arg(at)
                    .arg(length)
                    .arg(size));
        // IHDR holds the width at data byte 0 and the height at data byte 4.
        if (type == "IHDR" && length >= 8 && !sizeFits(be32(file, at + 8), be32(file, at + 12), why))
            return false;
        if (type == "IEND")
            return true;
        at += 12 + length;
    }
    return refuse(why, QStringLiteral("the PNG file ends before its last chunk: it is cut short"));
}

bool PictureScan::checkJpeg(const QByteArray& file, QString* why) {
    const qint64 size = file.size();
    qint64 at = 2;
    while (at + 2 <= size) {
        if (uchar(file[at]) != 0xFF)
            return refuse(
                why, QStringLiteral("the JPEG file has no segment marker at byte %1: it is damaged").arg(at));
        const uchar marker = uchar(file[at + 1]);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        // These markers stand alone, with no length field.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += 2;
            continue;
        }
        if (marker == 0xD9)
            return true;
        // A marker with no room left for its length counts as a file cut short.
        if (at + 4 > size)
            break;
        const qint64 length = be16(file, at + 2);
        // The length counts its own two bytes, so a value below 2 means damage. The segment spans
        // 2 + length bytes.
        if (length < 2 || length > size - at - 2)
            return refuse(
                why, QStringLiteral("the JPEG segment at byte %1 claims %2 bytes, more than the file holds "
                                    "(%3 bytes)")
                         .arg(at)
                         .arg(length)
                         .arg(size));
        // Start-of-frame markers: C4, C8 and CC fall in the range but are not frames. The height
        // is at byte 5 and the width at byte 7 from the marker.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && length >= 7 && !sizeFits(be16(file, at + 7), be16(file, at + 5), why))
            return false;
        if (marker == 0xDA) // the coded picture follows: the decoder takes it from here
            return true;
        at += 2 + length;
    }
    return refuse(why, QStringLiteral("the JPEG file ends before its picture data: it is cut short"));
}
