// Speed and quality of the texture encoders against the plain reference
// versions, stb_dxt, libsquish and libimagequant, on two generated pictures
// and the repository's own photographs, src/sample/photos (or $VXG_PHOTOS), then DXT1
// and DXT5 against stb_dxt in interleaved rounds on those photographs and
// the extra ones bench/photos unpacks (or $VXG_MORE_PHOTOS), scaled to 800x480.
// Usage: encoders [--runs N] [--rounds N] [--skip-reference] [--rounds-only]
// The path of processors without AVX2 is measured on one that has it with
// VXG_DXT_NO_AVX2=1 in the environment (the colour search's SSE4.1 build),
// or by a build configured with -DCMAKE_CXX_FLAGS="-msse4.1 -DDXT_LANES_NO_AVX2"
// (the whole encoder for SSE4.1 alone).
#include "support/EncoderOracle.h"
#include "texture/DxtEncoder.h"
#include "texture/PaletteEncoder.h"
#include "texture/TextureDecoder.h"
#include "texture/TextureTypes.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cstring>
#include <ctime>
#define STB_DXT_IMPLEMENTATION
#include <libimagequant.h>
#include <squish.h>
#include <stb/stb_dxt.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <thread>
#include <vector>

namespace {

// ---------------------------------------------------------------- pictures

double Smooth(double t) {
    // Smoothstep: 0 maps to 0, 1 to 1 and 0.5 to 0.5, with zero slope at both ends, so
    // neighbouring lattice cells join without creases. For t = 0.25: 0.0625 × 2.5 = 0.15625.
    return t * t * (3 - 2 * t);
}

// Value noise on a lattice of the given cell size, bilinear with smoothstep.
class ValueNoise {
  public:
    // The 64×64 grid is filled from a generator seeded with `seed`, so the same seed gives the
    // same noise on every run.
    ValueNoise(quint32 seed, int cell) : m_cell(cell) {
        QRandomGenerator rng(seed);
        for (double& v : m_grid)
            v = rng.generateDouble();
    }
    // Lattice coordinates are x and y divided by the cell size. The four surrounding grid values
    // are blended bilinearly, with smoothed weights. For cell 160 and x = 240: fx = 1.5, ix = 1,
    // and tx = Smooth(0.5) = 0.5, so the result lies halfway between columns 1 and 2.
    double At(double x, double y) const {
        const double fx = x / m_cell, fy = y / m_cell;
        const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
        const double tx = Smooth(fx - ix), ty = Smooth(fy - iy);
        const double a = Cell(ix, iy), b = Cell(ix + 1, iy), c = Cell(ix, iy + 1), d = Cell(ix + 1, iy + 1);
        return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty;
    }

  private:
    // `& 63` wraps any index, negative ones included, into 0..63, so the pattern repeats every 64
    // cells. The value for (x, y) is stored at x*64 + y.
    double Cell(int x, int y) const { return m_grid[size_t((x & 63) * 64 + (y & 63))]; }
    int m_cell;
    std::array<double, 64 * 64> m_grid{};
};

// Octave weights run 1, 0.5, 0.25 and so on. Dividing by their sum keeps the result inside the
// 0..1 range of the grid values; with five octaves the sum is 1.9375.
double Fractal(const std::vector<ValueNoise>& octaves, double x, double y) {
    double sum = 0, weight = 0, w = 1;
    for (const ValueNoise& n : octaves) {
        sum += w * n.At(x, y);
        weight += w;
        w *= 0.5;
    }
    return sum / weight;
}

// Opaque, smooth, many colours: fractal noise per channel over a lighting
// gradient, with a little sensor grain.
QImage PhotoLike(int w, int h) {
    // Each of the three channels gets five octaves with cell sizes 160, 80, 40, 20 and 10. The
    // seeds 100*c + o differ for every channel and octave, so the channels vary independently.
    std::vector<std::vector<ValueNoise>> channels(3);
    for (int c = 0; c < 3; ++c)
        for (int o = 0; o < 5; ++o)
            channels[size_t(c)].emplace_back(quint32(100 * c + o), 160 >> o);
    // The grain has a fixed seed, so the picture is the same every run.
    QRandomGenerator grain(7);
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Lighting rises along the diagonal, from 0.55 at the top-left corner to almost 1.0 at
            // the bottom-right.
            const double light = 0.55 + 0.45 * double(x + y) / (w + h);
            int rgb[3];
            for (int c = 0; c < 3; ++c) {
                // bounded(5) yields 0..4; subtracting 2 gives grain of -2..+2 before the clamp to
                // 0..255.
                const double v = 255 * light * Fractal(channels[size_t(c)], x, y) + int(grain.bounded(5)) - 2;
                rgb[c] = std::clamp(int(v), 0, 255);
            }
            // qRgb sets alpha to 255, so the premultiplied pixels equal their straight values.
            line[x] = qRgb(rgb[0], rgb[1], rgb[2]);
        }
    }
    return img;
}

