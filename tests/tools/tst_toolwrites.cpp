/*
 * Qt Test cases for the tools that turn a user's picture into image writes and store them.
 * CarShapeTool, MainPageTool and the compass functions each produce ImageWrites, a list of image,
 * entry and picture. ToolWriter::Store writes them into TXUR textures as one undo step and returns
 * the images written and failed. Tests build databases from fixture sizes or the sample database
 * and diff the TXUR elements before and after. They check layout and variant detection, messages
 * for missing or unusable elements, and which images each target touches. They also check that
 * batch storing differs from one-by-one storing only in 4x4 blocks shared by two tiles, and that
 * pixels outside written rectangles survive re-encoding.
 */
#include "TestRegistry.h"
#include "ToolFixtures.h"
#include "sample/SampleDatabase.h"
#include "texture/ImagePicture.h"
#include "texture/PictureFit.h"
#include "texture/TextureDecoder.h"
#include "texture/TextureEncoder.h"
#include "texture/TxurHeader.h"
#include "tools/CarShapeTool.h"
#include "tools/CompassTool.h"
#include "tools/MainPageTool.h"
#include "tools/ToolPicture.h"
#include "tools/ToolWriter.h"

#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_toolwrites {

using namespace ToolFixtures;

namespace {

// Distinct images in first-seen order. Several entries of one image count once, and the order
// matters because results are compared with ToolWriter's written list.
QList<int> Images(const ImageWrites& writes) {
    QList<int> images;
    for (const ImageWrite& w : writes)
        if (!images.contains(w.image))
            images.append(w.image);
    return images;
}

QList<int> Sorted(QList<int> list) {
    std::sort(list.begin(), list.end());
    return list;
}

// A user's picture: colour ramps with a soft transparent corner, so every
// tile gets pixels of its own.
QImage Ramps(int w, int h) {
    // Red and green ramp across the width and height, for example x*255/w. Alpha is 4*(x+y) while
    // x+y is below 64, so pixel (10,5) has alpha 60, and the rest is opaque.
    QImage picture(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.setPixel(x, y,
                             qRgba(x * 255 / w, y * 255 / h, (x + y) % 256, x + y < 64 ? 4 * (x + y) : 255));
    return picture;
}

// What each tool's OK writes into the sample database.
ImageWrites SampleWrites(const GraphicDB& db, const QString& tool) {
    // Places every car target at its default placement for the detected layout, with the station
    // wagon flag on.
    if (tool == "car shape") {
        const CarShapeTool car(db);
        QMap<CarTarget, CarPlacement> all;
        for (CarTarget t : CarShapeTables::Targets)
            all[t] = CarShapeTables::DefaultPlacement(t, car.layout());
        return car.Writes(Ramps(451, 300), all, true);
    }
    if (tool == "main page") {
        const MainPageTool page(db);
        // Composes a 640x400 ramp into the page geometry with frame index 4 and white.
        return page.Writes(MainPageCompose::Compose(Ramps(640, 400), page.geometry(), 4, Qt::white));
    }
    ImageWrites writes;
    // Both compasses get freshly composed frames from their current ones, with different ramp
    // sizes for the two picture arguments.
    for (int c : {1, 2})
        writes +=
            CompassCompose::Writes(c, CompassCompose::ComposeFrames(CompassTool::LoadCompassFrames(db, c),
                                                                    Ramps(300, 300), Ramps(200, 200), {}));
    return writes;
}

// The 4x4 blocks of `texture` that two different rectangles of the writes
// touch. Stored one by one, such a block is encoded, decoded and encoded
// again; stored at once it is encoded once, from the final pixels.
QRegion SharedBlocks(const GraphicDB& db, const ImageWrites& writes, int texture) {
    // Rectangles are deduplicated, so two writes to the same rectangle do not count as sharing
    // blocks. Entries that fail to load or lie on other textures are skipped.
    QList<QRect> rectangles;
    for (const ImageWrite& w : writes)
        if (const auto e = ImagePicture::LoadImageRecord(db, w.image).entry(w.entry);
            e && e->texture == texture) {
            const QRect r(e->left, e->top, e->width(), e->height());
            if (!rectangles.contains(r))
                rectangles.append(r);
        }
    QRegion shared;
    for (qsizetype i = 0; i < rectangles.size(); ++i)
        for (qsizetype j = i + 1; j < rectangles.size(); ++j) {
            const QRect a = rectangles[i], b = rectangles[j];
            // &~3 rounds left and top down to a multiple of 4, and |3 extends right and bottom to
            // the last pixel of their block. For example, columns 5 to 9 grow to 4 to 11, so the
            // intersection holds whole blocks touched by both rectangles.
            const QRect blocksA(QPoint(a.left() & ~3, a.top() & ~3), QPoint(a.right() | 3, a.bottom() | 3));
            const QRect blocksB(QPoint(b.left() & ~3, b.top() & ~3), QPoint(b.right() | 3, b.bottom() | 3));
            shared += blocksA.intersected(blocksB);
        }
    return shared;
}

// Sum of the channel differences between what an image shows and the picture
// written into it, at the image's size.
qint64 Distance(const GraphicDB& db, const ImageWrite& w) {
    // The written picture is rescaled to the size the image shows. The sum runs over all four
    // channels, so each pixel adds 0 to 1020.
    const QImage shown = ImagePicture::LoadImagePicture(db, w.image, w.entry);
    const QImage wanted = PictureFit::Rescale(w.picture, shown.width(), shown.height());
    qint64 sum = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y), b = wanted.pixel(x, y);
            sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                   std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
        }
    return sum;
}

