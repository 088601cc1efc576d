/*
 * Checks the DXT and palette encoders against hand-worked bytes and, byte for byte, against
 * EncoderOracle. The inputs are synthetic pictures, hard single blocks and photographs, encoded at
 * several worker counts. Pictures come from RandomPicture, BlockPicture and DarkNoisy, and
 * CompareWithOracle encodes each once with the oracle, then compares every worker count against
 * that output. pathWithoutAvx2MatchesOracle reruns the oracle comparisons in a child copy of this
 * executable with VXG_DXT_NO_AVX2 set. The remaining tests cover output sizes, argument checks,
 * edge replication, palette reduction and how DxtWorkers::Run splits its items.
 */
#include "TestRegistry.h"
#include "support/EncoderOracle.h"
#include "texture/DxtAlphaSearch.h"
#include "texture/DxtEncoder.h"
#include "texture/DxtWorkers.h"
#include "texture/PaletteEncoder.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <atomic>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_encoders {

namespace {

// Stores the value as given, so callers pass colours whose channels do not exceed alpha.
QImage Filled(int w, int h, QRgb premultiplied) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(premultiplied);
    return img;
}

// Little-endian reads; Le48 joins a 32-bit and a 16-bit read to cover the six DXT5 alpha index
// bytes.
uint16_t Le16(const QByteArray& data, int at) {
    return uint16_t(uint8_t(data[at]) | uint8_t(data[at + 1]) << 8);
}

uint32_t Le32(const QByteArray& data, int at) {
    return uint32_t(Le16(data, at)) | uint32_t(Le16(data, at + 2)) << 16;
}

uint64_t Le48(const QByteArray& data, int at) {
    return uint64_t(Le32(data, at)) | uint64_t(Le16(data, at + 4)) << 32;
}

// Sixteen black pixels whose alphas cycle through the list: {20, 10, 30} gives 20, 10, 30, 20, and
// so on. Black keeps every alpha a valid premultiplied value.
DxtEncoder::Block BlockOfAlphas(const std::vector<int>& alphas) {
    DxtEncoder::Block block{};
    for (size_t k = 0; k < 16; ++k)
        block[k] = qRgba(0, 0, 0, alphas[k % alphas.size()]);
    return block;
}

// SmallSteps: channels from a few evenly spaced 5:6:5 levels, which makes
// many endpoint pairs tie on error.
// Regions: 6x5 patches of one colour and alpha, so some blocks are uniform
// and others straddle two to four patches.
// DenseCube: colours packed into a 20x20x20 cube, so the palette's nearest
// earlier colours lie 1 to 6 apart and the reduction stops among them.
enum class Content { RandomColours, FewColours, Gradient, SmallSteps, Regions, DenseCube };

// Premultiplied picture: straight colour scaled by alpha.
QImage RandomPicture(int w, int h, Content content, bool withAlpha, quint32 seed) {
    // Five colours are drawn before any pixel for every content, although only FewColours and
    // Regions use them.
    QRandomGenerator rng(seed);
    std::vector<QRgb> few;
    for (int i = 0; i < 5; ++i)
        few.push_back(qRgba(int(rng.bounded(256)), int(rng.bounded(256)), int(rng.bounded(256)),
                            withAlpha ? int(rng.bounded(256)) : 255));
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            QRgb c = 0;
            switch (content) {
            case Content::RandomColours:
                c = qRgba(int(rng.bounded(256)), int(rng.bounded(256)), int(rng.bounded(256)),
                          withAlpha ? int(rng.bounded(256)) : 255);
                break;
            case Content::FewColours:
                c = few[rng.bounded(int(few.size()))];
                break;
            case Content::SmallSteps:
                // Every channel is already a 5:6:5 level (steps of 8 for r and b, 4 for g), so
                // truncation changes nothing. Alpha is 0 or 255.
                c = qRgba(8 * int(rng.bounded(4)), 4 * int(rng.bounded(3)), 8 * int(rng.bounded(4)),
                          withAlpha ? 255 * int(rng.bounded(2)) : 255);
                break;
            case Content::DenseCube:
                c = qRgba(int(rng.bounded(20)), int(rng.bounded(20)), int(rng.bounded(20)), 255);
                break;
            case Content::Regions:
                // Each 6x5 patch takes one of the five colours, shifting by two per row of
                // patches.
                c = few[size_t((x / 6 + 2 * (y / 5)) % 5)];
                break;
            case Content::Gradient:
                // Red ramps across the width with up to 11 of noise, and & 255 wraps it near the
                // right edge.
                c = qRgba((x * 255 / std::max(1, w - 1) + int(rng.bounded(12))) & 255,
                          y * 255 / std::max(1, h - 1), (x + y) * 3 & 255,
                          withAlpha ? (x * 37 + y * 11) & 255 : 255);
                break;
            }
            // Premultiplying turns alpha-0 pixels into all zeros.
            img.setPixel(x, y, qPremultiply(c));
        }
    return img;
}

