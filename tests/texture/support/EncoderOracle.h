/*
 * Encodes pictures into DXT1, DXT2 and DXT5 block data, and into an 8-bit palette plus indices,
 * using exhaustive searches and simple loops. EncodeDxt walks 4x4 blocks row by row, and ReadBlock
 * gathers each block's pixels with edge clamping. For DXT2 and DXT5 the alpha block is written
 * first. ChooseColourEndpoints then masks the block to 5:6:5 in place, and AppendColourBlock
 * indexes that masked block. EncodePalette8 gets up to 256 first-seen colours from BuildPalette,
 * writes them as a table, then writes one nearest-entry index per pixel. Every search keeps the
 * first candidate it meets on a tie, and the byte-for-byte comparisons depend on this.
 */
#pragma once
// A plain, deliberately slow rendering of the block compressor and palette
// builder, written rule by rule, in order. The fast encoders
// must match it byte for byte; keep it simple rather than quick.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace EncoderOracle {

// Channels are held as ints, so the sums and differences below never wrap. Less, Same and Dist3
// all ignore alpha.
struct Px {
    int r = 0, g = 0, b = 0, a = 0;
};

// img is premultiplied ARGB32; pixel() then hands out the stored bytes.
inline Px PixelAt(const QImage& img, int x, int y) {
    // Coordinates past the right or bottom edge clamp to the last column or row, so partial blocks
    // repeat the edge pixels: x = 5 in a 5-wide picture reads x = 4.
    x = std::min(x, img.width() - 1);
    y = std::min(y, img.height() - 1);
    const QRgb c = img.pixel(x, y);
    return {qRed(c), qGreen(c), qBlue(c), qAlpha(c)};
}

// City-block distance over r, g and b only, so a transparent pixel's stored colour is weighed like
// any other.
inline int Dist3(const Px& p, const Px& q) {
    return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
}

inline int Dist4(const Px& p, const Px& q) {
    return Dist3(p, q) + std::abs(p.a - q.a);
}

// On colours already masked to 5:6:5, this r, g, b order matches the order of their packed 16-bit
// values, which the endpoint swaps rely on.
inline bool Less(const Px& p, const Px& q) {
    if (p.r != q.r)
        return p.r < q.r;
    if (p.g != q.g)
        return p.g < q.g;
    return p.b < q.b;
}

inline bool Same(const Px& p, const Px& q) {
    return p.r == q.r && p.g == q.g && p.b == q.b;
}

struct ColourResult {
    Px c0, c1;
    bool transparent = false;
    std::vector<Px> palette;
};

// Builds the candidate palette from A to B, used only to measure error. The truncating division
// means that with A.r = 0 and B.r = 248 the opaque thirds are 82 and 165.
inline std::vector<Px> TrialPalette(const Px& A, const Px& B, bool transparent) {
    if (transparent)
        return {A, {(A.r + B.r) / 2, (A.g + B.g) / 2, (A.b + B.b) / 2, 0}, B};
    return {A,
            {(2 * A.r + B.r) / 3, (2 * A.g + B.g) / 3, (2 * A.b + B.b) / 3, 0},
            {(A.r + 2 * B.r) / 3, (A.g + 2 * B.g) / 3, (A.b + 2 * B.b) / 3, 0},
            B};
}