// Distinct textures the writes' entries lie on.
QSet<int> Textures(const GraphicDB& db, const ImageWrites& writes) {
    // Entries that cannot be loaded add no texture, so the set can be smaller than the images
    // written.
    QSet<int> textures;
    for (const ImageWrite& w : writes)
        if (const auto e = ImagePicture::LoadImageRecord(db, w.image).entry(w.entry))
            textures.insert(e->texture);
    return textures;
}

// What the writes' rectangles cover on `texture`, and the 4x4 blocks they touch.
QRegion WrittenArea(const GraphicDB& db, const ImageWrites& writes, int texture, bool wholeBlocks) {
    // With wholeBlocks set, each rectangle is widened to its 4x4 block grid, as in SharedBlocks.
    // Otherwise the exact rectangle is used.
    QRegion area;
    for (const ImageWrite& w : writes)
        if (const auto e = ImagePicture::LoadImageRecord(db, w.image).entry(w.entry);
            e && e->texture == texture) {
            const QRect r(e->left, e->top, e->width(), e->height());
            area += wholeBlocks
                        ? QRect(QPoint(r.left() & ~3, r.top() & ~3), QPoint(r.right() | 3, r.bottom() | 3))
                        : r;
        }
    return area;
}

// Straight colour in every alpha, as a user's semi-transparent artwork holds it.
QImage SemiTransparentArtwork(QSize size) {
    // Alpha (x+3y)&255 takes every value from 0 to 255 while colour stays unrelated to it. Pixel
    // (1,0) has alpha 1 and red 7, which premultiplying would round to 0, so any premultiplied
    // round trip shows up as a change.
    QImage picture(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgba((x * 7) & 255, (y * 5) & 255, 200, (x + 3 * y) & 255));
    return picture;
}

} // namespace

class TestToolWrites : public QObject {
    Q_OBJECT
  private slots:
    // The small layout's canvases come from the fixture tile sizes. For example, the tire canvas
    // is 58x96, two 29x48 tiles across and down, and no target reports missing images.
    void carShapeReadsTileSizesAndLayout() {
        GraphicDB db;
        QVERIFY(Build(db, SmallCarShape()));
        const CarShapeTool tool(db);
        QCOMPARE(tool.layout(), LayoutSize::Small);
        QCOMPARE(tool.canvas(CarTarget::TireDiag), QSize(58, 96));
        QCOMPARE(tool.canvas(CarTarget::Obd), QSize(70, 116));
        QCOMPARE(tool.canvas(CarTarget::Doors), QSize(52, 78));
        QCOMPARE(tool.canvas(CarTarget::ParkAssist), QSize(95, 130));
        for (CarTarget t : CarShapeTables::Targets)
            QVERIFY(tool.missing(t).isEmpty());
    }