// One 4x4 block from sixteen premultiplied pixels, pixel k at (k % 4, k / 4).
QImage BlockPicture(const std::vector<QRgb>& pixels) {
    QImage img(4, 4, QImage::Format_ARGB32_Premultiplied);
    for (int k = 0; k < 16; ++k)
        img.setPixel(k % 4, k / 4, pixels[size_t(k) % pixels.size()]);
    return img;
}

// Real photographs, where blocks hold about nine colours each: the
// repository's own (those the large sample carries), or VXG_PHOTOS.
QDir PhotoFolder() {
    // VXG_PHOTOS, when set, replaces the folder fixed at build time.
    return QDir(qEnvironmentVariable("VXG_PHOTOS", QStringLiteral(VXG_PHOTOS_DIR)));
}

// The repository's own photographs, beside the editor's sample data.
QImage RepositoryPhoto(const QString& name) {
    const QDir folder(QDir::cleanPath(QStringLiteral(VXG_FIXTURES "/../../src/sample/photos")));
    // A missing file gives a null picture, which the caller checks.
    return QImage(folder.filePath(name)).convertToFormat(QImage::Format_ARGB32);
}

// The middle of a photograph with its light cut to light/256, so that its
// grain turns into many near-identical dark colours per block (a night sky
// or a dim interior), premultiplied. seeThrough makes every fifth pixel
// transparent, which puts DXT1 blocks into three-colour mode.
QImage DarkNoisy(const QImage& photo, int side, int light, bool seeThrough) {
    QImage picture = photo.copy((photo.width() - side) / 2, (photo.height() - side) / 2, side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const QRgb c = picture.pixel(x, y);
            // Because each row of four pixels holds at most one pixel where (x + 3y) % 5 == 0, and
            // at most one row of a block misses it, every 4x4 block gets at least three
            // transparent pixels.
            const int alpha = seeThrough && (x + 3 * y) % 5 == 0 ? 0 : 255;
            // Truncating scale: light 8 turns 200 into 6.
            picture.setPixel(
                x, y, qRgba(qRed(c) * light / 256, qGreen(c) * light / 256, qBlue(c) * light / 256, alpha));
        }
    // Converting after writing straight colours makes transparent pixels premultiply to zero.
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// DXT1 (with its transparency flag), DXT2 and DXT5 of the picture, on each
// worker count, byte for byte against the plain encoder.
void CompareWithOracle(const QImage& picture, int W, int H, std::initializer_list<int> workerCounts) {
    bool oracleTransparent = false;
    // Computes the oracle bytes once per kind and reuses them for every worker count.
    const QByteArray dxt1 = EncoderOracle::EncodeDxt(picture, W, H, 1, &oracleTransparent);
    const QByteArray dxt2 = EncoderOracle::EncodeDxt(picture, W, H, 2);
    const QByteArray dxt5 = EncoderOracle::EncodeDxt(picture, W, H, 5);
    for (int threads : workerCounts) {
        // Starting the flag opposite to the expected value makes an encoder that never writes it
        // fail.
        bool transparent = !oracleTransparent;
        QCOMPARE(DxtEncoder::EncodeDxt1(picture, W, H, &transparent, threads), dxt1);
        QCOMPARE(transparent, oracleTransparent);
        QCOMPARE(DxtEncoder::EncodeDxt2(picture, W, H, threads), dxt2);
        QCOMPARE(DxtEncoder::EncodeDxt5(picture, W, H, threads), dxt5);
    }
}

int RoundUp4(int v) {
    // Rounds up to whole blocks: 13 gives 16 and 1 gives 4. The encoders are expected to fill the
    // extra pixels by repeating the edge.
    return (v + 3) / 4 * 4;
}

// Defines the rows shared by the DXT and palette comparisons. content is passed as an int and cast
// back to Content.
void AddPictureRows() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("content");
    QTest::addColumn<bool>("withAlpha");
    QTest::addColumn<quint32>("seed");
    QTest::newRow("random opaque 16x16") << 16 << 16 << int(Content::RandomColours) << false << 1u;
    QTest::newRow("random alpha 13x7") << 13 << 7 << int(Content::RandomColours) << true << 2u;
    QTest::newRow("few colours 20x12") << 20 << 12 << int(Content::FewColours) << false << 3u;
    QTest::newRow("few colours alpha 9x10") << 9 << 10 << int(Content::FewColours) << true << 4u;
    QTest::newRow("gradient opaque 33x17") << 33 << 17 << int(Content::Gradient) << false << 5u;
    QTest::newRow("gradient alpha 31x29") << 31 << 29 << int(Content::Gradient) << true << 6u;
    QTest::newRow("small steps opaque 24x24") << 24 << 24 << int(Content::SmallSteps) << false << 8u;
    QTest::newRow("small steps alpha 22x18") << 22 << 18 << int(Content::SmallSteps) << true << 9u;
    QTest::newRow("regions alpha 30x26") << 30 << 26 << int(Content::Regions) << true << 10u;
    // A 1x1 picture becomes one block of sixteen copies of its pixel.
    QTest::newRow("one pixel") << 1 << 1 << int(Content::RandomColours) << true << 7u;
}

} // namespace