// Gradients, shapes with soft edges and see-through regions.
QImage WithAlpha(int w, int h) {
    // The image starts fully transparent, so everything below the sky band that no shape covers
    // keeps alpha 0.
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The diagonal gradient's alpha falls from 255 through 180 to 0, giving partial and full
    // transparency within the top three quarters.
    QLinearGradient sky(0, 0, w, h);
    sky.setColorAt(0, QColor(20, 40, 120, 255));
    sky.setColorAt(0.6, QColor(200, 120, 40, 180));
    sky.setColorAt(1, QColor(250, 250, 210, 0));
    p.fillRect(QRect(0, 0, w, h * 3 / 4), sky);
    // A fixed seed keeps the shapes and lines identical between runs.
    QRandomGenerator rng(3);
    // There are 40 glows, each a radial gradient fading to alpha 0 at its rim. Every third one (i
    // = 0, 3, 6…) is a rounded rectangle 2r wide and r tall; the others are circles.
    for (int i = 0; i < 40; ++i) {
        const QPointF centre(rng.bounded(w), rng.bounded(h));
        const double radius = 10 + rng.bounded(90);
        QRadialGradient glow(centre, radius);
        const QColor colour(int(rng.bounded(256)), int(rng.bounded(256)), int(rng.bounded(256)));
        glow.setColorAt(0, colour);
        glow.setColorAt(0.7, QColor(colour.red(), colour.green(), colour.blue(), 160));
        glow.setColorAt(1, QColor(colour.red(), colour.green(), colour.blue(), 0));
        p.setBrush(glow);
        p.setPen(Qt::NoPen);
        if (i % 3 == 0)
            p.drawRoundedRect(QRectF(centre.x() - radius, centre.y() - radius / 2, 2 * radius, radius), 12,
                              12);
        else
            p.drawEllipse(centre, radius, radius);
    }
    // Twelve 3-pixel white lines at alpha 200 add hard edges on top of the soft shapes.
    p.setPen(QPen(QColor(255, 255, 255, 200), 3));
    for (int i = 0; i < 12; ++i)
        p.drawLine(QPointF(rng.bounded(w), rng.bounded(h)), QPointF(rng.bounded(w), rng.bounded(h)));
    return img;
}

// RGBA bytes of the stored (premultiplied) channels, as the other libraries take them.
std::vector<uint8_t> RgbaBytes(const QImage& img) {
    // The bytes are written row by row as R, G, B, A with no row padding; the scanline stride is
    // handled by constScanLine. Channels are taken exactly as stored, so premultiplied input stays
    // premultiplied.
    std::vector<uint8_t> out;
    out.reserve(size_t(img.width()) * img.height() * 4);
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            for (int v : {qRed(line[x]), qGreen(line[x]), qBlue(line[x]), qAlpha(line[x])})
                out.push_back(uint8_t(v));
    }
    return out;
}

// ---------------------------------------------------------------- decoding

// kind 1 = DXT1, 3 = DXT3 layout ("DXT2"), 5 = DXT5; straight channels as
// RGBA bytes, decoded as the editor and every other reader shows them.
std::vector<uint8_t> DecodeDxt(const QByteArray& data, int w, int h, int kind) {
    // The blocks are wrapped in a TxurHeader so that they go through the same decoder as stored
    // textures. Kind 1 decodes as TextureDxt1A and kind 3 as TextureDxt2; width and height must
    // fit in 16 bits.
    TxurHeader header;
    header.type = kind == 1 ? TextureDxt1A : kind == 3 ? TextureDxt2 : TextureDxt5;
    header.width = uint16_t(w);
    header.height = uint16_t(h);
    header.dataSize = uint32_t(data.size());
    return RgbaBytes(TextureDecoder::DecodeStraight(header.ToBytes() + data));
}