    // DisplaySize must match the decoded picture's size without decoding. It is empty for an empty
    // slot, an absent entry, an index past the section, and an entry whose texture element was
    // emptied.
    void displaySizeWithoutDecoding() {
        GraphicDB db;
        QVERIFY(Build(db, {{3, {29, 48}}, {4, {10, 10}}}));
        QCOMPARE(ToolPicture::DisplaySize(db, 3, 1), ImagePicture::LoadImagePicture(db, 3, 1).size());
        QCOMPARE(ToolPicture::DisplaySize(db, 3, 1), QSize(29, 48));
        QVERIFY(ToolPicture::DisplaySize(db, 2, 0).isEmpty());  // empty slot
        QVERIFY(ToolPicture::DisplaySize(db, 3, 2).isEmpty());  // no such entry
        QVERIFY(ToolPicture::DisplaySize(db, 99, 0).isEmpty()); // beyond the section
        const int texture = ImagePicture::LoadImageRecord(db, 4).entry(0)->texture;
        QVERIFY(db.SetElement(db.FindSection("TXUR"), texture, QByteArray()) >= 0);
        QVERIFY(ToolPicture::DisplaySize(db, 4, 0).isEmpty()); // its texture is gone
        QVERIFY(ImagePicture::LoadImagePicture(db, 4, 0).isNull());
    }

    // Enlarging the eight tire tiles 791 to 798 to 48x91 switches to the large layout. The tire
    // canvas becomes 96x182, twice 48 by twice 91, and Obd's second row moves to x 58.
    void largeLayoutFromTheFirstTireTile() {
        QMap<int, QSize> sizes = SmallCarShape();
        for (int image : {791, 792, 793, 794, 795, 796, 797, 798})
            sizes[image] = QSize(48, 91);
        GraphicDB db;
        QVERIFY(Build(db, sizes));
        const CarShapeTool tool(db);
        QCOMPARE(tool.layout(), LayoutSize::Large);
        QCOMPARE(tool.canvas(CarTarget::TireDiag), QSize(96, 182));
        QCOMPARE(tool.rows(CarTarget::Obd)[1].x, 58);
    }

    void doorsWithStationWagonWriteSixteenTilesAndNothingElse() {
        GraphicDB db;
        QVERIFY(Build(db, SmallCarShape()));
        const CarShapeTool tool(db);
        const QList<QByteArray> textures = Elements(db, "TXUR"), images = Elements(db, "IMAG");
        const int steps = db.history()->count();
        // Placement {8,0,35,78} puts the car inside the 52x78 doors canvas, and the true flag
        // selects the station wagon.
        const ImageWrites writes =
            tool.Writes(Solid(20, 40, qRgba(255, 0, 0, 255)), {{CarTarget::Doors, {8, 0, 35, 78}}}, true);
        QCOMPARE(writes.size(), 16);
        const ToolWriter::Result result = ToolWriter::Store(db, writes, QStringLiteral("Car shape"));
        QVERIFY(result.ok());
        const QList<int> doors = {288, 292, 790, 290, 280, 283, 285, 330,
                                  287, 291, 789, 289, 286, 282, 284, 281};
        // The exact order of written images is checked, not just the set.
        QCOMPARE(result.written, doors);
        QCOMPARE(Sorted(ChangedImages(db, textures, Elements(db, "TXUR"))), Sorted(doors));
        // Only textures change; the image records themselves are left untouched.
        QCOMPARE(Elements(db, "IMAG"), images);
        // One undo step that brings everything back.
        QCOMPARE(db.history()->count(), steps + 1);
        db.history()->undo();
        QCOMPARE(Elements(db, "TXUR"), textures);
    }

