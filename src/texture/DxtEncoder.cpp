#include "DxtEncoder.h"

#include "DxtColorSearch.h"
#include "DxtPictureReader.h"
#include "DxtWorkers.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

struct Rgb {
    int r, g, b;
};

Rgb ToRgb(QRgb c) { return {qRed(c), qGreen(c), qBlue(c)}; }

uint16_t Pack565(QRgb c)
{
    return uint16_t((qRed(c) & 0xF8) << 8 | (qGreen(c) & 0xFC) << 3 | qBlue(c) >> 3);
}

int Distance(const Rgb& a, const Rgb& b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

void TruncateColours(DxtEncoder::Block& block)
{
    for (QRgb& c : block)
        c = qRgba(qRed(c) & 0xF8, qGreen(c) & 0xFC, qBlue(c) & 0xF8, qAlpha(c));
}

bool HasTransparentPixel(const DxtEncoder::Block& block)
{
    return std::any_of(block.begin(), block.end(), [](QRgb c) { return qAlpha(c) < 128; });
}

// Colour palette entries 0..3 as the decoder derives them from the endpoints.
int ColourPalette(const DxtEncoder::ColorEndpoints& e, std::array<Rgb, 4>& palette)
{
    const Rgb c0 = ToRgb(e.rgb0), c1 = ToRgb(e.rgb1);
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
std::array<int, 8> AlphaPalette(const DxtEncoder::AlphaEndpoints& e)
{
    const int a0 = e.alpha0, a1 = e.alpha1;
    std::array<int, 8> p{a0, a1, 0, 0, 0, 0, 0, 0};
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

// ramp(a, b, k) written into p from position at.
void Ramp(std::array<int, 8>& p, int at, int a, int b, int k)
{
    for (int i = 0; i < k; ++i)
        p[size_t(at + i)] = ((k - 1 - i) * a + i * b) / (k - 1);
}

// Forward-only walk over the ascending distinct values.
int SchemeError(const std::array<int, 8>& palette, const int* values, int n)
{
    int p = 0, error = 0;
    for (int i = 0; i < n; ++i) {
        const int v = values[i];
        while (p < 7 && v > (palette[size_t(p)] + palette[size_t(p + 1)]) / 2)
            ++p;
        error += std::abs(v - palette[size_t(p)]);
    }
    return error;
}

void PutLe16(char* out, uint16_t v)
{
    out[0] = char(v & 0xFF);
    out[1] = char(v >> 8);
}

void PutLe(char* out, uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[i] = char((v >> (8 * i)) & 0xFF);
}

void WriteColourBlock(char* out, const DxtEncoder::ColorEndpoints& e, uint32_t indices)
{
    PutLe16(out, e.color0);
    PutLe16(out + 2, e.color1);
    PutLe(out + 4, indices, 4);
}

bool ValidSize(int W, int H)
{
    return W >= 0 && H >= 0 && W % 4 == 0 && H % 4 == 0;
}

// Encodes every block with encodeBlock(block, out, blockRow), blockBytes bytes each,
// block rows shared out between the workers.
template <typename BlockEncoder>
QByteArray EncodeBlocks(const QImage& picture, int W, int H, int blockBytes, int threads, BlockEncoder encodeBlock)
{
    if (!ValidSize(W, H))
        return {};
    const DxtPictureReader reader(picture);
    const int blocksWide = W / 4, blocksHigh = H / 4;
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

} // namespace

DxtEncoder::ColorEndpoints DxtEncoder::ChooseColorEndpoints(Block& block, bool allowTransparent)
{
    TruncateColours(block);
    ColorEndpoints e;
    e.transparent = allowTransparent && HasTransparentPixel(block);
    const DxtColorSearch search(block);
    QRgb a, b;
    if (search.Count() <= 2) {
        a = search.Colour(0);
        b = search.Count() == 2 ? search.Colour(1) : qRgb(0, 0, 0);
    } else {
        const auto [i, j] = search.BestPair(e.transparent);
        a = search.Colour(i);
        b = search.Colour(j);
    }
    if (e.transparent) {
        if (Pack565(a) > Pack565(b))
            std::swap(a, b);
    } else if (Pack565(a) < Pack565(b)) {
        std::swap(a, b);
    } else if (Pack565(a) == Pack565(b)) {
        // Equal endpoints would decode in three-colour mode; a white
        // colour0 keeps the block opaque.
        a = qRgb(255, 255, 255);
    }
    e.rgb0 = a;
    e.rgb1 = b;
    e.color0 = Pack565(a);
    e.color1 = Pack565(b);
    return e;
}

uint32_t DxtEncoder::ColorIndices(const Block& block, const ColorEndpoints& endpoints)
{
    std::array<Rgb, 4> palette{};
    const int entries = ColourPalette(endpoints, palette);
    uint32_t word = 0;
    for (int k = 0; k < 16; ++k) {
        const QRgb c = block[size_t(k)];
        uint32_t index = 0;
        if (endpoints.transparent && qAlpha(c) < 128) {
            index = 3;
        } else {
            const Rgb px = ToRgb(c);
            int best = Distance(px, palette[0]);
            for (int i = 1; i < entries && best > 0; ++i) {
                const int d = Distance(px, palette[size_t(i)]);
                if (d < best)
                    best = d, index = uint32_t(i);
            }
        }
        word |= index << (2 * k);
    }
    return word;
}

DxtEncoder::AlphaEndpoints DxtEncoder::ChooseAlphaEndpoints(const Block& block)
{
    std::array<bool, 255> seen{};
    for (QRgb c : block)
        if (qAlpha(c) < 255)
            seen[size_t(qAlpha(c))] = true;
    std::array<int, 16> v{};
    int n = 0;
    for (int a = 0; a < 255; ++a)
        if (seen[size_t(a)])
            v[size_t(n++)] = a;
    if (n <= 2)
        return {uint8_t(n > 0 ? v[0] : 255), uint8_t(n > 1 ? v[1] : 255)};

    const int d = v[0] > 0 ? v[0] : v[1];
    const int g = v[size_t(n - 1)];
    std::array<std::array<int, 8>, 5> schemes{};
    const std::array<AlphaEndpoints, 5> results{{{uint8_t(d), uint8_t(g)},
                                                 {uint8_t(d), 255},
                                                 {0, uint8_t(g)},
                                                 {255, 0},
                                                 {uint8_t(g), uint8_t(v[0])}}};
    schemes[0] = {0, 0, 0, 0, 0, 0, 0, 255};
    Ramp(schemes[0], 1, d, g, 6);
    schemes[1] = {0, 0, 0, 0, 0, 0, 0, 255};
    Ramp(schemes[1], 1, d, 255, 6);
    schemes[2] = {0, 0, 0, 0, 0, 0, 255, 255};
    Ramp(schemes[2], 0, 0, g, 6);
    Ramp(schemes[3], 0, 0, 255, 8);
    Ramp(schemes[4], 0, v[0], g, 8);

    int best = 0, bestError = SchemeError(schemes[0], v.data(), n);
    for (int s = 1; s < 5 && bestError > 0; ++s) {
        const int error = SchemeError(schemes[size_t(s)], v.data(), n);
        if (error < bestError)
            best = s, bestError = error;
    }
    return results[size_t(best)];
}

uint64_t DxtEncoder::AlphaIndices(const Block& block, const AlphaEndpoints& endpoints)
{
    const std::array<int, 8> palette = AlphaPalette(endpoints);
    uint64_t field = 0;
    for (int k = 0; k < 16; ++k) {
        const int a = qAlpha(block[size_t(k)]);
        uint64_t index = 0;
        int best = std::abs(a - palette[0]);
        for (int i = 1; i < 8 && best > 0; ++i) {
            const int d = std::abs(a - palette[size_t(i)]);
            if (d < best)
                best = d, index = uint64_t(i);
        }
        field |= index << (3 * k);
    }
    return field;
}

QByteArray DxtEncoder::EncodeDxt1(const QImage& picture, int W, int H, bool* transparent, int threads)
{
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

QByteArray DxtEncoder::EncodeDxt2(const QImage& picture, int W, int H, int threads)
{
    return EncodeBlocks(picture, W, H, 16, threads, [](Block& block, char* out, int) {
        uint64_t nibbles = 0;
        for (int k = 0; k < 16; ++k)
            nibbles |= uint64_t(qAlpha(block[size_t(k)]) >> 4) << (4 * k);
        PutLe(out, nibbles, 8);
        const ColorEndpoints e = ChooseColorEndpoints(block, false);
        WriteColourBlock(out + 8, e, ColorIndices(block, e));
    });
}

QByteArray DxtEncoder::EncodeDxt5(const QImage& picture, int W, int H, int threads)
{
    return EncodeBlocks(picture, W, H, 16, threads, [](Block& block, char* out, int) {
        const ColorEndpoints e = ChooseColorEndpoints(block, false);
        const AlphaEndpoints a = ChooseAlphaEndpoints(block);
        out[0] = char(a.alpha0);
        out[1] = char(a.alpha1);
        PutLe(out + 2, AlphaIndices(block, a), 6);
        WriteColourBlock(out + 8, e, ColorIndices(block, e));
    });
}