// Works on the block in place: afterwards its pixels hold truncated colours, and AppendColourBlock
// must be given that same block.
inline ColourResult ChooseColourEndpoints(Px block[16], bool allowTransparent) {
    ColourResult res;
    for (int k = 0; k < 16; ++k) {
        block[k].r &= 0xF8;
        block[k].g &= 0xFC;
        block[k].b &= 0xF8;
        // Any alpha below 128 puts a DXT1 block into three-colour mode; alpha 128 counts as
        // opaque.
        if (allowTransparent && block[k].a < 128)
            res.transparent = true;
    }
    std::vector<Px> colours;
    std::vector<int> counts;
    // Collects distinct colours by r, g, b only, with a pixel count for each. Sixteen pixels
    // always give at least one colour.
    for (int k = 0; k < 16; ++k) {
        size_t i = 0;
        while (i < colours.size() && !Same(colours[i], block[k]))
            ++i;
        if (i == colours.size()) {
            colours.push_back(block[k]);
            counts.push_back(0);
        }
        counts[i]++;
    }
    // selection sort by r, g, b keeping counts alongside
    for (size_t i = 0; i < colours.size(); ++i)
        for (size_t j = i + 1; j < colours.size(); ++j)
            if (Less(colours[j], colours[i])) {
                std::swap(colours[i], colours[j]);
                std::swap(counts[i], counts[j]);
            }
    // One or two colours need no search; a lone colour is paired with black.
    const int n = int(colours.size());
    Px A, B;
    if (n <= 2) {
        A = colours[0];
        B = n == 2 ? colours[1] : Px{0, 0, 0, 0};
    } else {
        int bestError = -1;
        // Pairs are tried with i rising and j falling from the far end. Only a strictly smaller
        // error replaces the best, so among ties the first pair in this order wins, and an error
        // of 0 ends the search.
        for (int i = 0; i < n && bestError != 0; ++i) {
            for (int j = n - 1; j > i && bestError != 0; --j) {
                const std::vector<Px> trial = TrialPalette(colours[i], colours[j], res.transparent);
                int error = 0;
                for (int k = 0; k < n; ++k) {
                    int smallest = INT_MAX;
                    for (const Px& t : trial)
                        smallest = std::min(smallest, Dist3(colours[k], t));
                    // Weighting by pixel count makes the error the sum over all sixteen pixels,
                    // transparent ones included.
                    error += counts[k] * smallest;
                }
                if (bestError < 0 || error < bestError) {
                    bestError = error;
                    A = colours[i];
                    B = colours[j];
                }
            }
        }
    }
    // Three-colour mode needs c0 <= c1 in packed order, so the smaller colour goes first. Index 2
    // is the midpoint, and index 3 is left for transparent pixels.
    if (res.transparent) {
        if (Less(B, A))
            std::swap(A, B);
        res.palette = {A, B, {(A.r + B.r) / 2, (A.g + B.g) / 2, (A.b + B.b) / 2, 0}};
    } else {
        // Four-colour mode needs c0 > c1. Endpoints are equal only for a block of plain black,
        // since B defaults to black. In that case A becomes white, so c0 = 0xFFFF and every pixel
        // takes index 1.
        if (Less(A, B))
            std::swap(A, B);
        else if (Same(A, B))
            A = {255, 255, 255, 0};
        res.palette = {A,
                       B,
                       {(2 * A.r + B.r) / 3, (2 * A.g + B.g) / 3, (2 * A.b + B.b) / 3, 0},
                       {(A.r + 2 * B.r) / 3, (A.g + 2 * B.g) / 3, (A.b + 2 * B.b) / 3, 0}};
    }
    res.c0 = A;
    res.c1 = B;
    return res;
}

inline int Pack(const Px& c) {
    // For (200, 100, 40): 0xC800 | 0x320 | 0x5 = 0xCB25.
    return (c.r & 0xF8) << 8 | (c.g & 0xFC) << 3 | c.b >> 3;
}

inline void AppendColourBlock(QByteArray& out, Px block[16], const ColourResult& res) {
    uint32_t indices = 0;
    for (int k = 0; k < 16; ++k) {
        uint32_t index = 0;
        // With a three-entry palette, index 3 is reached only by this alpha test.
        if (res.transparent && block[k].a < 128) {
            index = 3;
        } else {
            int best = INT_MAX;
            // Strict < keeps the lowest index on ties. Pixel k's two bits go at bit 2k.
            for (size_t i = 0; i < res.palette.size(); ++i)
                if (Dist3(block[k], res.palette[i]) < best) {
                    best = Dist3(block[k], res.palette[i]);
                    index = uint32_t(i);
                }
        }
        indices |= index << (2 * k);
    }
    const int c0 = Pack(res.c0), c1 = Pack(res.c1);
    // Writes eight little-endian bytes: c0, c1, then the 32-bit index word.
    out.append(char(c0 & 0xFF)).append(char(c0 >> 8)).append(char(c1 & 0xFF)).append(char(c1 >> 8));
    for (int i = 0; i < 4; ++i)
        out.append(char((indices >> (8 * i)) & 0xFF));
}

// Gives k values from a to b inclusive, truncated; k must be at least 2. For example, Ramp(10, 30,
// 6) gives 10, 14, 18, 22, 26, 30.
inline std::vector<int> Ramp(int a, int b, int k) {
    std::vector<int> v;
    for (int i = 0; i < k; ++i)
        v.push_back(((k - 1 - i) * a + i * b) / (k - 1));
    return v;
}

// Trial errors of the five alpha schemes (all five, for inspection) and the choice.
struct AlphaResult {
    int alpha0 = 255, alpha1 = 255;
    std::vector<int> errors;
};