// The data holds 256 palette entries of entrySize bytes, followed by one index byte per pixel.
// Each pixel copies its entry; with 3-byte entries alpha is 255.
std::vector<uint8_t> DecodePalette(const QByteArray& data, int w, int h, int entrySize) {
    std::vector<uint8_t> out(size_t(w) * h * 4);
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
    for (size_t i = 0; i < size_t(w) * h; ++i) {
        const uint8_t* e = bytes + size_t(bytes[256 * entrySize + i]) * entrySize;
        out[i * 4] = e[0];
        out[i * 4 + 1] = e[1];
        out[i * 4 + 2] = e[2];
        out[i * 4 + 3] = entrySize == 4 ? e[3] : 255;
    }
    return out;
}

// PSNR in decibels, kept separately for the colour channels and for alpha.
struct Quality {
    double rgb;
    double alpha;
};

// An exact match would give log10 of infinity, so 99 stands in for it. A mean squared error of 1
// per sample gives 10·log10(65025) ≈ 48.13.
double Psnr(double squaredError, double samples) {
    if (squaredError == 0)
        return 99.0;
    return 10 * std::log10(255.0 * 255.0 * samples / squaredError);
}

// Both vectors are expected to be RGBA of the same length. Every fourth byte counts as alpha, so
// colour PSNR is over three quarters of the samples and alpha PSNR over one quarter.
Quality Compare(const std::vector<uint8_t>& original, const std::vector<uint8_t>& decoded) {
    double rgb = 0, alpha = 0;
    for (size_t i = 0; i < original.size(); ++i) {
        const double d = double(original[i]) - double(decoded[i]);
        (i % 4 == 3 ? alpha : rgb) += d * d;
    }
    return {Psnr(rgb, double(original.size()) * 3 / 4), Psnr(alpha, double(original.size()) / 4)};
}

// ---------------------------------------------------------------- timing

// Wall-clock and process CPU time (all threads) of one run, in ms. On a
// shared machine the CPU time of a single-threaded run is the steadier
// figure: it leaves out time spent waiting for a core.
struct Timing {
    // Medians over the runs.
    double wall = 0;
    double cpu = 0;
    // Ranges over the runs: noise on a shared machine shows here.
    double wallLow = 0, wallHigh = 0;
    double cpuLow = 0, cpuHigh = 0;
};

// This is CPU time of the whole process, summed over all threads, so a multi-threaded encode can
// show more CPU than wall time.
double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// `runs` must be at least 1; the option parsing guarantees this. Index size/2 is the middle of an
// odd count (index 2 of 5) and the upper middle of an even one. Wall and CPU times are sorted
// separately, so their medians may come from different runs.
Timing Median(int runs, const std::function<void()>& work) {
    std::vector<double> wall, cpu;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        const double cpuStart = CpuMs();
        timer.start();
        work();
        wall.push_back(double(timer.nsecsElapsed()) / 1e6);
        cpu.push_back(CpuMs() - cpuStart);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return {wall[wall.size() / 2], cpu[cpu.size() / 2], wall.front(), wall.back(), cpu.front(), cpu.back()};
}

// The alpha column shows "-" for pictures whose alpha is not compared.
void Row(const char* name, const Timing& t, const Quality& q, bool withAlpha, const char* note = "") {
    char alpha[16] = "-";
    if (withAlpha)
        std::snprintf(alpha, sizeof alpha, "%.2f", q.alpha);
    char wall[48], cpu[48];
    std::snprintf(wall, sizeof wall, "%.2f [%.2f-%.2f]", t.wall, t.wallLow, t.wallHigh);
    std::snprintf(cpu, sizeof cpu, "%.2f [%.2f-%.2f]", t.cpu, t.cpuLow, t.cpuHigh);
    std::printf("  %-26s %22s %22s %9.2f %9s  %s\n", name, wall, cpu, q.rgb, alpha, note);
}

void Header(const char* title) {
    std::printf("\n%s\n  %-26s %22s %22s %9s %9s\n", title, "encoder", "wall ms [range]", "cpu ms [range]",
                "PSNR rgb", "PSNR a");
}

