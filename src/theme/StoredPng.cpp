#include "theme/StoredPng.h"

#include <png.h>

#include <limits>
#include <new>

namespace {

// libpng reports errors by jumping back to the setjmp in Write, so nothing
// between the two may need a destructor; the output array lives with the
// caller. A failed append (memory short) is reported to libpng once the
// exception is behind us.
void Append(png_structp png, png_bytep data, size_t length) {
    bool failed = false;
    try {
        static_cast<QByteArray*>(png_get_io_ptr(png))
            ->append(reinterpret_cast<const char*>(data), qsizetype(length));
    } catch (const std::bad_alloc&) {
        failed = true;
    }
    if (failed)
        png_error(png, "out of memory");
}

// Errors end in Write's setjmp; neither they nor warnings are printed.
[[noreturn]] void Fail(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void Ignore(png_structp, png_const_charp) {}

void Flush(png_structp) {}

// Each IDAT chunk's size: large enough that chunk frames are a small part of
// the file, small enough to come from the heap rather than fresh pages.
constexpr int IdatBytes = 64 * 1024;

struct Layout {
    int width = 0;
    int height = 0;
    int colourType = 0;
    int bytesPerPixel = 0;
    const uchar* rows = nullptr;
    bool bgr = false;
    png_color palette[256] = {};
    png_byte alpha[256] = {};
    int paletteSize = 0;
    int alphaSize = 0;
};

bool Write(const Layout& layout, QByteArray& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Ignore);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, Append, Flush);
    png_set_compression_level(png, 0);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    // Stored blocks search for nothing: the smallest hash table zlib takes,
    // so each file's compressor does not clear 64 KiB of it first.
    png_set_compression_mem_level(png, 1);
    png_set_compression_buffer_size(png, IdatBytes);
    png_set_IHDR(png, info, png_uint_32(layout.width), png_uint_32(layout.height), 8, layout.colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    if (layout.paletteSize) {
        png_set_PLTE(png, info, layout.palette, layout.paletteSize);
        if (layout.alphaSize)
            png_set_tRNS(png, info, layout.alpha, layout.alphaSize, nullptr);
    }
    png_write_info(png, info);
    if (layout.bgr)
        png_set_bgr(png);
    const size_t stride = size_t(layout.width) * size_t(layout.bytesPerPixel);
    for (int y = 0; y < layout.height; ++y)
        png_write_row(png, layout.rows + size_t(y) * stride);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// About what a stored PNG of these rows takes, so that the output seldom
// grows: signature, header, palette and transparency chunks, the rows with
// their filter bytes, a stored block's 5 bytes per row or per 512 bytes,
// zlib's frame, one chunk frame per IDAT, the end chunk.
qint64 Planned(const Layout& layout) {
    const qint64 raw = (qint64(layout.width) * layout.bytesPerPixel + 1) * layout.height;
    const qint64 deflated = raw + 5 * (raw / 512 + layout.height + 1) + 6;
    const qint64 chunks = 12 * (deflated / IdatBytes + 2);
    return 8 + 25 + (12 + 3 * 256) + (12 + 256) + deflated + chunks + 12;
}

QByteArray Encode(const Layout& layout) {
    // PNG allows 2^31 - 1 per side; a texture's side is far smaller, and the
    // planned size must fit one array.
    if (layout.width <= 0 || layout.height <= 0 || layout.width > 65535 || layout.height > 65535 ||
        !layout.rows)
        return {};
    const qint64 planned = Planned(layout);
    if (planned > qint64(std::numeric_limits<qsizetype>::max() / 2))
        return {};
    QByteArray bytes;
    try {
        bytes.reserve(qsizetype(planned));
    } catch (const std::bad_alloc&) {
        return {};
    }
    return Write(layout, bytes) ? bytes : QByteArray();
}

} // namespace

QByteArray StoredPng::FromBgra(int width, int height, const uchar* pixels) {
    Layout layout;
    layout.width = width;
    layout.height = height;
    layout.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    layout.bytesPerPixel = 4;
    layout.rows = pixels;
    layout.bgr = true;
    return Encode(layout);
}

QByteArray StoredPng::FromIndexed(int width, int height, const QList<QRgb>& palette, const uchar* indices) {
    if (palette.isEmpty() || palette.size() > 256)
        return {};
    Layout layout;
    layout.width = width;
    layout.height = height;
    layout.colourType = PNG_COLOR_TYPE_PALETTE;
    layout.bytesPerPixel = 1;
    layout.rows = indices;
    layout.paletteSize = int(palette.size());
    for (int i = 0; i < layout.paletteSize; ++i) {
        const QRgb c = palette[i];
        layout.palette[i] = {png_byte(qRed(c)), png_byte(qGreen(c)), png_byte(qBlue(c))};
        layout.alpha[i] = png_byte(qAlpha(c));
        if (qAlpha(c) != 255)
            layout.alphaSize = i + 1;
    }
    return Encode(layout);
}