    void stationWagonMarksDifferFromTheSedan() {
        GraphicDB db;
        QVERIFY(Build(db, SmallCarShape()));
        const CarShapeTool tool(db);
        const QImage car = Solid(20, 40, qRgba(0, 0, 255, 255));
        // Identical car and placement, differing only in the station wagon flag.
        const ImageWrites sw = tool.Writes(car, {{CarTarget::Doors, {8, 0, 35, 78}}}, true);
        const ImageWrites sedan = tool.Writes(car, {{CarTarget::Doors, {8, 0, 35, 78}}}, false);
        bool differ = false;
        // Only the first eight tiles, group A, must differ somewhere. The last eight must be
        // identical.
        for (int i = 0; i < 8; ++i)
            differ |= sw[i].picture != sedan[i].picture;
        QVERIFY(differ);
        for (int i = 8; i < 16; ++i)
            QVERIFY(sw[i].picture == sedan[i].picture); // group B: the car alone
    }

    // Image 0 exists here, yet the park assist target writes its 28 images without ever including
    // it.
    void parkAssistNeverTouchesImageZero() {
        QMap<int, QSize> sizes = SmallCarShape();
        sizes[0] = QSize(16, 16);
        GraphicDB db;
        QVERIFY(Build(db, sizes));
        const CarShapeTool tool(db);
        const QList<QByteArray> textures = Elements(db, "TXUR");
        const ImageWrites writes = tool.Writes(Solid(8, 8, qRgba(0, 255, 0, 255)),
                                               {{CarTarget::ParkAssist, {33, 35, 29, 60}}}, false);
        QCOMPARE(writes.size(), 28);
        QVERIFY(!Images(writes).contains(0));
        QVERIFY(ToolWriter::Store(db, writes, QStringLiteral("Car shape")).ok());
        const QList<int> changed = ChangedImages(db, textures, Elements(db, "TXUR"));
        QVERIFY(!changed.contains(0));
        QCOMPARE(changed.size(), 28);
    }

    void writtenTileReadsBack() {
        GraphicDB db;
        QVERIFY(Build(db, SmallCarShape()));
        const CarShapeTool tool(db);
        const QRgb red = qRgba(255, 0, 0, 255);
        // The car covers the whole tire canvas: every tire tile is pure car.
        const ImageWrites writes =
            tool.Writes(Solid(10, 10, red), {{CarTarget::TireDiag, {0, 0, 58, 96}}}, false);
        // The eight tire tiles, in the order the tool emits them.
        QCOMPARE(Images(writes), (QList<int>{792, 794, 796, 798, 791, 793, 795, 797}));
        QVERIFY(ToolWriter::Store(db, writes, QStringLiteral("Car shape")).ok());
        // Entry 1 of image 797 is one 29x48 tile of the 58x96 canvas. The car fills the canvas, so
        // the pixel is pure red.
        const QImage tile = ImagePicture::LoadImagePicture(db, 797, 1);
        QCOMPARE(tile.size(), QSize(29, 48));
        QCOMPARE(At(tile, 10, 10), red);
    }

    // Without image 798 the tire canvas is empty and the tire target writes nothing (792 is absent
    // too). Park assist skips only 650, so 28 tiles drop to 27. MissingMessage names 798 as
    // IMAG_031E.
    void missingTilesAreNamedAndSkipped() {
        QMap<int, QSize> sizes = SmallCarShape();
        sizes.remove(798); // the tire canvas row
        sizes.remove(650);
        GraphicDB db;
        QVERIFY(Build(db, sizes));
        const CarShapeTool tool(db);
        QCOMPARE(tool.missing(CarTarget::TireDiag), QList<int>{798});
        QVERIFY(tool.canvas(CarTarget::TireDiag).isEmpty());
        QCOMPARE(tool.missing(CarTarget::ParkAssist), QList<int>{650});
        const QMap<CarTarget, CarPlacement> both = {{CarTarget::TireDiag, {13, 9, 32, 76}},
                                                    {CarTarget::ParkAssist, {33, 35, 29, 60}}};
        const QList<int> written = Images(tool.Writes(Solid(8, 8, qRgba(0, 255, 0, 255)), both, false));
        QCOMPARE(written.size(), 27);
        QVERIFY(!written.contains(650));
        QVERIFY(!written.contains(792));
        QVERIFY(ToolWriter::MissingMessage({798}).contains(QStringLiteral("IMAG_031E")));
    }