// ---------------------------------------------------------------- competitors

QByteArray StbDxt(const std::vector<uint8_t>& rgba, int w, int h, int kind) {
    // Blocks are 8 bytes for DXT1 and 16 otherwise. Only whole 4×4 blocks are encoded, since w/4
    // and h/4 truncate. Each block's 16 pixels are gathered into a contiguous 64-byte RGBA array
    // for stb.
    const int blockBytes = kind == 1 ? 8 : 16;
    QByteArray out(qsizetype(w / 4) * (h / 4) * blockBytes, '\0');
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    unsigned char block[64];
    for (int by = 0; by < h / 4; ++by)
        for (int bx = 0; bx < w / 4; ++bx) {
            for (int k = 0; k < 16; ++k)
                std::memcpy(block + 4 * k, &rgba[(size_t(by * 4 + k / 4) * w + bx * 4 + k % 4) * 4], 4);
            unsigned char* b = dst + (size_t(by) * (w / 4) + bx) * blockBytes;
            // Each alpha byte holds two pixels: the first pixel's top nibble goes low, the
            // second's goes high. Alphas 0xAB and 0xCD give 0x0A | 0xC0 = 0xCA. The colour half
            // follows at byte 8, encoded without stb's alpha block.
            if (kind == 3) {
                // stb has no DXT3: explicit alpha nibbles plus its colour block
                for (int k = 0; k < 16; k += 2)
                    b[k / 2] = uint8_t((block[4 * k + 3] >> 4) | (block[4 * k + 7] & 0xF0));
                stb_compress_dxt_block(b + 8, block, 0, STB_DXT_NORMAL);
            } else {
                // A true alpha flag makes stb write its interpolated alpha block ahead of the
                // colour block, as DXT5 expects.
                stb_compress_dxt_block(b, block, kind == 5, STB_DXT_NORMAL);
            }
        }
    return out;
}

// The fit mode is ORed into the format flags. The output size comes from squish's own storage
// calculation for the format.
QByteArray Squish(const std::vector<uint8_t>& rgba, int w, int h, int kind, int fit) {
    const int format = kind == 1 ? squish::kDxt1 : kind == 3 ? squish::kDxt3 : squish::kDxt5;
    QByteArray out(qsizetype(squish::GetStorageRequirements(w, h, format)), '\0');
    squish::CompressImage(rgba.data(), w, h, out.data(), format | fit);
    return out;
}

// libimagequant's remapped picture decoded to RGBA bytes.
std::vector<uint8_t> ImageQuant(const std::vector<uint8_t>& rgba, int w, int h) {
    // Default quantisation settings are used. If quantising fails, the output stays all zero
    // bytes, which shows up as a low PSNR rather than as an error.
    liq_attr* attr = liq_attr_create();
    liq_image* image = liq_image_create_rgba(attr, rgba.data(), w, h, 0);
    liq_result* result = nullptr;
    std::vector<uint8_t> out(size_t(w) * h * 4);
    if (liq_image_quantize(image, attr, &result) == LIQ_OK) {
        std::vector<uint8_t> indices(size_t(w) * h);
        liq_write_remapped_image(result, image, indices.data(), indices.size());
        const liq_palette* pal = liq_get_palette(result);
        for (size_t i = 0; i < indices.size(); ++i) {
            const liq_color& c = pal->entries[indices[i]];
            out[i * 4] = c.r, out[i * 4 + 1] = c.g, out[i * 4 + 2] = c.b, out[i * 4 + 3] = c.a;
        }
        liq_result_destroy(result);
    }
    liq_image_destroy(image);
    liq_attr_destroy(attr);
    return out;
}

// ---------------------------------------------------------------- runs

struct Options {
    // Defaults: `runs` timed runs per encoder in the tables, and `rounds` interleaved rounds in
    // BenchRounds.
    int runs = 5;
    int rounds = 11;
    bool reference = true;
    bool roundsOnly = false;
};

