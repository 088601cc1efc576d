#include "texture/MaskFile.h"

#include "db/AtomicFile.h"
#include "db/DbStatus.h"
#include "db/FileError.h"
#include "db/RegularFile.h"
#include "texture/BmpWriter.h"
#include "texture/StraightColour.h"

#include <QFile>
#include <array>
#include <optional>

namespace {

constexpr int MaskFileHeaderSize = 14;
constexpr int InfoHeaderSize = 40;
constexpr int PaletteEntries = 256;
constexpr int MaskPixelOffset = MaskFileHeaderSize + InfoHeaderSize + 4 * PaletteEntries; // 1078

int Stride(int width) {
    return (width + 3) & ~3;
}

// Little-endian reads of a BMP; absent bytes are reported, never read.
class LeReader {
  public:
    explicit LeReader(const QByteArray& bytes) : m_bytes(bytes) {}
    bool has(qint64 offset, qint64 length) const {
        return offset >= 0 && length >= 0 && offset <= m_bytes.size() && length <= m_bytes.size() - offset;
    }
    int u8(qint64 offset) const { return has(offset, 1) ? uchar(m_bytes[offset]) : 0; }
    uint32_t u16(qint64 offset) const { return uint32_t(u8(offset)) | uint32_t(u8(offset + 1)) << 8; }
    uint32_t u32(qint64 offset) const { return u16(offset) | u16(offset + 2) << 16; }

  private:
    const QByteArray& m_bytes;
};

// The grey level of each palette entry; nothing when the palette is damaged.
std::optional<std::array<int, PaletteEntries>> GreyTable(const LeReader& in, qint64 at, uint32_t entries) {
    if (entries > PaletteEntries || !in.has(at, qint64(entries) * 4))
        return std::nullopt;
    std::array<int, PaletteEntries> grey{};
    for (uint32_t i = 0; i < entries; ++i) {
        const qint64 e = at + 4 * qint64(i);
        grey[i] = (in.u8(e) + in.u8(e + 1) + in.u8(e + 2)) / 3;
    }
    return grey;
}

} // namespace

QString MaskFile::MaskFileName(const QString& picturePath) {
    const qsizetype dot = picturePath.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? picturePath : picturePath.left(dot)) + QStringLiteral("_TM.BMP");
}

QByteArray MaskFile::EncodeMask(const QImage& picture) {
    const QImage src = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = src.width(), h = src.height(), stride = Stride(w);
    const qint64 imageSize = qint64(h) * stride;
    QByteArray out = BmpWriter::Start(MaskPixelOffset, InfoHeaderSize, w, h, 8, imageSize);
    for (int i = 0; i < PaletteEntries; ++i) {
        char* e = out.data() + MaskFileHeaderSize + InfoHeaderSize + 4 * i;
        e[0] = e[1] = e[2] = char(i);
        e[3] = char(255);
    }
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(h - 1 - y));
        char* row = out.data() + MaskPixelOffset + qint64(y) * stride;
        for (int x = 0; x < stride; ++x)
            row[x] = char(qAlpha(line[qMin(x, w - 1)]));
    }
    return out;
}

bool MaskFile::SaveMaskFile(const QString& picturePath, const QImage& picture, FileError* error) {
    if (picture.isNull()) {
        if (error)
            *error = {QStringLiteral("there is no picture to write"), 0};
        return false;
    }
    return AtomicFile::Write(MaskFileName(picturePath), EncodeMask(picture), error) == DbOk;
}

bool MaskFile::ApplyMaskFile(const QString& picturePath, QImage& picture) {
    QFile file(MaskFileName(picturePath));
    if (!file.exists())
        return true; // no mask: the picture keeps its own alpha
    if (!RegularFile::Open(file))
        return false; // a pipe or a device is never read as a mask
    // A mask larger than any picture could need is damaged; don't read it all.
    const qint64 limit = MaskPixelOffset + qint64(Stride(picture.width())) * picture.height() + (1 << 16);
    if (file.size() > limit)
        return false;
    return ApplyMask(file.readAll(), picture);
}

bool MaskFile::ApplyMask(const QByteArray& mask, QImage& picture) {
    const LeReader in(mask);
    const int w = picture.width(), h = picture.height();
    const uint32_t infoSize = in.u32(14);
    if (!in.has(0, MaskFileHeaderSize + InfoHeaderSize) || mask[0] != 'B' || mask[1] != 'M' ||
        infoSize < InfoHeaderSize || in.u32(18) != uint32_t(w) || in.u32(22) != uint32_t(h) ||
        in.u16(26) != 1 || in.u16(28) != 8 || in.u32(30) != 0)
        return false;
    const uint32_t used = in.u32(46);
    const qint64 paletteAt = MaskFileHeaderSize + qint64(infoSize);
    const auto grey = GreyTable(in, paletteAt, used == 0 ? PaletteEntries : used);
    if (!grey)
        return false;
    const int entries = used == 0 ? PaletteEntries : int(used);
    // Rows start where the file header says, unless that points into the palette.
    const qint64 paletteEnd = paletteAt + 4 * qint64(entries);
    const qint64 rowsAt = qMax<qint64>(in.u32(10), paletteEnd);
    const int stride = Stride(w);
    if (!in.has(rowsAt, qint64(stride) * (h - 1) + w))
        return false;

    // Straight colour of the picture, so the new alpha is not applied on top of an old one.
    QImage straight = picture.convertToFormat(QImage::Format_ARGB32);
    for (int r = 0; r < h; ++r) {
        auto* line = reinterpret_cast<QRgb*>(straight.scanLine(h - 1 - r));
        const qint64 row = rowsAt + qint64(r) * stride;
        for (int x = 0; x < w; ++x) {
            const int index = in.u8(row + x);
            if (index >= entries)
                return false;
            line[x] = (line[x] & 0x00FFFFFFu) | uint32_t((*grey)[index]) << 24;
        }
    }
    // A straight picture stays straight: its colour is what gets stored.
    picture = StraightColour::IsPremultiplied(picture)
                  ? straight.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                  : straight;
    return true;
}