    // An image element a tool cannot use is named with what is wrong with
    // it, not called missing.
    void unusableImagesSayWhy_data() {
        // Each row gives the record stored as an image element, the image index to describe, and
        // the expected reason. Entry arguments are texture, left, top, right, bottom, so
        // Entry(0,5,0,2,7) has right before left and is empty.
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<int>("image");
        QTest::addColumn<QString>("why");
        const QList<ImageEntry> two = {ImageFixtures::Entry(0, 0, 0, 7, 7),
                                       ImageFixtures::Entry(0, 0, 0, 3, 3)};
        QTest::newRow("display size 65535 x 65535")
            << ImageFixtures::Image(65535, 65535, two) << 1 << "its display size 65535 x 65535";
        QTest::newRow("empty rectangle") << ImageFixtures::Image(8, 8, {ImageFixtures::Entry(0, 5, 0, 2, 7)})
                                         << 1 << "the rectangle of entry 0 (5,0)-(2,7) is empty";
        QTest::newRow("texture that does not exist")
            << ImageFixtures::Image(8, 8, {ImageFixtures::Entry(9, 0, 0, 7, 7)}) << 1
            << "its texture TXUR_0009 does not exist";
        QTest::newRow("empty element") << QByteArray() << 1 << "the element is empty";
        // Only images 0 and 1 exist, so index 5 is past the end.
        QTest::newRow("element past the end") << QByteArray() << 5 << "the element does not exist";
    }
    void unusableImagesSayWhy() {
        QFETCH(QByteArray, record);
        QFETCH(int, image);
        QFETCH(QString, why);
        const QList<QByteArray> textures = {
            ImageFixtures::Texture(TextureBmp32, Solid(8, 8, qRgba(1, 2, 3, 255)))};
        const QList<QByteArray> images = {ImageFixtures::Image(8, 8, {ImageFixtures::Entry(0, 0, 0, 7, 7)}),
                                          record};
        GraphicDB db;
        QVERIFY(ImageFixtures::Load(db, textures, &images));
        // Image 0 is a valid 8x8 entry on texture 0, so it gives no reason.
        QVERIFY(ToolPicture::WhyUnusable(db, 0, 0).isEmpty());
        const QString message =
            ToolWriter::MissingMessage({image}, [&db](int i) { return ToolPicture::WhyUnusable(db, i, 0); });
        // The message must pair the element name with its reason as "name: reason".
        QVERIFY2(message.contains(ToolWriter::ElementName(image) + ": " + why), qPrintable(message));
    }

    void mainPageVariantOne() {
        GraphicDB db;
        QVERIFY(Build(db, MainPageVariant1()));
        const MainPageTool tool(db);
        QCOMPARE(tool.variant().number, 1);
        const MainPageGeometry g = tool.geometry();
        // Variant 1's page is 480x234, with the left piece ending before x 188.
        QCOMPARE(QList<int>({g.W, g.H, g.X, g.Y}), QList<int>({480, 234, 188, 35}));
        QCOMPARE(tool.currentPage().size(), QSize(480, 234));
        const QList<QByteArray> textures = Elements(db, "TXUR");
        const QImage page = MainPageCompose::Compose(Solid(10, 10, qRgba(9, 9, 9, 255)), g, 1, Qt::white);
        const ToolWriter::Result result =
            ToolWriter::Store(db, tool.Writes(page), QStringLiteral("Main page"));
        QCOMPARE(result.written, (QList<int>{707, 70, 420, 0}));
        QCOMPARE(Sorted(ChangedImages(db, textures, Elements(db, "TXUR"))), (QList<int>{0, 70, 420, 707}));
        // Column 187 of the page is the left piece's last column.
        QCOMPARE(At(ImagePicture::LoadImagePicture(db, 70, 0), 187, 50), qRgba(255, 255, 255, 255));
    }