// Threads 0 means all cores and 1 means one thread, as the row labels show. After the loop, `data`
// holds the one-thread output, which the reference is then compared against.
void BenchDxt(const QImage& picture, int kind, const Options& opt) {
    const int w = picture.width(), h = picture.height();
    const bool alpha = kind != 1;
    const std::vector<uint8_t> rgba = RgbaBytes(picture);
    const auto ours = [&](int threads) {
        bool transparent = false;
        // The transparency flag that EncodeDxt1 reports is not used here.
        return kind == 1   ? DxtEncoder::EncodeDxt1(picture, w, h, &transparent, threads)
               : kind == 3 ? DxtEncoder::EncodeDxt2(picture, w, h, threads)
                           : DxtEncoder::EncodeDxt5(picture, w, h, threads);
    };
    const char* name = kind == 1 ? "DXT1" : kind == 3 ? "DXT2 (DXT3 layout)" : "DXT5";
    std::printf(" %s\n", name);
    QByteArray data;
    Timing oursMs[2];
    for (int threads : {0, 1}) {
        const Timing ms = Median(opt.runs, [&] { data = ours(threads); });
        oursMs[threads] = ms;
        Row(threads == 0 ? "ours, all cores" : "ours, 1 thread", ms,
            Compare(rgba, DecodeDxt(data, w, h, kind)), alpha);
    }
    if (opt.reference) {
        QByteArray ref;
        // The reference encoder runs once. For the DXT3 layout it takes kind 2.
        const Timing ms =
            Median(1, [&] { ref = EncoderOracle::EncodeDxt(picture, w, h, kind == 3 ? 2 : kind); });
        Row("plain reference", ms, Compare(rgba, DecodeDxt(ref, w, h, kind)), alpha,
            ref == data ? "identical to ours" : "DIFFERS FROM OURS");
    }
    QByteArray other;
    Timing ms = Median(opt.runs, [&] { other = StbDxt(rgba, w, h, kind); });
    Row("stb_dxt (normal)", ms, Compare(rgba, DecodeDxt(other, w, h, kind)), alpha);
    // At this point `ms` still holds stb_dxt's timing. The first ratio compares one-thread CPU
    // times, the second compares our all-cores wall time with stb's one-thread wall time.
    std::printf(
        "  ratio to stb_dxt (cpu): 1 thread %.2f (target <= 1.3), all cores wall %.2f (target <= 1.0)\n",
        oursMs[1].cpu / ms.cpu, oursMs[0].wall / ms.wall);
    ms = Median(opt.runs, [&] { other = Squish(rgba, w, h, kind, squish::kColourRangeFit); });
    Row("squish range fit", ms, Compare(rgba, DecodeDxt(other, w, h, kind)), alpha);
    // Cluster fit is limited to at most 3 runs.
    ms = Median(std::min(opt.runs, 3), [&] { other = Squish(rgba, w, h, kind, squish::kColourClusterFit); });
    Row("squish cluster fit", ms, Compare(rgba, DecodeDxt(other, w, h, kind)), alpha);
}

// Entry size 4 means each palette entry is RGBA, so alpha is compared.
void BenchPalette(const QImage& picture, const Options& opt) {
    const int w = picture.width(), h = picture.height();
    const std::vector<uint8_t> rgba = RgbaBytes(picture);
    std::printf(" palette, 256 colours (\"BMP8.4\")\n");
    QByteArray data;
    for (int threads : {0, 1}) {
        const Timing ms =
            Median(opt.runs, [&] { data = PaletteEncoder::EncodePalette8(picture, w, h, 4, threads); });
        Row(threads == 0 ? "ours, all cores" : "ours, 1 thread", ms,
            Compare(rgba, DecodePalette(data, w, h, 4)), true);
    }
    if (opt.reference) {
        QByteArray ref;
        const Timing ms = Median(1, [&] { ref = EncoderOracle::EncodePalette8(picture, w, h, 4); });
        Row("plain reference", ms, Compare(rgba, DecodePalette(ref, w, h, 4)), true,
            ref == data ? "identical to ours" : "DIFFERS FROM OURS");
    }
    std::vector<uint8_t> quantised;
    const Timing ms = Median(opt.runs, [&] { quantised = ImageQuant(rgba, w, h); });
    Row("libimagequant (default)", ms, Compare(rgba, quantised), true);
}

// ---------------------------------------------------------------- rounds

// Times of one encoding in ms: CPU time of the calling thread (the steady
// figure for one thread on a shared machine) and wall-clock time.
struct Sample {
    // One measurement, not a median.
    double cpu = 0;
    double wall = 0;
};