class TestEncoders : public QObject {
    Q_OBJECT

  private slots:
    void dxt1BlockEdgeCases_data();
    void dxt1BlockEdgeCases();
    void tiedPairsKeepTheFirstInSearchOrder();
    void dxt1TransparencyDecidesType_data();
    void dxt1TransparencyDecidesType();
    void dxt2AlphaNibbles();
    void dxt5AlphaEndpoints_data();
    void dxt5AlphaEndpoints();
    void dxt5TrialErrors();
    void blockDataSizes_data();
    void blockDataSizes();
    void edgePixelsAreReplicated();
    void otherPictureFormatsAreConverted();
    void dxtMatchesOracle_data();
    void dxtMatchesOracle();
    void hardBlocksMatchOracle_data();
    void hardBlocksMatchOracle();
    void photographsMatchOracle();
    void darkNoisyBlocksMatchOracle_data();
    void darkNoisyBlocksMatchOracle();
    void pathWithoutAvx2MatchesOracle();
    void paletteKeepsFewColoursThenBlack();
    void paletteReductionKeepsFarthestColours();
    void paletteRejectsBadArguments();
    void paletteMatchesOracle_data();
    void paletteMatchesOracle();
    void workersCoverEveryItemOnce_data();
    void workersCoverEveryItemOnce();
};