    void mainPageVariantFourHasNoSecondLeftPiece() {
        GraphicDB db;
        // Three pieces, 255, 39 and 0, are enough for variant 4, and its writes touch exactly
        // these.
        QVERIFY(Build(db, {{255, {800, 60}}, {39, {300, 420}}, {0, {500, 420}}}));
        const MainPageTool tool(db);
        QCOMPARE(tool.variant().number, 4);
        QCOMPARE(Images(tool.Writes(tool.currentPage())), (QList<int>{255, 39, 0}));
    }

    void mainPageWithoutItsPiecesWritesNothing() {
        GraphicDB db;
        // Images 259 and 0 are present but 38 is not, so the page is unusable and produces no
        // writes.
        QVERIFY(Build(db, {{259, {480, 35}}, {0, {292, 199}}}));
        const MainPageTool tool(db);
        QVERIFY(!tool.usable());
        QCOMPARE(tool.missing(), QList<int>{38});
        QVERIFY(tool.Writes(Solid(480, 234, 0)).isEmpty());
    }

    // A tool's OK stores all its tiles at once, each texture decoded and
    // encoded once: the bytes are those of storing the tiles one by one,
    // except in blocks two tiles share, which lose less.
    void batchStoreMatchesOneByOne_data() {
        // One row per tool, each storing into the sample database.
        QTest::addColumn<QString>("tool");
        for (const char* tool : {"car shape", "main page", "compass"})
            QTest::newRow(tool) << QString(tool);
    }

    void batchStoreMatchesOneByOne() {
        QFETCH(QString, tool);
        // Two databases are loaded from the same sample bytes. One gets each write stored
        // separately, the other gets a single batch Store.
        const QByteArray sample = SampleDatabase::Build(false);
        GraphicDB single, batch;
        QVERIFY(single.LoadBytes(sample, false) >= 0);
        QVERIFY(batch.LoadBytes(sample, false) >= 0);
        const QList<QByteArray> before = Elements(batch, "TXUR");
        const ImageWrites writes = SampleWrites(batch, tool);
        const QSet<int> textures = Textures(batch, writes);
        // Guards the test's premise: if no two tiles shared a texture, batching would change
        // nothing.
        QVERIFY(writes.size() > textures.size()); // several tiles share a texture
        for (const ImageWrite& w : writes)
            QVERIFY(ImagePicture::StoreImagePicture(single, w.image, w.entry, w.picture));
        const ToolWriter::Result result = ToolWriter::Store(batch, writes, tool);
        QVERIFY(result.ok());
        QCOMPARE(result.written, Images(writes));
        const QList<QByteArray> after = Elements(batch, "TXUR");
        // Every texture touched changes, and no other does.
        QCOMPARE(Changed(before, after).size(), textures.size());
        const QList<QByteArray> oneByOne = Elements(single, "TXUR");
        for (int texture : textures) {
            const QByteArray a = after.value(texture), b = oneByOne.value(texture);
            const QRegion shared = SharedBlocks(batch, writes, texture);
            // Without shared blocks, both ways must produce identical bytes.
            if (shared.isEmpty()) {
                QVERIFY2(a == b, qPrintable(QString::number(texture)));
                continue;
            }
            // Headers must match even where pixels may differ.
            QCOMPARE(a.left(TxurHeader::Size), b.left(TxurHeader::Size));
            const QImage pa = TextureDecoder::DecodeTexture(a), pb = TextureDecoder::DecodeTexture(b);
            for (int y = 0; y < pa.height(); ++y)
                for (int x = 0; x < pa.width(); ++x)
                    if (!shared.contains(QPoint(x, y)) && pa.pixel(x, y) != pb.pixel(x, y))
                        QFAIL(qPrintable(
                            QStringLiteral("texture %1 differs at %2,%3").arg(texture).arg(x).arg(y)));
        }
        // Over all tiles the pictures shown stay at least as close to those written.
        qint64 batchDistance = 0, singleDistance = 0;
        for (const ImageWrite& w : writes) {
            batchDistance += Distance(batch, w);
            singleDistance += Distance(single, w);
        }
        QVERIFY(batchDistance <= singleDistance);
        // One undo step, one change per texture.
        QCOMPARE(batch.history()->count(), 1);
        // The single undo command has one child per texture, and undoing it restores every TXUR
        // element.
        QCOMPARE(batch.history()->command(0)->childCount(), textures.size());
        batch.history()->undo();
        QVERIFY(Elements(batch, "TXUR") == before);
    }