// Only the calling thread is counted, so an all-cores encode leaves out its workers. For that
// reason only wall time enters the all-cores ratio.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The CPU clock is read before the wall timer starts and after the work ends.
Sample Time(const std::function<void()>& work) {
    QElapsedTimer timer;
    const double cpuStart = ThreadCpuMs();
    timer.start();
    work();
    return {ThreadCpuMs() - cpuStart, double(timer.nsecsElapsed()) / 1e6};
}

struct Spread {
    double median = 0, low = 0, high = 0;
};

// Same median rule as Median: upper middle for an even count.
Spread SpreadOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

// First 16 hex digits of the SHA-256 of the bytes.
QString Checksum(const QByteArray& data) {
    // 16 hex digits are 64 bits of the hash.
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex().left(16));
}

// Our output as the encoder gave it before its speed-ups (checksum above),
// per photograph and kind: faster versions must keep every byte.
QString KnownOutput(const QString& photo, int kind) {
    // Keyed by file name and kind (1 or 5 only). A pair not in the table returns an empty string,
    // which is printed as "(new photograph)".
    static const std::map<std::pair<QString, int>, QString> known{
        {{"astronaut.png", 1}, "42c6fb4658a264a5"},
        {{"astronaut.png", 5}, "65161946708b368a"},
        {{"chelsea.png", 1}, "c1a9c0866a85d7db"},
        {{"chelsea.png", 5}, "d122e06376e80730"},
        {{"coffee.png", 1}, "1d40c9192d309fb4"},
        {{"coffee.png", 5}, "71f7eb07fc7681c2"},
        {{"hubble_deep_field.jpg", 1}, "dbdd4f1e5d165cc4"},
        {{"hubble_deep_field.jpg", 5}, "a872ba223cf5e0fc"},
        {{"retina.jpg", 1}, "f6369ea5ad647449"},
        {{"retina.jpg", 5}, "0dffcce3bb4e05b0"},
        {{"rocket.jpg", 1}, "eaab1418898c6f42"},
        {{"rocket.jpg", 5}, "5bd3b61d9c0479a9"},
    };
    const auto it = known.find({photo, kind});
    return it == known.end() ? QString() : it->second;
}

