/*
 * Converts texture elements to editable files and back. ToFile accepts only an element whose
 * header and data sizes agree. It then hands the stored bytes to StoredPng for 32-bit and palette
 * types, or to DdsFile for block types, so the file carries those bytes unchanged. FromFile checks
 * the recorded header and picks the DDS or PNG path by the file name's extension. It rebuilds the
 * element by joining the header with the file's bytes as they stand when the file still has the
 * texture's own form, and falls back to TextureEncoder otherwise. Size mismatches and unreadable
 * input end in a message naming the file.
 */
#include "theme/TextureFiles.h"
#include "theme/DdsFile.h"
#include "theme/StoredPng.h"
#include "texture/PictureFile.h"
#include "texture/TextureDecoder.h"
#include "texture/TextureEncoder.h"
#include "texture/TxurHeader.h"

namespace {

// Palette textures store all 256 entries ahead of the indices, however few colours the picture
// uses; both Indexed and FromIndexed read or write exactly this many.
constexpr int PaletteEntries = 256;

// Bytes per palette entry: R, G, B, plus A for the 4-byte type. A result of 0 marks a type without
// a palette, and callers use it as that test.
int PaletteEntrySize(uint32_t type) {
    return type == TextureBmp8_3 ? 3 : type == TextureBmp8_4 ? 4 : 0;
}

// The DDS code a block type is written with; empty for any type that has no DDS form here.
QByteArray FourCCOf(uint32_t type) {
    switch (type) {
    case TextureDxt1A:
    case TextureDxt1B:
        return "DXT1";
    // Straight alpha in the DXT3 layout: "DXT2" in the DDS world means
    // premultiplied colour, which tools would then divide out.
    case TextureDxt2:
        return "DXT3";
    case TextureDxt5:
        return "DXT5";
    default:
        return {};
    }
}

// The block type DDS data is decoded as. Both DXT1 variants come back as TextureDxt1B, DXT2 and
// DXT3 as TextureDxt2, and every other code, DXT5 or not, as TextureDxt5.
uint32_t TypeOfFourCC(const QByteArray& fourCC) {
    if (fourCC == "DXT1")
        return TextureDxt1B;
    if (fourCC == "DXT2" || fourCC == "DXT3")
        return TextureDxt2;
    return TextureDxt5;
}

// True when DDS blocks can be joined to the header unchanged: the texture is a block type, and the
// file's code matches the texture's own in block size and in the type it decodes as. For example,
// a TextureDxt1A texture and a DXT1 file agree, both mapping to TextureDxt1B, and a TextureDxt2
// texture takes either a DXT2 or a DXT3 file.
bool SameFamily(uint32_t type, const QByteArray& fourCC) {
    return TextureTypes::IsBlockType(type) && !fourCC.isEmpty() &&
           DdsFile::BlockBytes(fourCC) == DdsFile::BlockBytes(FourCCOf(type)) &&
           TypeOfFourCC(fourCC) == TypeOfFourCC(FourCCOf(type));
}

// The header of an element ToFile can turn into a file without loss. It needs a known type, data
// right behind the header, nonzero sides and whole 4x4 blocks for block types. Its data size must
// both fill the rest of the element and equal what the type needs for those sides.
std::optional<TxurHeader> PlainHeader(const QByteArray& element) {
    const std::optional<TxurHeader> h = TxurHeader::FromElement(element);
    if (!h || !TextureTypes::IsKnown(h->type) || h->dataOffset != TxurHeader::Size || h->width == 0 ||
        h->height == 0)
        return std::nullopt;
    if (TextureTypes::IsBlockType(h->type) && (h->width % 4 || h->height % 4))
        return std::nullopt;
    if (h->dataSize != element.size() - TxurHeader::Size ||
        qint64(h->dataSize) != TextureTypes::DataSize(h->type, h->width, h->height))
        return std::nullopt;
    return h;
}

std::optional<TextureFiles::File> Bgra(const TxurHeader& h, const QByteArray& element) {
    // StoredPng reads the rows straight from the element's bytes behind the header; PlainHeader
    // has already matched their size to the type's size for these sides.
    const uchar* data = reinterpret_cast<const uchar*>(element.constData()) + TxurHeader::Size;
    return TextureFiles::File{QStringLiteral("png"), StoredPng::FromBgra(h.width, h.height, data)};
}

std::optional<TextureFiles::File> Indexed(const TxurHeader& h, const QByteArray& element) {
    const int entry = PaletteEntrySize(h.type);
    const uchar* palette = reinterpret_cast<const uchar*>(element.constData()) + TxurHeader::Size;
    // Each stored entry becomes a QRgb, and a 3-byte entry gets alpha 255. StoredPng writes
    // transparency only up to the last entry that is not opaque, so it writes none for a 3-byte
    // palette.
    QList<QRgb> table(PaletteEntries);
    for (int i = 0; i < PaletteEntries; ++i) {
        const uchar* p = palette + i * entry;
        table[i] = qRgba(p[0], p[1], p[2], entry == 4 ? p[3] : 255);
    }
    // The one-byte indices follow the whole palette, for example 768 bytes in for 3-byte entries
    // and 1024 for 4-byte ones.
    const uchar* indices = palette + PaletteEntries * entry;
    return TextureFiles::File{QStringLiteral("png"),
                              StoredPng::FromIndexed(h.width, h.height, table, indices)};
}

// The header and the data in one array of exactly their size: a packed
// database keeps every element to the end, so none holds room for growth.
QByteArray Joined(const QByteArray& header, const QByteArray& data) {
    QByteArray element;
    element.reserve(header.size() + data.size());
    element.append(header).append(data);
    return element;
}

QByteArray FromBgra(const QByteArray& header, const QImage& picture) {
    // Converting to ARGB32 gives straight alpha, matching the straight colour a BMP32 texture
    // stores and its PNG carries.
    const QImage straight = picture.convertToFormat(QImage::Format_ARGB32);
    // Written straight behind the header: no second copy of the pixels.
    QByteArray element(header.size() + qsizetype(straight.width()) * straight.height() * 4,
                       Qt::Uninitialized);
    std::copy_n(header.constData(), header.size(), element.data());
    uchar* p = reinterpret_cast<uchar*>(element.data()) + header.size();
    for (int y = 0; y < straight.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
        for (int x = 0; x < straight.width(); ++x, p += 4) {
            // Bytes go in blue, green, red, alpha order, the same order ToFile's PNG was written
            // from.
            p[0] = uchar(qBlue(line[x]));
            p[1] = uchar(qGreen(line[x]));
            p[2] = uchar(qRed(line[x]));
            p[3] = uchar(qAlpha(line[x]));
        }
    }
    return element;
}

QByteArray FromIndexed(const QByteArray& header, uint32_t type, const QImage& picture) {
    const int entry = PaletteEntrySize(type);
    QByteArray data;
    // Room for the 256 entries and one byte per pixel, the layout Indexed reads back.
    data.reserve(PaletteEntries * entry + qsizetype(picture.width()) * picture.height());
    const QList<QRgb> table = picture.colorTable();
    for (int i = 0; i < PaletteEntries; ++i) {
        // Entries a paint program left out are opaque black, as the palette
        // builder fills them.
        const QRgb c = i < table.size() ? table[i] : qRgba(0, 0, 0, 255);
        data += char(qRed(c));
        data += char(qGreen(c));
        data += char(qBlue(c));
        if (entry == 4)
            data += char(qAlpha(c));
    }
    // Only `width` bytes of each scan line are taken, because QImage pads its lines to a multiple
    // of 4 bytes and the element holds no padding.
    for (int y = 0; y < picture.height(); ++y)
        data.append(reinterpret_cast<const char*>(picture.constScanLine(y)), picture.width());
    return Joined(header, data);
}

std::optional<QByteArray> Encode(const TxurHeader& h, const QImage& picture, const QString& name,
                                 QString& error) {
    // The encoder is given premultiplied pixels; the header `h` supplies the target type and
    // sides.
    std::optional<QByteArray> element =
        TextureEncoder::EncodeTexture(h, picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    if (!element)
        error = QStringLiteral("%1: the picture cannot be encoded as %2").arg(name, h.typeName());
    return element;
}

QString SizeError(const QString& name, int w, int h, const TxurHeader& header) {
    return QStringLiteral(
               "%1: the picture is %2x%3, the texture %4x%5; only a picture of the texture's size is taken")
        .arg(name)
        .arg(w)
        .arg(h)
        .arg(header.width)
        .arg(header.height);
}

std::optional<QByteArray> FromPng(const QByteArray& header, const TxurHeader& h, const QString& name,
                                  const QByteArray& bytes, QString& error) {
    // The guarded decode every picture input gets: header and chunk checks,
    // the side and memory limits, and the size checked before any pixel memory is taken.
    QString why;
    QSize found;
    // DecodeAsStored is given the texture's size, and a valid `found` is taken as a picture of
    // another size. It is reported before the null check, so the message names both sizes.
    const QImage picture = PictureFile::DecodeAsStored(bytes, &why, QSize(h.width, h.height), &found);
    if (found.isValid()) {
        error = SizeError(name, found.width(), found.height(), h);
        return std::nullopt;
    }
    if (picture.isNull()) {
        error = QStringLiteral("%1: the picture cannot be read (%2)").arg(name, why);
        return std::nullopt;
    }
    // A BMP32 texture takes any picture's pixels directly, without the encoder.
    if (h.type == TextureBmp32)
        return FromBgra(header, picture);
    // Indexed pixels are kept only when a palette texture is given an 8-bit indexed picture;
    // anything else, such as an RGBA PNG, goes through the encoder.
    if (PaletteEntrySize(h.type) && picture.format() == QImage::Format_Indexed8 &&
        picture.colorCount() <= PaletteEntries)
        return FromIndexed(header, h.type, picture);
    return Encode(h, picture, name, error);
}

std::optional<QByteArray> FromDds(const QByteArray& header, const TxurHeader& h, const QString& name,
                                  const QByteArray& bytes, QString& error) {
    QString why;
    const std::optional<DdsFile::Content> dds = DdsFile::Read(bytes, why);
    if (!dds) {
        error = QStringLiteral("%1: %2").arg(name, why);
        return std::nullopt;
    }
    if (dds->width != h.width || dds->height != h.height) {
        error = SizeError(name, dds->width, dds->height, h);
        return std::nullopt;
    }
    // Matching blocks are joined unchanged, so an unedited DDS gives back its element byte for
    // byte.
    if (SameFamily(h.type, dds->fourCC))
        return Joined(header, dds->blocks);
    // Another kind of blocks: decoded as what they are, encoded as the texture's type.
    TxurHeader as = h;
    // The copy's type and data size describe the file's blocks, so the decoder reads them as what
    // they are, while `h` keeps the texture's own type for encoding.
    as.type = TypeOfFourCC(dds->fourCC);
    as.dataSize = uint32_t(dds->blocks.size());
    const QImage picture = TextureDecoder::DecodeTexture(as.ToBytes() + dds->blocks);
    if (picture.isNull()) {
        error = QStringLiteral("%1: the blocks cannot be decoded").arg(name);
        return std::nullopt;
    }
    return Encode(h, picture, name, error);
}

} // namespace

std::optional<TextureFiles::File> TextureFiles::ToFile(const QByteArray& element) {
    const std::optional<TxurHeader> h = PlainHeader(element);
    if (!h)
        return std::nullopt;
    std::optional<File> file;
    if (h->type == TextureBmp32) {
        file = Bgra(*h, element);
    } else if (PaletteEntrySize(h->type)) {
        file = Indexed(*h, element);
    } else {
        // Every remaining type goes to DdsFile with the bytes after the header; when
        // DdsFile::Write gives nothing, no file is returned.
        const std::optional<QByteArray> dds =
            DdsFile::Write({FourCCOf(h->type), h->width, h->height, element.mid(TxurHeader::Size)});
        if (dds)
            file = File{QStringLiteral("dds"), *dds};
    }
    // An empty array from StoredPng, when memory is short or a side is out of range, also means no
    // file.
    if (file && file->bytes.isEmpty())
        return std::nullopt;
    return file;
}

std::optional<QByteArray> TextureFiles::FromFile(const QByteArray& header, const QString& name,
                                                 const QByteArray& bytes, QString& error) {
    const std::optional<TxurHeader> h = TxurHeader::FromElement(header);
    // The header must be exactly one header long, of a known type and nonzero in both sides; its
    // recorded data size is not checked here.
    if (header.size() != TxurHeader::Size || !h || !TextureTypes::IsKnown(h->type) || !h->width ||
        !h->height) {
        error = QStringLiteral("%1: the texture header recorded for it is not a texture of a known type")
                    .arg(name);
        return std::nullopt;
    }
    // Only a name ending in .dds, in any letter case, takes the DDS path; every other name,
    // whatever its extension, is decoded as a picture.
    if (name.endsWith(QLatin1String(".dds"), Qt::CaseInsensitive))
        return FromDds(header, *h, name, bytes, error);
    return FromPng(header, *h, name, bytes, error);
}