void TestEncoders::dxt1BlockEdgeCases_data() {
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<int>("colour0");
    QTest::addColumn<int>("colour1");
    QTest::addColumn<uint>("indices");
    QTest::addColumn<bool>("transparent");

    // One black colour forces c0 to white (0xFFFF) over black. Every pixel then takes index 1, and
    // 0b01 repeated gives 0x55555555.
    QTest::newRow("all black opaque")
        << Filled(4, 4, qRgba(0, 0, 0, 255)) << 0xFFFF << 0x0000 << 0x55555555u << false;
    // 5:6:5 of (200, 100, 40): 11001 011001 00101
    QTest::newRow("one opaque colour")
        << Filled(4, 4, qRgba(200, 100, 40, 255)) << 0xCB25 << 0x0000 << 0u << false;
    // Colour fills the top two rows and the bottom two are transparent. Three-colour mode puts
    // black first as 0x0000; the colour pixels take index 1 (0x5555 in the low half) and the
    // transparent ones index 3 (0xFFFF in the high half).
    QImage half = Filled(4, 4, qRgba(200, 100, 40, 255));
    for (int y = 2; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            half.setPixel(x, y, qRgba(0, 0, 0, 0));
    QTest::newRow("8 colour + 8 transparent") << half << 0x0000 << 0xCB25 << 0xFFFF5555u << true;
}

void TestEncoders::dxt1BlockEdgeCases() {
    QFETCH(QImage, picture);
    QFETCH(int, colour0);
    QFETCH(int, colour1);
    QFETCH(uint, indices);
    QFETCH(bool, transparent);

    bool usedTransparency = !transparent;
    const QByteArray data = DxtEncoder::EncodeDxt1(picture, 4, 4, &usedTransparency);
    QCOMPARE(data.size(), 8);
    QCOMPARE(Le16(data, 0), colour0);
    QCOMPARE(Le16(data, 2), colour1);
    QCOMPARE(Le32(data, 4), indices);
    QCOMPARE(usedTransparency, transparent);
}

void TestEncoders::tiedPairsKeepTheFirstInSearchOrder() {
    // Several endpoint pairs reach the smallest error here; the one met
    // first in the search order must win, not the farthest pair.
    const QRgb pixels[16] = {qRgb(16, 0, 16), qRgb(0, 16, 16), qRgb(0, 0, 8),   qRgb(24, 0, 0),
                             qRgb(0, 0, 8),   qRgb(0, 16, 16), qRgb(0, 16, 16), qRgb(16, 0, 16),
                             qRgb(0, 16, 8),  qRgb(0, 8, 8),   qRgb(0, 8, 8),   qRgb(24, 0, 0),
                             qRgb(0, 16, 8),  qRgb(16, 0, 16), qRgb(24, 0, 0),  qRgb(24, 0, 0)};
    // Pixel k goes to (k % 4, k / 4), the order the oracle reads.
    QImage picture(4, 4, QImage::Format_ARGB32_Premultiplied);
    for (int k = 0; k < 16; ++k)
        picture.setPixel(k % 4, k / 4, pixels[k]);
    bool transparent = true;
    QCOMPARE(DxtEncoder::EncodeDxt1(picture, 4, 4, &transparent), EncoderOracle::EncodeDxt(picture, 4, 4, 1));
    // DXT5 repeats the same ties in four-colour mode, where the endpoints are swapped the other
    // way.
    QCOMPARE(DxtEncoder::EncodeDxt5(picture, 4, 4), EncoderOracle::EncodeDxt(picture, 4, 4, 5));
}

void TestEncoders::dxt1TransparencyDecidesType_data() {
    QTest::addColumn<int>("alpha");
    QTest::addColumn<bool>("transparent");
    QTest::newRow("alpha 127 anywhere") << 127 << true;
    QTest::newRow("alpha 128 stays opaque") << 128 << false;
}

void TestEncoders::dxt1TransparencyDecidesType() {
    QFETCH(int, alpha);
    QFETCH(bool, transparent);
    // Only the last block (columns 8 to 11, rows 4 to 7) holds the odd pixel, so that one block
    // alone decides the flag.
    QImage picture = Filled(12, 8, qRgba(40, 80, 120, 255));
    // The colour channels stay at or below alpha, so the pixel is valid premultiplied.
    picture.setPixel(9, 6, qRgba(alpha / 3, alpha / 2, alpha, alpha));
    bool used = !transparent;
    DxtEncoder::EncodeDxt1(picture, 12, 8, &used);
    QCOMPARE(used, transparent);
}

void TestEncoders::dxt2AlphaNibbles() {
    // Transparent black leaves nibble 0 for every other pixel.
    QImage picture = Filled(4, 4, qRgba(0, 0, 0, 0));
    picture.setPixel(0, 0, qRgba(255, 255, 255, 255)); // k = 0: low nibble of byte 0
    picture.setPixel(1, 0, qRgba(15, 15, 15, 15));     // k = 1: high nibble of byte 0
    picture.setPixel(3, 3, qRgba(200, 100, 50, 200));  // k = 15: high nibble of byte 7
    const QByteArray data = DxtEncoder::EncodeDxt2(picture, 4, 4);
    QCOMPARE(data.size(), 16);
    QCOMPARE(uint8_t(data[0]), uint8_t(0x0F));
    // Pixel 14 is 0 and pixel 15 is 200 >> 4 = 12, which gives 0xC0.
    QCOMPARE(uint8_t(data[7]), uint8_t(0xC0));
    // Compares only the colour block after the eight alpha bytes with the oracle.
    QCOMPARE(data.mid(8), EncoderOracle::EncodeDxt(picture, 4, 4, 2).mid(8));
}

void TestEncoders::dxt5AlphaEndpoints_data() {
    QTest::addColumn<QList<int>>("alphas");
    QTest::addColumn<int>("alpha0");
    QTest::addColumn<int>("alpha1");
    QTest::addColumn<int>("pixel0Index");
    // Alpha 255 alone leaves no values to search. Both endpoints are 255 and every index is 0, as
    // the equal-endpoint check below confirms.
    QTest::newRow("all opaque") << QList<int>{255} << 255 << 255 << 0;
    // 255 is not listed as a value, so only 0 remains, padded with 255. That selects the six-value
    // mode.
    QTest::newRow("0 and 255 only") << QList<int>{0, 255} << 0 << 255 << 0;
    // Errors 2, 30, 4, 32, 1: scheme 4 wins with an eight-value palette, 20 -> 21 at index 4.
    QTest::newRow("10 20 30") << QList<int>{20, 10, 30} << 30 << 10 << 4;
    // 77 is padded with 255, and pixel 0 matches a0 exactly at index 0.
    QTest::newRow("single value") << QList<int>{77} << 77 << 255 << 0;
    // Six-value palette 0, 255, ..., 0, 255: alpha 0 sits at indices 0 and 6, the lower wins.
    QTest::newRow("all transparent") << QList<int>{0} << 0 << 255 << 0;
}

void TestEncoders::dxt5AlphaEndpoints() {
    QFETCH(QList<int>, alphas);
    QFETCH(int, alpha0);
    QFETCH(int, alpha1);
    QFETCH(int, pixel0Index);
    const DxtEncoder::Block block = BlockOfAlphas(std::vector<int>(alphas.begin(), alphas.end()));
    QImage picture(4, 4, QImage::Format_ARGB32_Premultiplied);
    for (int k = 0; k < 16; ++k)
        picture.setPixel(k % 4, k / 4, block[size_t(k)]);
    const QByteArray data = DxtEncoder::EncodeDxt5(picture, 4, 4);
    QCOMPARE(int(uint8_t(data[0])), alpha0);
    QCOMPARE(int(uint8_t(data[1])), alpha1);
    // The low three bits of the index bits belong to pixel 0.
    QCOMPARE(int(Le48(data, 2) & 7), pixel0Index);
    if (alpha0 == alpha1)
        QCOMPARE(Le48(data, 2), uint64_t(0));
    QCOMPARE(data, EncoderOracle::EncodeDxt(picture, 4, 4, 5));
}

void TestEncoders::dxt5TrialErrors() {
    const std::vector<int> expected{2, 30, 4, 32, 1};
    EncoderOracle::Px block[16];
    for (int k = 0; k < 16; ++k)
        block[k].a = 10 + 10 * (k % 3);
    QCOMPARE(EncoderOracle::ChooseAlphaEndpoints(block).errors, expected);
    // The oracle drops 255 when listing values, so adding it leaves the same three values, and the
    // same five errors are expected.
    const DxtAlphaSearch search(BlockOfAlphas({10, 20, 30, 255}));
    for (int scheme = 0; scheme < 5; ++scheme)
        QCOMPARE(search.SchemeError(scheme), expected[size_t(scheme)]);
}

void TestEncoders::blockDataSizes_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("bytes");
    // 32x32 is 64 blocks: 8 bytes each for DXT1, or 16 with the alpha half for DXT2 and DXT5.
    QTest::newRow("DXT1 32x32") << 1 << 32 << 32 << 512;
    QTest::newRow("DXT2 32x32") << 2 << 32 << 32 << 1024;
    QTest::newRow("DXT5 32x32") << 5 << 32 << 32 << 1024;
    QTest::newRow("DXT5 8x4") << 5 << 8 << 4 << 32;
    QTest::newRow("DXT1 empty") << 1 << 0 << 0 << 0;
    QTest::newRow("DXT1 width not a multiple of 4") << 1 << 30 << 32 << 0;
    QTest::newRow("DXT5 negative height") << 5 << 32 << -4 << 0;
    // 65532 squared is 4294443024, beyond 2^31.
    QTest::newRow("DXT2 area beyond 2^31 pixels") << 2 << 65532 << 65532 << 0;
}