// A photograph as the benchmark's screen-sized texture: scaled to cover
// 800x480, the middle kept.
QImage ScreenSized(const QImage& photo) {
    // KeepAspectRatioByExpanding makes both sides at least 800×480, and the copy keeps the centre.
    // A 1000×1000 photo becomes 800×800, cut from y = 160.
    const QImage scaled = photo.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                              .scaled(800, 480, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return scaled.copy((scaled.width() - 800) / 2, (scaled.height() - 480) / 2, 800, 480);
}

// DXT1 and DXT5 of each photograph: stb_dxt, ours on one thread and ours on
// every core, their order turning from round to round so that load from
// elsewhere on the machine falls on all three alike. Ratios are taken per
// round (ours / stb_dxt's one-thread time of the same round), then their
// median and range over the rounds.
void BenchRounds(const std::vector<std::pair<QString, QImage>>& photos, int rounds) {
    // hardware_concurrency may return 0, so the figure is kept at 1 or more.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::printf(
        "\nDXT against stb_dxt (-O3 -march=native), %d interleaved rounds, photographs scaled to 800x480;\n"
        "our colour search: %s;\n"
        "1 thread: CPU-time ratio (wall in brackets); %u threads: our wall time / stb_dxt's one-thread wall "
        "time\n"
        "  %-28s %-5s %10s %10s %24s %24s %24s  %s\n",
        rounds,
#if defined(DXT_LANES_NO_AVX2)
        "built without its AVX2 path (DXT_LANES_NO_AVX2)",
#else
        qEnvironmentVariableIsSet("VXG_DXT_NO_AVX2") ? "path without AVX2 (VXG_DXT_NO_AVX2)"
                                                     : "AVX2 path where the processor has it",
#endif
        cores, "photograph", "kind", "stb ms", "ours ms", "1 thread cpu [range]", "1 thread wall [range]",
        "all cores wall [range]", "ours: sha256, against before");
    // Each photograph is encoded as DXT1 and DXT5 only.
    for (const auto& [name, picture] : photos) {
        const std::vector<uint8_t> rgba = RgbaBytes(picture);
        const int w = picture.width(), h = picture.height();
        for (int kind : {1, 5}) {
            const auto ours = [&](int threads) {
                bool transparent = false;
                return kind == 1 ? DxtEncoder::EncodeDxt1(picture, w, h, &transparent, threads)
                                 : DxtEncoder::EncodeDxt5(picture, w, h, threads);
            };
            QByteArray one, all, stb;
            std::vector<double> stbCpu, oursCpu, cpuRatio, wallRatio, allRatio;
            for (int r = 0; r < rounds; ++r) {
                Sample s[3];
                for (int k = 0; k < 3; ++k) {
                    // The order rotates with the round: round 0 runs stb, one thread, all cores;
                    // round 1 runs one thread, all cores, stb; round 2 runs all cores, stb, one
                    // thread; then it repeats.
                    const int which = (r + k) % 3;
                    if (which == 0)
                        s[0] = Time([&] { stb = StbDxt(rgba, w, h, kind); });
                    else if (which == 1)
                        s[1] = Time([&] { one = ours(1); });
                    else
                        s[2] = Time([&] { all = ours(0); });
                }
                stbCpu.push_back(s[0].cpu);
                oursCpu.push_back(s[1].cpu);
                // Ratios are formed within a round, so load that slows the whole round cancels out
                // before the median is taken.
                cpuRatio.push_back(s[1].cpu / s[0].cpu);
                wallRatio.push_back(s[1].wall / s[0].wall);
                allRatio.push_back(s[2].wall / s[0].wall);
            }
            char cells[3][48];
            const Spread spreads[3] = {SpreadOf(cpuRatio), SpreadOf(wallRatio), SpreadOf(allRatio)};
            for (int k = 0; k < 3; ++k)
                std::snprintf(cells[k], sizeof cells[k], "%.2f [%.2f-%.2f]", spreads[k].median,
                              spreads[k].low, spreads[k].high);
            // The checksum is taken from the one-thread output. The all-cores output must match it
            // byte for byte, or "THREADS DIFFER" is printed.
            const QString sum = Checksum(one), known = KnownOutput(name, kind);
            std::printf("  %-28s %-5s %10.2f %10.2f %24s %24s %24s  %s %s%s\n", qPrintable(name),
                        kind == 1 ? "DXT1" : "DXT5", SpreadOf(stbCpu).median, SpreadOf(oursCpu).median,
                        cells[0], cells[1], cells[2], qPrintable(sum),
                        known.isEmpty() ? "(new photograph)"
                        : known == sum  ? "as before"
                                        : "CHANGED",
                        one == all ? "" : ", THREADS DIFFER");
        }
    }
}

// Mean number of distinct 5:6:5 colours per 4x4 block: what the exhaustive
// endpoint search grows with (a photograph has about 9).
double ColoursPerBlock(const QImage& img) {
    // Partial blocks at the right and bottom edges are skipped. Counting at most 16 colours per
    // block, the mean lies between 1 and 16.
    long total = 0, blocks = 0;
    for (int by = 0; by + 4 <= img.height(); by += 4)
        for (int bx = 0; bx + 4 <= img.width(); bx += 4) {
            std::vector<int> c;
            for (int k = 0; k < 16; ++k) {
                const QRgb p = img.pixel(bx + k % 4, by + k / 4);
                // Colours are packed to a 16-bit 5:6:5 key. White (255, 255, 255) gives 31<<11 |
                // 63<<5 | 31 = 65535, so colours differing only below that precision count once.
                c.push_back((qRed(p) >> 3) << 11 | (qGreen(p) >> 2) << 5 | qBlue(p) >> 3);
            }
            std::sort(c.begin(), c.end());
            // After sorting, std::unique moves the distinct keys to the front; the distance from
            // the start is their count.
            total += std::unique(c.begin(), c.end()) - c.begin();
            ++blocks;
        }
    return blocks ? double(total) / double(blocks) : 0;
}

// Full 32-bit QRgb values are compared, alpha included.
int CountColours(const QImage& img) {
    std::vector<QRgb> all;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            all.push_back(img.pixel(x, y));
    std::sort(all.begin(), all.end());
    return int(std::unique(all.begin(), all.end()) - all.begin());
}

