/*
 * Compresses a picture into DXT1, DXT2 or DXT5 block data. EncodeBlocks checks the size, reads
 * each 4x4 block through DxtPictureReader and hands a copy to a per-format lambda, which writes
 * that block's fixed-size slot; DxtWorkers shares the block rows out between threads. Each lambda
 * calls ChooseColorEndpoints first, because it truncates the block to 5:6:5 in place and
 * ColorIndices expects that truncated block. DXT5 adds ChooseAlphaEndpoints and then AlphaIndices.
 * The palettes are rebuilt as the decoder derives them, and each index search keeps the lowest
 * entry on a tie, so the flat-block shortcuts give the same indices as the lane paths.
 */
#include "DxtEncoder.h"

#include "DxtAlphaSearch.h"
#include "DxtColorSearch.h"
#include "DxtLanes.h"
#include "DxtPictureReader.h"
#include "DxtWorkers.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

namespace {

struct Channels {
    int r, g, b;
};

Channels ToChannels(QRgb c) {
    return {qRed(c), qGreen(c), qBlue(c)};
}

// Sum of absolute channel differences, from 0 to 3 x 255 = 765.
int Distance(const Channels& a, const Channels& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// All sixteen pixels share one colour (alpha aside).
bool OneColour(const DxtEncoder::Block& block) {
    // XOR against pixel 0, masked to the RGB bits, so pixels that differ only in alpha still count
    // as one colour.
    return std::all_of(block.begin(), block.end(), [&](QRgb c) { return ((c ^ block[0]) & RGB_MASK) == 0; });
}

uint16_t Pack565(QRgb c) {
    // Keeps the top 5, 6 and 5 bits of each channel. For example, white gives 0xF800 | 0x07E0 |
    // 0x001F = 0xFFFF.
    return uint16_t((qRed(c) & 0xF8) << 8 | (qGreen(c) & 0xFC) << 3 | qBlue(c) >> 3);
}

// Clears the bits 5:6:5 cannot hold and keeps alpha, so later comparisons see only colours the
// endpoints can encode.
void TruncateColours(DxtEncoder::Block& block) {
    for (QRgb& c : block)
        c = qRgba(qRed(c) & 0xF8, qGreen(c) & 0xFC, qBlue(c) & 0xF8, qAlpha(c));
}

bool HasTransparentPixel(const DxtEncoder::Block& block) {
    // The threshold is alpha < 128, the same one ColorIndices uses to send a pixel to index 3.
    return std::any_of(block.begin(), block.end(), [](QRgb c) { return qAlpha(c) < 128; });
}

// Colour palette entries 0..3 as the decoder derives them from the endpoints.
int ColourPalette(const DxtEncoder::ColorEndpoints& e, std::array<Channels, 4>& palette) {
    // Returns 3 in transparent mode, where entry 3 stays unset because index 3 means transparent.
    // Otherwise it returns 4. Integer division truncates: with c0.r = 248 and c1.r = 0, entry 2
    // gets 496 / 3 = 165 in four-colour mode and 124 in three-colour mode.
    const Channels c0 = ToChannels(e.rgb0), c1 = ToChannels(e.rgb1);
    palette[0] = c0;
    palette[1] = c1;
    if (e.transparent) {
        palette[2] = {(c0.r + c1.r) / 2, (c0.g + c1.g) / 2, (c0.b + c1.b) / 2};
        return 3;
    }
    palette[2] = {(2 * c0.r + c1.r) / 3, (2 * c0.g + c1.g) / 3, (2 * c0.b + c1.b) / 3};
    palette[3] = {(c0.r + 2 * c1.r) / 3, (c0.g + 2 * c1.g) / 3, (c0.b + 2 * c1.b) / 3};
    return 4;
}

// Alpha palette as the DXT5 decoder derives it from alpha0 and alpha1.
std::array<int, 8> AlphaPalette(const DxtEncoder::AlphaEndpoints& e) {
    const int a0 = e.alpha0, a1 = e.alpha1;
    std::array<int, 8> p{a0, a1, 0, 0, 0, 0, 0, 0};
    // alpha0 < alpha1 gives six interpolated-or-end values plus fixed 0 and 255. Otherwise there
    // are eight values. For example, with 200 and 100, entry 2 is (6*200 + 100) / 7 = 185. Equal
    // endpoints fill every entry with alpha0.
    if (a0 < a1) {
        for (int i = 1; i <= 4; ++i)
            p[size_t(i + 1)] = ((5 - i) * a0 + i * a1) / 5;
        p[6] = 0;
        p[7] = 255;
    } else {
        for (int i = 1; i <= 6; ++i)
            p[size_t(i + 1)] = ((7 - i) * a0 + i * a1) / 7;
    }
    return p;
}

void PutLe16(char* out, uint16_t v) {
    out[0] = char(v & 0xFF);
    out[1] = char(v >> 8);
}

void PutLe(char* out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out[i] = char((v >> (8 * i)) & 0xFF);
}

// Writes 8 bytes: colour0, then colour1, then the 32-bit index word, all little-endian.
void WriteColourBlock(char* out, const DxtEncoder::ColorEndpoints& e, uint32_t indices) {
    PutLe16(out, e.color0);
    PutLe16(out + 2, e.color1);
    PutLe(out + 4, indices, 4);
}

// DXT2 alpha: each pixel's alpha truncated to 4 bits, pixel k at bits 4k.
uint64_t AlphaNibbles(const DxtEncoder::Block& block) {
    uint64_t nibbles = 0;
    // Keeps the high nibble of each alpha, so alpha 0xAB becomes 0xA in pixel k's nibble.
    for (int k = 0; k < 16; ++k)
        nibbles |= uint64_t(qAlpha(block[size_t(k)]) >> 4) << (4 * k);
    return nibbles;
}

bool ValidSize(int W, int H) {
    // The area is multiplied in 64 bits so that a product overflowing int is refused rather than
    // wrapped. Zero sizes pass and produce an empty array.
    return W >= 0 && H >= 0 && W % 4 == 0 && H % 4 == 0 && qint64(W) * H <= INT_MAX;
}

// Encodes every block with encodeBlock(block, out, blockRow), blockBytes bytes each,
// block rows shared out between the workers.
template <typename BlockEncoder>
QByteArray EncodeBlocks(const QImage& picture, int W, int H, int blockBytes, int threads,
                        BlockEncoder encodeBlock) {
    if (!ValidSize(W, H))
        return {};
    const DxtPictureReader reader(picture);
    const int blocksWide = W / 4, blocksHigh = H / 4;
    // The array is zero-filled at full size, and each block's slot is at (by * blocksWide + bx) *
    // blockBytes. Slots never overlap, so workers write without locking and the bytes do not
    // depend on the thread count.
    QByteArray data(qsizetype(blocksWide) * blocksHigh * blockBytes, '\0');
    char* out = data.data();
    DxtWorkers::Run(blocksHigh, threads, [&](int begin, int end) {
        for (int by = begin; by < end; ++by)
            for (int bx = 0; bx < blocksWide; ++bx) {
                DxtEncoder::Block block = reader.ReadBlock(bx, by);
                encodeBlock(block, out + (qsizetype(by) * blocksWide + bx) * blockBytes, by);
            }
    });
    return data;
}

// Endpoint order decides the block's mode: colour0 <= colour1 selects
// three colours plus transparency, colour0 > colour1 four colours.
DxtEncoder::ColorEndpoints OrderedEndpoints(QRgb a, QRgb b, bool transparent) {
    if (transparent) {
        // Transparent mode needs colour0 <= colour1, so the larger 5:6:5 value is moved to b.
        if (Pack565(a) > Pack565(b))
            std::swap(a, b);
    } else if (Pack565(a) < Pack565(b)) {
        // Opaque mode needs colour0 > colour1, so the larger value is moved to a.
        std::swap(a, b);
    } else if (Pack565(a) == Pack565(b)) {
        // Equal endpoints would decode in three-colour mode; a white
        // colour0 keeps the block opaque.
        a = qRgb(255, 255, 255);
    }
    // rgb0 and rgb1 keep the 8-bit colours, including a substituted white, for ColorIndices to
    // measure against.
    return {Pack565(a), Pack565(b), transparent, a, b};
}

} // namespace

DxtEncoder::ColorEndpoints DxtEncoder::ChooseColorEndpoints(Block& block, bool allowTransparent) {
    // Truncation must come first. Both the one-colour test and the search compare 5:6:5 colours,
    // and the caller's block is left truncated.
    TruncateColours(block);
    const bool transparent = allowTransparent && HasTransparentPixel(block);
    const QRgb black = qRgb(0, 0, 0);
    if (OneColour(block)) // flat areas need no colour list
        return OrderedEndpoints(qRgb(qRed(block[0]), qGreen(block[0]), qBlue(block[0])), black, transparent);
    const DxtColorSearch search(block);
    // With two colours, they are the endpoints. A single colour is paired with black. BestPair
    // requires at least three colours.
    if (search.Count() <= 2)
        return OrderedEndpoints(search.Colour(0), search.Count() == 2 ? search.Colour(1) : black,
                                transparent);
    const auto [i, j] = search.BestPair(transparent);
    return OrderedEndpoints(search.Colour(i), search.Colour(j), transparent);
}

uint32_t DxtEncoder::ColorIndices(const Block& block, const ColorEndpoints& endpoints) {
    using namespace DxtLanes;
    std::array<Channels, 4> palette{};
    const int entries = ColourPalette(endpoints, palette);
    // The flat shortcut is skipped in transparent mode, because see-through pixels must still get
    // index 3 one by one.
    if (!endpoints.transparent && OneColour(block)) {
        // Flat areas: one choice, repeated in all sixteen 2-bit fields.
        const Channels c = ToChannels(block[0]);
        int index = 0;
        for (int e = 1; e < entries; ++e)
            if (Distance(c, palette[size_t(e)]) < Distance(c, palette[size_t(index)]))
                index = e;
        // Multiplying by 0x55555555 copies the 2-bit index into all sixteen fields. For example,
        // index 2 gives 0xAAAAAAAA.
        return uint32_t(index) * 0x55555555u;
    }
    uint32_t word = 0;
    // The block is handled as two halves of eight pixels, one pixel per lane. The second half's
    // indices go to bits 16 to 31.
    for (int half = 0; half < 2; ++half) {
        DxtLanes::Rgb pixels;
        Lanes seeThrough;
        for (int k = 0; k < Width; ++k) {
            const QRgb c = block[size_t(half * Width + k)];
            pixels.r[k] = int16_t(qRed(c)), pixels.g[k] = int16_t(qGreen(c)), pixels.b[k] = int16_t(qBlue(c));
            seeThrough[k] = int16_t(qAlpha(c) < 128 ? -1 : 0);
        }
        NearestEntry nearest;
        // Entries are offered in order 0 upwards, and NearestEntry replaces only on a strictly
        // smaller distance, so ties keep the lowest index, as the flat path does.
        for (int e = 0; e < entries; ++e) {
            const Channels& p = palette[size_t(e)];
            nearest.Offer(DistanceTo(pixels, int16_t(p.r), int16_t(p.g), int16_t(p.b)), int16_t(e));
        }
        const Lanes index =
            endpoints.transparent ? (seeThrough ? Lanes{} + 3 : nearest.entry) : nearest.entry;
        word |= uint32_t(PackIndices(index, 2, half * Width));
    }
    return word;
}

DxtEncoder::AlphaEndpoints DxtEncoder::ChooseAlphaEndpoints(const Block& block) {
    const auto [alpha0, alpha1] = DxtAlphaSearch(block).Endpoints();
    return {alpha0, alpha1};
}

uint64_t DxtEncoder::AlphaIndices(const Block& block, const AlphaEndpoints& endpoints) {
    using namespace DxtLanes;
    // With equal endpoints, all eight palette entries hold the same value, so index 0 is as near
    // as any.
    if (endpoints.alpha0 == endpoints.alpha1)
        return 0; // every entry is the same value
    const std::array<int, 8> palette = AlphaPalette(endpoints);
    if (std::all_of(block.begin(), block.end(), [&](QRgb c) { return qAlpha(c) == qAlpha(block[0]); })) {
        // One alpha for the whole block (see-through or solid areas): one
        // choice, repeated in all sixteen 3-bit fields.
        const int a = qAlpha(block[0]);
        int index = 0;
        for (int e = 1; e < 8; ++e)
            if (std::abs(a - palette[size_t(e)]) < std::abs(a - palette[size_t(index)]))
                index = e;
        // 0x249249249249 repeats the bits 001 sixteen times, so the product copies the 3-bit index
        // into every field. For example, index 1 gives that constant itself.
        return uint64_t(index) * 0x249249249249ull;
    }
    uint64_t field = 0;
    for (int half = 0; half < 2; ++half) {
        Lanes alpha;
        for (int k = 0; k < Width; ++k)
            alpha[k] = int16_t(qAlpha(block[size_t(half * Width + k)]));
        NearestEntry nearest;
        for (int e = 0; e < 8; ++e)
            nearest.Offer(Abs(alpha - int16_t(palette[size_t(e)])), int16_t(e));
        field |= PackIndices(nearest.entry, 3, half * Width);
    }
    return field;
}

QByteArray DxtEncoder::EncodeDxt1(const QImage& picture, int W, int H, bool* transparent, int threads) {
    // One flag per block row: each row is written by exactly one worker.
    std::vector<char> rowTransparent(size_t(std::max(0, H / 4)), 0);
    QByteArray data = EncodeBlocks(picture, W, H, 8, threads, [&](Block& block, char* out, int blockRow) {
        const ColorEndpoints e = ChooseColorEndpoints(block, true);
        WriteColourBlock(out, e, ColorIndices(block, e));
        if (e.transparent)
            rowTransparent[size_t(blockRow)] = 1;
    });
    if (transparent)
        *transparent = std::find(rowTransparent.begin(), rowTransparent.end(), 1) != rowTransparent.end();
    return data;
}

QByteArray DxtEncoder::EncodeDxt2(const QImage& picture, int W, int H, int threads) {
    return EncodeBlocks(picture, W, H, 16, threads, [](Block& block, char* out, int) {
        // Eight bytes of alpha nibbles come first, then a colour block forced to four-colour mode,
        // because alpha is stored separately.
        PutLe(out, AlphaNibbles(block), 8);
        const ColorEndpoints e = ChooseColorEndpoints(block, false);
        WriteColourBlock(out + 8, e, ColorIndices(block, e));
    });
}

QByteArray DxtEncoder::EncodeDxt5(const QImage& picture, int W, int H, int threads) {
    return EncodeBlocks(picture, W, H, 16, threads, [](Block& block, char* out, int) {
        const ColorEndpoints e = ChooseColorEndpoints(block, false);
        const AlphaEndpoints a = ChooseAlphaEndpoints(block);
        // Bytes 0 and 1 hold the alpha endpoints and bytes 2 to 7 hold the 48 index bits.
        // Truncation has left alpha unchanged.
        out[0] = char(a.alpha0);
        out[1] = char(a.alpha1);
        PutLe(out + 2, AlphaIndices(block, a), 6);
        WriteColourBlock(out + 8, e, ColorIndices(block, e));
    });
}