void TestEncoders::blockDataSizes() {
    QFETCH(int, kind);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, bytes);
    // One 30x30 picture serves every row, so the 32x32 rows read past its edge.
    const QImage picture = Filled(30, 30, qRgba(10, 20, 30, 255));
    bool transparent = false;
    const QByteArray data = kind == 1   ? DxtEncoder::EncodeDxt1(picture, width, height, &transparent)
                            : kind == 2 ? DxtEncoder::EncodeDxt2(picture, width, height)
                                        : DxtEncoder::EncodeDxt5(picture, width, height);
    QCOMPARE(data.size(), bytes);
}

void TestEncoders::edgePixelsAreReplicated() {
    const QImage small = RandomPicture(5, 3, Content::RandomColours, true, 11);
    // Padded by hand with the clamping the encoders are expected to apply: last column 4, last row
    // 2.
    QImage padded(8, 4, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            padded.setPixel(x, y, small.pixel(std::min(x, 4), std::min(y, 2)));
    bool t1 = false, t2 = false;
    QCOMPARE(DxtEncoder::EncodeDxt1(small, 8, 4, &t1), DxtEncoder::EncodeDxt1(padded, 8, 4, &t2));
    QCOMPARE(DxtEncoder::EncodeDxt5(small, 8, 4), DxtEncoder::EncodeDxt5(padded, 8, 4));
    QCOMPARE(PaletteEncoder::EncodePalette8(small, 8, 4, 4), PaletteEncoder::EncodePalette8(padded, 8, 4, 4));
    // An empty picture must not be read at all.
    QCOMPARE(DxtEncoder::EncodeDxt2(QImage(), 4, 4).size(), 16);
}

// The encoders store the 32-bit words of an ARGB32 picture as they stand
// (the caller chose them); pictures in other formats are converted first.
void TestEncoders::otherPictureFormatsAreConverted() {
    // The picture is opaque, so its premultiplied and straight values agree and RGB888 holds it
    // without loss.
    const QImage opaque = RandomPicture(8, 8, Content::Gradient, false, 12);
    const QImage rgb = opaque.convertToFormat(QImage::Format_RGB888);
    QCOMPARE(DxtEncoder::EncodeDxt5(rgb, 8, 8), DxtEncoder::EncodeDxt5(opaque, 8, 8));
    QCOMPARE(PaletteEncoder::EncodePalette8(rgb, 8, 8, 4), PaletteEncoder::EncodePalette8(opaque, 8, 8, 4));
}

void TestEncoders::dxtMatchesOracle_data() {
    AddPictureRows();
}

void TestEncoders::dxtMatchesOracle() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, content);
    QFETCH(bool, withAlpha);
    QFETCH(quint32, seed);
    const QImage picture = RandomPicture(width, height, Content(content), withAlpha, seed);
    // Sizes round up to whole blocks, and one, two and three workers must all give the oracle's
    // bytes.
    CompareWithOracle(picture, RoundUp4(width), RoundUp4(height), {1, 2, 3});
}