// Other work on the machine slows every figure: say how much there was.
QString LoadAverage() {
    // The first line of /proc/loadavg already ends in a newline; the fallback adds one to match.
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown\n");
    return QString::fromLatin1(file.readLine());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Options opt;
    // Unknown arguments are ignored, as are --runs or --rounds with no value after them.
    // Non-numeric values parse as 0 and are raised to 1.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--skip-reference"))
            opt.reference = false;
        else if (!std::strcmp(argv[i], "--rounds-only"))
            opt.roundsOnly = true;
        else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            opt.runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc)
            opt.rounds = std::max(1, std::atoi(argv[++i]));
    }
    struct Picture {
        QString title;
        QImage picture;
    };
    // Two generated pictures: one with alpha and one opaque and photo-like. Both are multiples of
    // 4 in size.
    std::vector<Picture> pictures{{"picture with alpha, 1024x512", WithAlpha(1024, 512)},
                                  {"photo-like picture, 800x480", PhotoLike(800, 480)}};
    // Real photographs (public domain / CC0, see their README), cut to whole blocks.
    const QDir photos(
        qEnvironmentVariable("VXG_PHOTOS", QStringLiteral(VXG_SOURCE_DIR "/src/sample/photos")));
    // Only PNG files go into the tables, in name order. Files that fail to load are skipped.
    for (const QString& name : photos.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
        QImage photo(photos.filePath(name));
        if (photo.isNull())
            continue;
        // Sizes are cut down to multiples of 4 so the block encoders see whole blocks; 1001×753
        // becomes 1000×752.
        photo = photo.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                    .copy(0, 0, photo.width() / 4 * 4, photo.height() / 4 * 4);
        pictures.push_back(
            {QStringLiteral("photograph %1, %2x%3").arg(name).arg(photo.width()).arg(photo.height()), photo});
    }
    // The same photographs scaled to a screen, with the extra ones.
    std::vector<std::pair<QString, QImage>> screenPhotos;
    // Without the environment variable, the folder is the one the build defines as
    // VXG_MORE_PHOTOS.
    const QDir more(qEnvironmentVariable("VXG_MORE_PHOTOS", QStringLiteral(VXG_MORE_PHOTOS)));
    // Here both folders supply PNG and JPG files. A name present in both appears twice.
    for (const QDir& dir : {photos, more})
        for (const QString& name :
             dir.entryList({QStringLiteral("*.png"), QStringLiteral("*.jpg")}, QDir::Files, QDir::Name)) {
            const QImage photo(dir.filePath(name));
            // Unreadable files are skipped; a missing folder simply lists nothing.
            if (!photo.isNull())
                screenPhotos.emplace_back(name, ScreenSized(photo));
        }
    // With --rounds-only, only the interleaved DXT rounds run, skipping the per-picture tables.
    if (opt.roundsOnly) {
        std::printf("load average at start: %s", qPrintable(LoadAverage()));
        BenchRounds(screenPhotos, opt.rounds);
        std::printf("\nload average at end: %s", qPrintable(LoadAverage()));
        return 0;
    }
    std::printf(
        "median of %d runs (reference encoders: one run); all cores = %u threads;\n"
        "stb_dxt, squish and libimagequant run as packaged, on one thread;\n"
        "cpu = process CPU time of all threads; PSNR over the stored (premultiplied) channels, 99 = exact\n",
        opt.runs, std::thread::hardware_concurrency());
    std::printf("load average at start: %s", qPrintable(LoadAverage()));
    // Each picture is run through DXT1, the DXT3 layout and DXT5, then the 256-colour palette,
    // under one header.
    for (const auto& p : pictures) {
        char title[256];
        std::snprintf(title, sizeof title, "%s, %d distinct colours, %.1f colours per block",
                      qPrintable(p.title), CountColours(p.picture), ColoursPerBlock(p.picture));
        Header(title);
        for (int kind : {1, 3, 5})
            BenchDxt(p.picture, kind, opt);
        BenchPalette(p.picture, opt);
    }
    // The rounds follow the tables, reusing the same round count.
    BenchRounds(screenPhotos, opt.rounds);
    std::printf("\nload average at end: %s", qPrintable(LoadAverage()));
    return 0;
}