inline AlphaResult ChooseAlphaEndpoints(const Px block[16]) {
    std::vector<int> v;
    // Lists distinct alphas in ascending order. 255 is left out, so opaque pixels never add to a
    // scheme's error.
    for (int a = 0; a < 255; ++a)
        for (int k = 0; k < 16; ++k)
            if (block[k].a == a) {
                v.push_back(a);
                break;
            }
    const int n = int(v.size());
    AlphaResult res;
    // Up to two values fit exactly and are padded with 255: {77} gives 77, 255, and an all-opaque
    // block gives 255, 255.
    if (n <= 2) {
        res.alpha0 = n > 0 ? v[0] : 255;
        res.alpha1 = n > 1 ? v[1] : 255;
        return res;
    }
    // v is sorted and distinct, so v[1] is nonzero: d is the smallest nonzero value and g the
    // largest below 255.
    const int d = v[0] > 0 ? v[0] : v[1];
    const int g = v[n - 1];
    // Each of the five ascending eight-entry palettes has the same values that its endpoints in
    // results give AppendAlphaBlock. {d, g}, {d, 255} and {0, g} select the six-value mode with 0
    // and 255; {255, 0} and {g, v[0]} select the eight-value mode.
    std::vector<std::vector<int>> palettes(5);
    palettes[0] = {0};
    for (int x : Ramp(d, g, 6))
        palettes[0].push_back(x);
    palettes[0].push_back(255);
    palettes[1] = {0};
    for (int x : Ramp(d, 255, 6))
        palettes[1].push_back(x);
    palettes[1].push_back(255);
    palettes[2] = Ramp(0, g, 6);
    palettes[2].push_back(255);
    palettes[2].push_back(255);
    palettes[3] = Ramp(0, 255, 8);
    palettes[4] = Ramp(v[0], g, 8);
    const int results[5][2] = {{d, g}, {d, 255}, {0, g}, {255, 0}, {g, v[0]}};
    int best = -1, bestError = 0;
    for (int s = 0; s < 5; ++s) {
        int p = 0, error = 0;
        // Because v is ascending, p only moves forward: it lands on the nearest entry, keeping the
        // lower one on a tie. Each distinct value counts once, whatever its pixel count.
        for (int x : v) {
            while (p < 7 && x > (palettes[s][p] + palettes[s][p + 1]) / 2)
                ++p;
            error += std::abs(x - palettes[s][p]);
        }
        res.errors.push_back(error);
        // A later scheme replaces the current best only with a strictly smaller error. For alphas
        // 10, 20, 30 the errors are 2, 30, 4, 32, 1, so scheme 4 wins with endpoints 30 and 10.
        if (best < 0 || (bestError > 0 && error < bestError)) {
            best = s;
            bestError = error;
        }
    }
    res.alpha0 = results[best][0];
    res.alpha1 = results[best][1];
    return res;
}

inline void AppendAlphaBlock(QByteArray& out, const Px block[16], const AlphaResult& res) {
    const int a0 = res.alpha0, a1 = res.alpha1;
    std::vector<int> pal;
    // Equal endpoints fall into the eight-value mode, where every entry equals a0, so every index
    // is 0.
    if (a0 < a1)
        pal = {a0, a1, (4 * a0 + a1) / 5, (3 * a0 + 2 * a1) / 5, (2 * a0 + 3 * a1) / 5, (a0 + 4 * a1) / 5,
               0,  255};
    else
        pal = {a0,
               a1,
               (6 * a0 + a1) / 7,
               (5 * a0 + 2 * a1) / 7,
               (4 * a0 + 3 * a1) / 7,
               (3 * a0 + 4 * a1) / 7,
               (2 * a0 + 5 * a1) / 7,
               (a0 + 6 * a1) / 7};
    uint64_t bits = 0;
    for (int k = 0; k < 16; ++k) {
        int index = 0;
        // Strict < keeps the lowest index on ties: alpha 0 against 0, 255, 204, 153, 102, 51, 0,
        // 255 takes index 0, not 6. Three bits per pixel, with pixel 0 lowest.
        for (int i = 1; i < 8; ++i)
            if (std::abs(block[k].a - pal[i]) < std::abs(block[k].a - pal[index]))
                index = i;
        bits |= uint64_t(index) << (3 * k);
    }
    // Writes a0 and a1, then the 48 index bits little-endian, eight bytes per block in all.
    out.append(char(a0)).append(char(a1));
    for (int i = 0; i < 6; ++i)
        out.append(char((bits >> (8 * i)) & 0xFF));
}

inline void ReadBlock(const QImage& img, int bx, int by, Px block[16]) {
    for (int k = 0; k < 16; ++k)
        block[k] = PixelAt(img, bx * 4 + k % 4, by * 4 + k / 4);
}