void TestEncoders::hardBlocksMatchOracle_data() {
    QTest::addColumn<QList<QRgb>>("pixels");
    const auto row = [](const char* name, const std::vector<QRgb>& pixels) {
        QTest::newRow(name) << QList<QRgb>(pixels.begin(), pixels.end());
    };
    std::vector<QRgb> distinct, line, mixed, see, extremes;
    QRandomGenerator rng(31);
    for (int k = 0; k < 16; ++k) {
        distinct.push_back(qRgb(int(rng.bounded(256)), int(rng.bounded(256)), int(rng.bounded(256))));
        // Colours on one line: every middle pair ties with its neighbours.
        line.push_back(qRgb(16 * k, 8 * k, 255 - 16 * k));
        // Two far clusters of near colours: many pairs reach the same error.
        mixed.push_back(k % 2 ? qRgb(200 + 8 * (k % 4), 100, 40) : qRgb(8 * (k % 4), 8, 240 - 8 * (k % 4)));
        // Transparent pixels among sixteen distinct colours (DXT1 three-colour mode).
        see.push_back(k % 3 ? qRgb(15 * k, 255 - 12 * k, 7 * k) : qRgba(0, 0, 0, k % 2 ? 0 : 127));
        // Channels are only 0 and 255, which mask to 0 and 248 for red and blue, or 0 and 252 for
        // green.
        extremes.push_back(k % 4 == 0   ? qRgb(0, 0, 0)
                           : k % 4 == 1 ? qRgb(255, 255, 255)
                           : k % 4 == 2 ? qRgb(255, 0, 0)
                                        : qRgb(0, 255, 255));
    }
    row("16 distinct colours", distinct);
    row("16 colours on a line", line);
    row("two clusters of ties", mixed);
    row("transparent among colours", see);
    row("channel extremes", extremes);
    row("one colour", {qRgb(123, 45, 67)});
    // All transparent black: three-colour mode with both endpoints 0 and every index 3.
    row("one colour, all transparent", {qRgba(0, 0, 0, 0)});
    // Alternates an opaque colour with a premultiplied pixel of alpha 100, which is below 128 and
    // so turns on three-colour mode.
    row("one colour, some transparent", {qRgb(90, 180, 30), qRgba(20, 40, 10, 100)});
    // Three colours along red leave the search three pairs to weigh.
    row("three colours", {qRgb(10, 10, 10), qRgb(250, 10, 10), qRgb(130, 10, 10)});
    // Four colours in a square: pairs along either diagonal tie.
    row("square of ties", {qRgb(0, 0, 0), qRgb(64, 0, 0), qRgb(0, 0, 64), qRgb(64, 0, 64)});
    // Colours equal after truncation to 5:6:5 with different low bits.
    row("equal after truncation", {qRgb(7, 3, 7), qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(250, 253, 249)});
}

void TestEncoders::hardBlocksMatchOracle() {
    QFETCH(QList<QRgb>, pixels);
    const QImage picture = BlockPicture(std::vector<QRgb>(pixels.begin(), pixels.end()));
    bool oracleTransparent = false;
    const QByteArray dxt1 = EncoderOracle::EncodeDxt(picture, 4, 4, 1, &oracleTransparent);
    bool transparent = !oracleTransparent;
    QCOMPARE(DxtEncoder::EncodeDxt1(picture, 4, 4, &transparent), dxt1);
    QCOMPARE(transparent, oracleTransparent);
    QCOMPARE(DxtEncoder::EncodeDxt2(picture, 4, 4), EncoderOracle::EncodeDxt(picture, 4, 4, 2));
    QCOMPARE(DxtEncoder::EncodeDxt5(picture, 4, 4), EncoderOracle::EncodeDxt(picture, 4, 4, 5));
}

void TestEncoders::photographsMatchOracle() {
    const QDir folder = PhotoFolder();
    const QStringList names = folder.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    QVERIFY2(!names.isEmpty(), qPrintable(folder.path() + QStringLiteral(": no photographs")));
    for (const QString& name : names) {
        const QImage photo(folder.filePath(name));
        QVERIFY2(!photo.isNull(), qPrintable(name));
        // The middle of each photograph, cut to whole blocks, keeps the
        // plain encoder's time down; one worker and two give the same bytes.
        const int w = std::min(photo.width(), 256) / 4 * 4, h = std::min(photo.height(), 192) / 4 * 4;
        // w and h are capped at 256 and 192, rounded down to whole blocks, and the crop is
        // centred.
        const QImage picture = photo.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                   .copy((photo.width() - w) / 2, (photo.height() - h) / 2, w, h);
        // Computes each kind's oracle bytes once, then checks one and two workers; the failure
        // message names the photograph and the kind.
        for (int kind : {1, 2, 5}) {
            const QByteArray expected = EncoderOracle::EncodeDxt(picture, w, h, kind);
            for (int threads : {1, 2}) {
                bool transparent = false;
                const QByteArray data = kind == 1
                                            ? DxtEncoder::EncodeDxt1(picture, w, h, &transparent, threads)
                                        : kind == 2 ? DxtEncoder::EncodeDxt2(picture, w, h, threads)
                                                    : DxtEncoder::EncodeDxt5(picture, w, h, threads);
                QVERIFY2(data == expected, qPrintable(QStringLiteral("%1, DXT%2").arg(name).arg(kind)));
            }
        }
    }
}