    // Every tool writes its tiles into textures other images also cut from:
    // whatever lies outside the tiles' rectangles is stored again exactly,
    // semi-transparent pixels included (per pixel; per untouched 4x4 block
    // for block types).
    void toolWritesKeepEveryPixelOutsideTheirRectangles_data() {
        // Six rows: each tool with its textures forced to BMP32, and each with their sample types
        // kept.
        QTest::addColumn<QString>("tool");
        QTest::addColumn<bool>("asBmp32");
        for (const char* tool : {"car shape", "main page", "compass"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, BMP32bit").arg(tool))) << QString(tool) << true;
            QTest::newRow(qPrintable(QStringLiteral("%1, sample types").arg(tool))) << QString(tool) << false;
        }
    }

    void toolWritesKeepEveryPixelOutsideTheirRectangles() {
        QFETCH(QString, tool);
        QFETCH(bool, asBmp32);
        GraphicDB db;
        QVERIFY(db.LoadBytes(SampleDatabase::Build(false), false) >= 0);
        const int section = db.FindSection("TXUR");
        const ImageWrites writes = SampleWrites(db, tool);
        const QSet<int> textures = Textures(db, writes);
        // Each texture the tool touches is re-encoded with semi-transparent artwork at its own
        // size, keeping its header apart from an optional type change.
        for (int texture : textures) {
            auto header = TxurHeader::FromElement(db.GetElement(section, texture));
            QVERIFY(header);
            if (asBmp32)
                header->type = TextureBmp32;
            const auto element = TextureEncoder::EncodeTexture(
                *header, SemiTransparentArtwork(QSize(header->width, header->height)));
            QVERIFY(element);
            QCOMPARE(db.SetElement(section, texture, *element), DbOk);
        }
        const QList<QByteArray> before = Elements(db, "TXUR");
        QVERIFY(ToolWriter::Store(db, writes, tool).ok());
        const QList<QByteArray> after = Elements(db, "TXUR");
        for (int texture : textures) {
            const auto header = TxurHeader::FromElement(after.value(texture));
            QVERIFY(header);
            const bool blocks = TextureTypes::IsBlockType(header->type);
            // For block types, the written area is widened to whole blocks. Blocks outside it are
            // then compared as raw bytes.
            const QRegion written = WrittenArea(db, writes, texture, blocks);
            if (blocks) {
                // DXT1 variants use 8 bytes per 4x4 block, and other block types use 16.
                const int blockBytes = header->type == TextureDxt1A || header->type == TextureDxt1B ? 8 : 16;
                // Rounds up, so a 30-pixel width has 8 block columns.
                const int blocksX = (header->width + 3) / 4;
                for (int by = 0; by < (header->height + 3) / 4; ++by)
                    for (int bx = 0; bx < blocksX; ++bx)
                        if (!written.intersects(QRect(bx * 4, by * 4, 4, 4))) {
                            // Offset of block (bx,by) after the header. For example, block (2,1)
                            // of a 30-wide 16-byte type is (1*8+2)*16 = 160 bytes in.
                            const int at = TxurHeader::Size + (by * blocksX + bx) * blockBytes;
                            QVERIFY2(
                                after.value(texture).mid(at, blockBytes) ==
                                    before.value(texture).mid(at, blockBytes),
                                qPrintable(
                                    QStringLiteral("texture %1 block %2,%3").arg(texture).arg(bx).arg(by)));
                        }
                continue;
            }
            // Pixels are compared straight, not premultiplied, so low-alpha colour changes are
            // caught.
            const QImage was = TextureDecoder::DecodeStraight(before.value(texture));
            const QImage now = TextureDecoder::DecodeStraight(after.value(texture));
            for (int y = 0; y < now.height(); ++y)
                for (int x = 0; x < now.width(); ++x)
                    if (!written.contains(QPoint(x, y)) && now.pixel(x, y) != was.pixel(x, y))
                        QFAIL(qPrintable(
                            QStringLiteral("texture %1 changed at %2,%3").arg(texture).arg(x).arg(y)));
        }
    }

    void batchStoreNamesWhatItCouldNotWrite() {
        GraphicDB db;
        QVERIFY(Build(db, Compasses({64, 64})));
        // A later tile covers an earlier one of the same entry; a missing
        // entry and an empty picture fail alone.
        const ImageWrites writes{{347, 0, Solid(64, 64, qRgba(255, 0, 0, 255))},
                                 {347, 5, Solid(64, 64, qRgba(0, 255, 0, 255))},
                                 {348, 0, QImage()},
                                 {347, 0, Solid(64, 64, qRgba(0, 0, 255, 255))}};
        QCOMPARE(ImagePicture::StoreImagePictures(db, writes), QList<bool>({true, false, false, true}));
        QCOMPARE(At(ImagePicture::LoadImagePicture(db, 347, 0), 10, 10), qRgba(0, 0, 255, 255));
        // Both successful writes hit one texture, giving one history step.
        QCOMPARE(db.history()->count(), 1); // one texture, one change
    }

    void compassWritesItsSeventeenFrames() {
        GraphicDB db;
        QVERIFY(Build(db, Compasses({64, 64})));
        // Compass 2 has 17 frames, all loadable in this fixture.
        const QList<QImage> current = CompassTool::LoadCompassFrames(db, 2);
        QCOMPARE(current.size(), 17);
        QVERIFY(CompassTool::Missing(current, 2).isEmpty());
        const QList<QByteArray> textures = Elements(db, "TXUR");
        const QList<QImage> frames =
            CompassCompose::ComposeFrames(current, Solid(8, 8, qRgba(255, 255, 255, 255)), QImage(), {});
        const ToolWriter::Result result = ToolWriter::Store(db, CompassCompose::Writes(2, frames), "Compass");
        QCOMPARE(result.written, CompassCompose::FrameImages(2));
        QCOMPARE(ChangedImages(db, textures, Elements(db, "TXUR")).size(), 17);
        // With a white 8x8 picture composed, frame image 347 shows mid grey at (30,30).
        QCOMPARE(At(ImagePicture::LoadImagePicture(db, 347, 0), 30, 30), qRgba(128, 128, 128, 255));
    }

    void failedWritesAreNamed() {
        GraphicDB db;
        QVERIFY(Build(db, Compasses({64, 64})));
        // Image 450's entry names a texture that does not exist.
        ImageRecord broken = ImagePicture::LoadImageRecord(db, 450);
        // Texture 4000 is absent from the fixture, so image 450 can be neither read nor written.
        broken.setEntry(0, ImageFixtures::Entry(4000, 0, 0, 63, 63));
        QVERIFY(db.SetElement(db.FindSection("IMAG"), 450, broken.bytes()) >= 0);
        const QList<QImage> current = CompassTool::LoadCompassFrames(db, 2);
        QCOMPARE(CompassTool::Missing(current, 2), QList<int>{450});
        QList<QImage> frames(17, Solid(64, 64, qRgba(0, 0, 0, 255)));
        const ToolWriter::Result result = ToolWriter::Store(db, CompassCompose::Writes(2, frames), "Compass");
        QCOMPARE(result.failed, QList<int>{450});
        // The other 16 frames are still written, but one failure makes ok() false.
        QCOMPARE(result.written.size(), 16);
        QVERIFY(!result.ok());
        QCOMPARE(ToolWriter::FailureMessage(result.failed),
                 QStringLiteral("These image elements could not be written:\nIMAG_01C2"));
        // ElementList drops duplicates and keeps first-seen order, so 450 appears once.
        QCOMPARE(ToolWriter::ElementList({450, 451, 450}), QStringLiteral("IMAG_01C2, IMAG_01C3"));
    }
};

} // namespace tst_toolwrites

// As in the dialog tests, the .moc include is needed for the Q_OBJECT class in this file.
VXG_TEST_GUILESS_MAIN(tst_toolwrites::TestToolWrites)
#include "tst_toolwrites.moc"