// kind: 1 = DXT1, 2 = DXT2, 5 = DXT5
inline QByteArray EncodeDxt(const QImage& picture, int W, int H, int kind, bool* transparent = nullptr) {
    const QImage img = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QByteArray out;
    bool anyTransparent = false;
    // Encodes whole blocks only, so W and H are taken as multiples of 4. Callers round up and let
    // PixelAt clamp.
    for (int by = 0; by < H / 4; ++by)
        for (int bx = 0; bx < W / 4; ++bx) {
            Px block[16];
            ReadBlock(img, bx, by, block);
            if (kind == 2) {
                // Each pixel's alpha is stored as a >> 4, with the even pixel in the low nibble:
                // alphas 255 then 15 give 0x0F.
                for (int k = 0; k < 16; k += 2)
                    out.append(char((block[k].a >> 4) | ((block[k + 1].a >> 4) << 4)));
            } else if (kind == 5) {
                AppendAlphaBlock(out, block, ChooseAlphaEndpoints(block));
            }
            // Only DXT1 may use three-colour mode; DXT2 and DXT5 colour blocks are always
            // four-colour. The flag reports whether any block used three-colour mode.
            const ColourResult res = ChooseColourEndpoints(block, kind == 1);
            anyTransparent = anyTransparent || res.transparent;
            AppendColourBlock(out, block, res);
        }
    if (transparent)
        *transparent = anyTransparent;
    return out;
}

// tag starts as the Dist4 to the nearest colour listed earlier, and counts down during reduction.
struct Entry {
    Px colour;
    uint32_t tag;
    bool removed;
};

inline QList<QRgb> BuildPalette(const QImage& picture, int w, int h) {
    const QImage img = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::vector<Entry> list;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb c = img.pixel(std::min(x, img.width() - 1), std::min(y, img.height() - 1));
            const Px p{qRed(c), qGreen(c), qBlue(c), qAlpha(c)};
            uint32_t smallest = UINT32_MAX;
            // The first colour meets an empty list and keeps UINT32_MAX. An exact repeat (distance
            // 0) is skipped, so the list holds distinct RGBA values in first-seen order, and no
            // tag starts at 0.
            for (const Entry& e : list)
                smallest = std::min(smallest, uint32_t(Dist4(p, e.colour)));
            if (smallest != 0)
                list.push_back({p, smallest, false});
        }
    int remaining = int(list.size());
    // Each pass walks from the last entry to the first, lowers every live tag by one, removes
    // entries that reach 0, and stops as soon as 256 remain. Colours close to an earlier colour go
    // first; on equal tags, later entries go before earlier ones.
    while (remaining > 256) {
        for (int i = int(list.size()) - 1; i >= 0 && remaining > 256; --i) {
            Entry& e = list[size_t(i)];
            if (e.removed || e.tag == 0)
                continue;
            if (--e.tag == 0) {
                e.removed = true;
                --remaining;
            }
        }
    }
    QList<QRgb> palette;
    // Survivors keep first-seen order, and opaque black pads the table to exactly 256 entries.
    for (const Entry& e : list)
        if (!e.removed)
            palette.append(qRgba(e.colour.r, e.colour.g, e.colour.b, e.colour.a));
    while (palette.size() < 256)
        palette.append(qRgba(0, 0, 0, 255));
    return palette;
}

inline QByteArray EncodePalette8(const QImage& picture, int w, int h, int entrySize) {
    const QImage img = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QList<QRgb> palette = BuildPalette(img, w, h);
    QByteArray out;
    // Writes the table as 768 or 1024 bytes, then one index byte per pixel in row-major order.
    for (QRgb c : palette) {
        out.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
        if (entrySize == 4)
            out.append(char(qAlpha(c)));
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb c = img.pixel(std::min(x, img.width() - 1), std::min(y, img.height() - 1));
            const Px p{qRed(c), qGreen(c), qBlue(c), qAlpha(c)};
            int best = INT_MAX, index = 0;
            // Matching ignores alpha when entries have three bytes. Strict < keeps the lowest
            // index, and an exact match ends the scan.
            for (int i = 0; i < 256 && best != 0; ++i) {
                const QRgb e = palette[i];
                const Px q{qRed(e), qGreen(e), qBlue(e), qAlpha(e)};
                const int d = entrySize == 4 ? Dist4(p, q) : Dist3(p, q);
                if (d < best) {
                    best = d;
                    index = i;
                }
            }
            out.append(char(index));
        }
    return out;
}

} // namespace EncoderOracle
