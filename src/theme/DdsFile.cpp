/*
 * Writes and reads a DDS file that holds one level of S3TC blocks. Write checks the fourCC, the
 * sides and the block count against BlockBytes and DataBytes, lays out the 128-byte header at
 * fixed little-endian offsets, and appends the blocks. Read checks the magic, the header size, the
 * fourCC flag and the sides, then takes exactly DataBytes bytes after the header. Any bytes past
 * that count are not kept.
 */
#include "theme/DdsFile.h"

#include <QString>

namespace {
constexpr uint32_t FlagCaps = 0x1, FlagHeight = 0x2, FlagWidth = 0x4, FlagPixelFormat = 0x1000,
                   FlagLinearSize = 0x80000;
constexpr uint32_t PixelFourCC = 0x4;
constexpr uint32_t CapsTexture = 0x1000;
constexpr int HeaderBytes = 124;
// The pixel format block starts 72 bytes into the header, plus the 4 magic bytes. So its size is
// at 76, its flags at 80 and its fourCC at 84.
constexpr int PixelFormatOffset = 4 + 72; // of the pixel format block, magic included

// Writes the low byte first (little-endian). `out` must already hold offset + 4 bytes, which the
// fixed HeaderSize buffer in Write does.
void PutU32(QByteArray& out, int offset, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[offset + i] = char(v >> (8 * i));
}

uint32_t GetU32(const QByteArray& in, int offset) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(uint8_t(in[offset + i])) << (8 * i);
    return v;
}
} // namespace

int DdsFile::BlockBytes(const QByteArray& fourCC) {
    if (fourCC == "DXT1")
        return 8;
    if (fourCC == "DXT2" || fourCC == "DXT3" || fourCC == "DXT4" || fourCC == "DXT5")
        return 16;
    return 0;
}

qint64 DdsFile::DataBytes(const QByteArray& fourCC, int width, int height) {
    // Each side is rounded up to whole 4-pixel blocks. For example, DXT1 at 5x3 gives (8/4)*(6/4)
    // = 2*1 = 2 blocks of 8 bytes, so 16 bytes. An unknown fourCC gives 0 bytes.
    const qint64 blocks = qint64((width + 3) / 4) * ((height + 3) / 4);
    return blocks * BlockBytes(fourCC);
}

std::optional<QByteArray> DdsFile::Write(const Content& content) {
    if (BlockBytes(content.fourCC) == 0 || content.width <= 0 || content.height <= 0 ||
        content.blocks.size() != DataBytes(content.fourCC, content.width, content.height))
        return std::nullopt;
    QByteArray out(HeaderSize, '\0');
    out.replace(0, 4, "DDS ");
    PutU32(out, 4, HeaderBytes);
    PutU32(out, 8, FlagCaps | FlagHeight | FlagWidth | FlagPixelFormat | FlagLinearSize);
    PutU32(out, 12, uint32_t(content.height));
    PutU32(out, 16, uint32_t(content.width));
    // The linear-size field holds the byte count of the blocks, which has already been checked to
    // equal DataBytes.
    PutU32(out, 20, uint32_t(content.blocks.size()));
    PutU32(out, PixelFormatOffset, 32);
    PutU32(out, PixelFormatOffset + 4, PixelFourCC);
    out.replace(PixelFormatOffset + 8, 4, content.fourCC);
    PutU32(out, 108, CapsTexture);
    return out + content.blocks;
}

std::optional<DdsFile::Content> DdsFile::Read(const QByteArray& file, QString& error) {
    if (file.size() < HeaderSize || !file.startsWith("DDS ") || GetU32(file, 4) != HeaderBytes) {
        error = QStringLiteral("not a DDS file");
        return std::nullopt;
    }
    Content content;
    // Clamping to 0x7FFFFFFF keeps a huge header value from turning negative as an int. The side
    // check below then refuses anything above 0xFFFF.
    content.height = int(qMin<uint32_t>(GetU32(file, 12), 0x7FFFFFFF));
    content.width = int(qMin<uint32_t>(GetU32(file, 16), 0x7FFFFFFF));
    content.fourCC = file.mid(PixelFormatOffset + 8, 4);
    // The fourCC field counts only when the pixel format flags say it is used. Otherwise, or for a
    // fourCC BlockBytes does not know, the file is refused.
    if (!(GetU32(file, PixelFormatOffset + 4) & PixelFourCC) || BlockBytes(content.fourCC) == 0) {
        error = QStringLiteral("a DDS file that holds no DXT1 to DXT5 blocks");
        return std::nullopt;
    }
    // The DX10 extension header is not written by block tools for these
    // formats; a file that names it is not one of ours to read.
    if (content.width <= 0 || content.height <= 0 || content.width > 0xFFFF || content.height > 0xFFFF) {
        error = QStringLiteral("a DDS file of size %1x%2").arg(content.width).arg(content.height);
        return std::nullopt;
    }
    const qint64 need = DataBytes(content.fourCC, content.width, content.height);
    // The data after the header must be at least the blocks the sides need. It may be longer.
    if (file.size() - HeaderSize < need) {
        error = QStringLiteral("a DDS file that ends inside its data");
        return std::nullopt;
    }
    content.blocks = file.mid(HeaderSize, need);
    return content;
}