// Near-identical colours leave the search's bounds weak, so most endpoint
// pairs of a row are measured together and compared afterwards; ties
// between them are common and must still go to the first in search order.
void TestEncoders::darkNoisyBlocksMatchOracle_data() {
    QTest::addColumn<QString>("photo");
    QTest::addColumn<int>("light");
    QTest::addColumn<bool>("seeThrough");
    // light is out of 256, so 32 keeps 1/8 of each channel.
    QTest::newRow("astronaut, 1/8 light") << "astronaut.png" << 32 << false;
    QTest::newRow("astronaut, 1/32 light") << "astronaut.png" << 8 << false;
    QTest::newRow("chelsea, 1/8 light") << "chelsea.png" << 32 << false;
    QTest::newRow("coffee, 1/16 light") << "coffee.png" << 16 << false;
    QTest::newRow("coffee, 1/8 light, see-through pixels") << "coffee.png" << 32 << true;
    QTest::newRow("chelsea, 1/16 light, see-through pixels") << "chelsea.png" << 16 << true;
}

void TestEncoders::darkNoisyBlocksMatchOracle() {
    QFETCH(QString, photo);
    QFETCH(int, light);
    QFETCH(bool, seeThrough);
    const QImage source = RepositoryPhoto(photo);
    QVERIFY2(!source.isNull(), qPrintable(photo));
    // 96 is a multiple of 4, so no edge replication takes part.
    const int side = 96;
    const QImage picture = DarkNoisy(source, side, light, seeThrough);
    bool oracleTransparent = false;
    // Keeps only the flag, to confirm that see-through rows really use three-colour mode and the
    // others never do.
    EncoderOracle::EncodeDxt(picture, side, side, 1, &oracleTransparent);
    QCOMPARE(oracleTransparent, seeThrough);
    CompareWithOracle(picture, side, side, {1, 2});
}

// The colour search is built for AVX2 and for processors without it (SSE4.1
// or the baseline target), and those make their comparisons another way; a
// machine with AVX2 only runs the first. The oracle comparisons run again
// in a child process told to leave AVX2 aside.
void TestEncoders::pathWithoutAvx2MatchesOracle() {
    // The child runs with this variable set, so this check stops it from starting another child.
    if (qEnvironmentVariableIsSet("VXG_DXT_NO_AVX2"))
        QSKIP("already on the path without AVX2");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VXG_DXT_NO_AVX2"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    // Runs this same executable with TestRegistry::Current() and the slot names to run, in the
    // modified environment.
    child.start(QCoreApplication::applicationFilePath(),
                {TestRegistry::Current(), QStringLiteral("dxtMatchesOracle"),
                 QStringLiteral("hardBlocksMatchOracle"), QStringLiteral("darkNoisyBlocksMatchOracle"),
                 QStringLiteral("photographsMatchOracle"),
                 QStringLiteral("tiedPairsKeepTheFirstInSearchOrder")});
    // Waits up to 240 seconds for the child to finish.
    QVERIFY(child.waitForFinished(240000));
    const QByteArray output = child.readAllStandardOutput();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
    // Besides a normal zero exit, QTest's totals must report " 0 failed". The child's output
    // becomes the failure message.
    QVERIFY2(output.contains(" 0 failed"), output.constData());
}

void TestEncoders::paletteKeepsFewColoursThenBlack() {
    // In row-major order the pixels are base, red, base, base, base, premultiplied blue at alpha
    // 100, so first-seen order gives the palette base, red, blue.
    QImage picture = Filled(3, 2, qRgba(10, 20, 30, 255));
    picture.setPixel(1, 0, qRgba(200, 0, 0, 255));
    picture.setPixel(2, 1, qRgba(0, 0, 100, 100));
    const QByteArray data = PaletteEncoder::EncodePalette8(picture, 3, 2, 3);
    // Three-byte entries: 768 bytes of table, then six index bytes.
    QCOMPARE(data.size(), 768 + 6);
    QCOMPARE(data.left(9), QByteArray::fromHex("0a141ec80000000064"));
    for (int i = 3; i < 256; ++i)
        QCOMPARE(data.mid(3 * i, 3), QByteArray(3, '\0'));
    // The indices follow the same row-major order: 0, 1, 0, 0, 0, 2.
    QCOMPARE(data.mid(768), QByteArray::fromHex("000100000002"));
    const QByteArray four = PaletteEncoder::EncodePalette8(picture, 3, 2, 4);
    QCOMPARE(four.size(), 1024 + 6);
    // With four-byte entries the blue keeps alpha 0x64, and the padding shows alpha 0xFF.
    QCOMPARE(four.mid(8, 4), QByteArray::fromHex("00006464"));
    QCOMPARE(four.mid(12, 4), QByteArray::fromHex("000000ff"));
}

void TestEncoders::paletteReductionKeepsFarthestColours() {
    // A red ramp in steps of 1 (tags 1), then 44 colours 5 apart (tags 5,
    // the first 255): pass 1 removes ramp colours from the last one down
    // and stops at 256, so the ramp keeps 0..211 and every far colour stays.
    QImage picture(300, 1, QImage::Format_ARGB32_Premultiplied);
    for (int x = 0; x < 256; ++x)
        picture.setPixel(x, 0, qRgba(x, 0, 0, 255));
    for (int i = 0; i < 44; ++i)
        picture.setPixel(256 + i, 0, qRgba(0, 255, 5 * i, 255));
    const QList<QRgb> palette = PaletteEncoder::BuildPalette(picture, 300, 1);
    QCOMPARE(palette.size(), 256);
    for (int i = 0; i < 212; ++i)
        QCOMPARE(palette[i], qRgba(i, 0, 0, 255));
    for (int i = 0; i < 44; ++i)
        QCOMPARE(palette[212 + i], qRgba(0, 255, 5 * i, 255));
    QCOMPARE(palette, EncoderOracle::BuildPalette(picture, 300, 1));
}

void TestEncoders::paletteRejectsBadArguments() {
    const QImage picture = Filled(4, 4, qRgba(1, 2, 3, 255));
    // Entry size 2, a negative width and an area of 65535 squared each give empty output.
    QVERIFY(PaletteEncoder::EncodePalette8(picture, 4, 4, 2).isEmpty());
    QVERIFY(PaletteEncoder::EncodePalette8(picture, -1, 4, 3).isEmpty());
    QVERIFY(PaletteEncoder::EncodePalette8(picture, 65535, 65535, 4).isEmpty());
    QVERIFY(PaletteEncoder::BuildPalette(picture, 65535, 65535).isEmpty());
    // An empty area still gives the full 256-entry table with no indices.
    QCOMPARE(PaletteEncoder::EncodePalette8(picture, 0, 0, 3).size(), 768);
    // A null picture with a 2x2 area gives the four-byte table plus four index bytes.
    QCOMPARE(PaletteEncoder::EncodePalette8(QImage(), 2, 2, 4).size(), 1024 + 4);
}

void TestEncoders::paletteMatchesOracle_data() {
    AddPictureRows();
    // The added rows are larger pictures, named for the reduction, close-tag and many-colour cases
    // they aim at.
    QTest::newRow("random alpha 40x30 (reduction)") << 40 << 30 << int(Content::RandomColours) << true << 21u;
    QTest::newRow("gradient opaque 64x40 (reduction)") << 64 << 40 << int(Content::Gradient) << false << 22u;
    QTest::newRow("dense cube 40x40 (close tags)") << 40 << 40 << int(Content::DenseCube) << false << 24u;
    QTest::newRow("random opaque 80x60 (many colours)")
        << 80 << 60 << int(Content::RandomColours) << false << 23u;
}

void TestEncoders::paletteMatchesOracle() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, content);
    QFETCH(bool, withAlpha);
    QFETCH(quint32, seed);
    const QImage picture = RandomPicture(width, height, Content(content), withAlpha, seed);
    const QByteArray rgb = EncoderOracle::EncodePalette8(picture, width, height, 3);
    const QByteArray rgba = EncoderOracle::EncodePalette8(picture, width, height, 4);
    // Computes the oracle bytes once per entry size, then compares both worker counts against
    // them.
    for (int threads : {1, 2}) {
        QCOMPARE(PaletteEncoder::EncodePalette8(picture, width, height, 3, threads), rgb);
        QCOMPARE(PaletteEncoder::EncodePalette8(picture, width, height, 4, threads), rgba);
    }
}

void TestEncoders::workersCoverEveryItemOnce_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("threads");
    // Covers zero items, more threads than items, an uneven split, many items on two threads, and
    // a thread count of 0.
    QTest::newRow("nothing") << 0 << 2;
    QTest::newRow("one item, many threads") << 1 << 8;
    QTest::newRow("uneven split") << 37 << 3;
    QTest::newRow("many small chunks") << 1000 << 2;
    QTest::newRow("machine default") << 129 << 0;
}

void TestEncoders::workersCoverEveryItemOnce() {
    QFETCH(int, count);
    QFETCH(int, threads);
    // Atomic counters, since ranges may run on several threads at once; each must end at exactly
    // 1.
    std::vector<std::atomic<int>> visits(static_cast<size_t>(count));
    std::atomic<bool> badRange{false}; // QTest checks must stay on the test thread
    DxtWorkers::Run(count, threads, [&](int begin, int end) {
        // Every range must be non-empty and lie within [0, count).
        if (begin < 0 || begin >= end || end > count) {
            badRange = true;
            return;
        }
        for (int i = begin; i < end; ++i)
            ++visits[size_t(i)];
    });
    QVERIFY(!badRange);
    for (const auto& v : visits)
        QCOMPARE(v.load(), 1);
}

} // namespace tst_encoders

VXG_TEST_GUILESS_MAIN(tst_encoders::TestEncoders)
#include "tst_encoders.moc"
