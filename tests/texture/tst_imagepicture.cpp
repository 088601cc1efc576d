/*
 * Checks ImagePicture against a GraphicDB that ImageFixtures::Load fills from the four textures of
 * Textures() and, in most tests, from image records built with Image and Entry. Each test loads
 * its own database. It then asks which images name a texture, reads a picture with
 * LoadImagePicture, or stores one with StoreImagePicture and reads the whole texture back through
 * TexturePicture::LoadTexturePicture to compare pixels. Entry takes a texture number, then the
 * left, top, right and bottom of its rectangle, both corners inclusive, as the size checks below
 * show.
 */
#include "TestRegistry.h"
#include "support/ImageFixtures.h"
#include "support/PixelHelpers.h"
#include "texture/ImagePicture.h"
#include "texture/TexturePicture.h"

#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_imagepicture {

using namespace ImageFixtures;

class TestImagePicture : public QObject {
    Q_OBJECT

    // Texture 0: 64x64 coordinates (BGRA); 1: empty slot; 2: 16x8 DXT5; 3: 32x32 8-bit RGBA palette.
    static QList<QByteArray> Textures() {
        // The list index is the texture number. Slot 1 is present but holds no bytes, which the
        // empty-slot row of loadOfMissingPartsIsEmpty needs. Slots 2 and 3 give the block and
        // palette formats for storeKeepsTheTextureType.
        return {Texture(TextureBmp32, Coordinates(64, 64)), QByteArray(),
                Texture(TextureDxt5, Solid(16, 8, qRgba(0, 0, 255, 255))),
                Texture(TextureBmp8_4, Solid(32, 32, qRgba(0, 128, 0, 255)))};
    }

  private slots:
    void findsEachImageOnce() {
        const QList<QByteArray> images = {
            Image(10, 10, {Entry(5, 0, 0, 1, 1), Entry(5, 2, 2, 3, 3), Entry(7, 0, 0, 1, 1)}),
            QByteArray(),
            Image(10, 10, {Entry(7, 0, 0, 1, 1)}),
            Image(10, 10, {Entry(0, 0, 0, 1, 1), Entry(5, 0, 0, 1, 1)}),
            QByteArray(7, '\x01'),
        };
        GraphicDB db;
        QVERIFY(Load(db, Textures(), &images));
        // Image 0 names texture 5 twice yet is listed once. Image 4 is seven bytes, shorter than a
        // record header, so it adds nothing. Textures 5 and 7 need not exist for images to be
        // found using them.
        QCOMPARE(ImagePicture::FindImagesUsingTexture(db, 5), (QList<int>{0, 3}));
        QCOMPARE(ImagePicture::FindImagesUsingTexture(db, 7), (QList<int>{0, 2}));
        QCOMPARE(ImagePicture::FindImagesUsingTexture(db, 9), QList<int>{});
        // ImagesByTexture gives the same lists for all textures at once, keyed only by textures
        // some entry names: 0, 5 and 7 make three keys, so texture 9 is absent rather than empty.
        const auto all = ImagePicture::ImagesByTexture(db);
        QCOMPARE(all.value(5), (QList<int>{0, 3}));
        QCOMPARE(all.value(0), (QList<int>{3}));
        QCOMPARE(all.size(), 3);
    }

    void noImageSectionMeansNoUsers() {
        GraphicDB db;
        QVERIFY(Load(db, Textures(), nullptr));
        // Load was given no image list, so there is no image section: -1, and every query or store
        // below comes back empty or false.
        QCOMPARE(ImagePicture::ImageSection(db), -1);
        QVERIFY(ImagePicture::FindImagesUsingTexture(db, 0).isEmpty());
        QVERIFY(ImagePicture::LoadImagePicture(db, 0, 0).isNull());
        QVERIFY(!ImagePicture::StoreImagePicture(db, 0, 0, Solid(4, 4, 0xFFFFFFFF)));
    }

    // Image 0 shows its 8x4 rectangle at 8x4, one texture pixel per picture pixel. Image 1 shows a
    // rectangle of the same size at 16x8, so the picture is scaled to the record's width and
    // height.
    void loadCropsAndRescales() {
        const QList<QByteArray> images = {Image(8, 4, {Entry(0, 10, 20, 17, 23)}),
                                          Image(16, 8, {Entry(0, 0, 0, 7, 3)})};
        GraphicDB db;
        QVERIFY(Load(db, Textures(), &images));
        const QImage same = ImagePicture::LoadImagePicture(db, 0, 0);
        QCOMPARE(same.size(), QSize(8, 4));
        QCOMPARE(same.format(), QImage::Format_ARGB32_Premultiplied);
        // Coordinates puts x in red and y in green over blue 77, so picture pixel (0, 0) is
        // texture (10, 20), and (7, 3) is (17, 23), the inclusive bottom-right corner.
        QCOMPARE(At(same, 0, 0), qRgba(10, 20, 77, 255));
        QCOMPARE(At(same, 7, 3), qRgba(17, 23, 77, 255));
        QCOMPARE(ImagePicture::LoadImagePicture(db, 1, 0).size(), QSize(16, 8));
    }

    // Each row indexes the records below. Image 1 names empty texture slot 1 and image 2 names
    // texture 40, past the four textures. Image 3 is an empty slot and image 9 lies past the six
    // records. Image 4 is twenty zero bytes with count 0, and image 5 is displayed at 65535 by
    // 65535.
    void loadOfMissingPartsIsEmpty_data() {
        QTest::addColumn<int>("image");
        QTest::addColumn<int>("entry");
        QTest::newRow("entry out of range") << 0 << 1;
        QTest::newRow("negative entry") << 0 << -1;
        QTest::newRow("empty texture slot") << 1 << 0;
        QTest::newRow("texture beyond the section") << 2 << 0;
        QTest::newRow("empty image slot") << 3 << 0;
        QTest::newRow("image beyond the section") << 9 << 0;
        QTest::newRow("record without entries") << 4 << 0;
        QTest::newRow("huge display size") << 5 << 0;
    }
    void loadOfMissingPartsIsEmpty() {
        QFETCH(int, image);
        QFETCH(int, entry);
        const QList<QByteArray> images = {Image(8, 8, {Entry(0, 0, 0, 7, 7)}),
                                          Image(8, 8, {Entry(1, 0, 0, 7, 7)}),
                                          Image(8, 8, {Entry(40, 0, 0, 7, 7)}),
                                          QByteArray(),
                                          QByteArray(20, '\0'),
                                          Image(65535, 65535, {Entry(0, 0, 0, 7, 7)})};
        GraphicDB db;
        QVERIFY(Load(db, Textures(), &images));
        QVERIFY(ImagePicture::LoadImagePicture(db, image, entry).isNull());
        // Storing must fail on every row but the huge display one, where either result passes:
        // that entry is a sound rectangle on texture 0.
        QVERIFY(!ImagePicture::StoreImagePicture(db, image, entry, Solid(8, 8, 0xFFFFFFFF)) || image == 5);
    }

    void storeOnWholeTextureRewritesIt() {
        const QList<QByteArray> images = {Image(32, 32, {Entry(0, 0, 0, 63, 63)})};
        GraphicDB db;
        QVERIFY(Load(db, Textures(), &images));
        const int undoBefore = db.history()->count();
        QVERIFY(ImagePicture::StoreImagePicture(db, 0, 0, Solid(5, 7, qRgba(200, 100, 50, 255))));
        QCOMPARE(db.history()->count(), undoBefore + 1);
        const QImage texture = TexturePicture::LoadTexturePicture(db, 0);
        QCOMPARE(texture.size(), QSize(64, 64));
        for (const QPoint p : {QPoint(0, 0), QPoint(63, 63), QPoint(31, 7)})
            QCOMPARE(At(texture, p.x(), p.y()), qRgba(200, 100, 50, 255));
    }

    // Two images cut their rectangles out of one texture: writing one leaves the other as it was.
    void storeOnSubRectangleKeepsEveryOtherPixel() {
        // Image 0 cuts the 32x32 square at (8, 8) and image 1 the 24x24 square at (40, 0). They do
        // not overlap, so stretching the white 3x3 picture into the first must leave the second
        // alone.
        const QList<QByteArray> images = {Image(16, 16, {Entry(0, 8, 8, 39, 39)}),
                                          Image(10, 10, {Entry(0, 40, 0, 63, 23)})};
        GraphicDB db;
        QVERIFY(Load(db, Textures(), &images));
        const QImage otherBefore = ImagePicture::LoadImagePicture(db, 1, 0);
        const QImage before = TexturePicture::LoadTexturePicture(db, 0);
        QVERIFY(ImagePicture::StoreImagePicture(db, 0, 0, Solid(3, 3, qRgba(255, 255, 255, 255))));
        const QImage after = TexturePicture::LoadTexturePicture(db, 0);
        QCOMPARE(after.size(), before.size());
        const QRect rect(8, 8, 32, 32);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                QCOMPARE(At(after, x, y), rect.contains(x, y) ? qRgba(255, 255, 255, 255) : At(before, x, y));
        QCOMPARE(ImagePicture::LoadImagePicture(db, 1, 0), otherBefore);
    }

    // Lossy block textures too: blocks outside the rectangle keep their very bytes.
    void storeOnBlockTextureKeepsOtherBlocks_data() {
        QTest::addColumn<uint32_t>("type");
        QTest::newRow("DXT1A") << uint32_t(TextureDxt1A);
        QTest::newRow("DXT2") << uint32_t(TextureDxt2);
        QTest::newRow("DXT5") << uint32_t(TextureDxt5);
    }
    // The 16x16 rectangle at (8, 4) starts on multiples of 4 and spans whole 4x4 blocks. Decoded
    // pixels outside it must therefore match exactly, even in these lossy formats.
    void storeOnBlockTextureKeepsOtherBlocks() {
        QFETCH(uint32_t, type);
        const QList<QByteArray> textures = {Texture(type, Coordinates(64, 32))};
        const QList<QByteArray> images = {Image(8, 8, {Entry(0, 8, 4, 23, 19)}),
                                          Image(8, 8, {Entry(0, 32, 0, 63, 31)})};
        GraphicDB db;
        QVERIFY(Load(db, textures, &images));
        const QImage before = TexturePicture::LoadTexturePicture(db, 0);
        QVERIFY(ImagePicture::StoreImagePicture(db, 0, 0, Solid(4, 4, qRgba(0, 0, 0, 255))));
        const QImage after = TexturePicture::LoadTexturePicture(db, 0);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x)
                if (!QRect(8, 4, 16, 16).contains(x, y))
                    QCOMPARE(At(after, x, y), At(before, x, y));
        QCOMPARE(qRed(At(after, 12, 10)) + qGreen(At(after, 12, 10)) + qBlue(At(after, 12, 10)), 0);
        QVERIFY(qAlpha(At(after, 12, 10)) >= 240);
    }

    // Image 0's 8x8 rectangle starts at (60, 62), so only its 4x2 corner lies on the 64x64
    // texture; that part is written and the rest dropped. Image 1 starts at (64, 64), wholly
    // outside.
    void storeClipsRectanglePartlyOutside() {
        const QList<QByteArray> images = {Image(4, 4, {Entry(0, 60, 62, 67, 69)}),
                                          Image(4, 4, {Entry(0, 64, 64, 70, 70)})};
        GraphicDB db;
        QVERIFY(Load(db, Textures(), &images));
        const QImage before = TexturePicture::LoadTexturePicture(db, 0);
        QVERIFY(ImagePicture::StoreImagePicture(db, 0, 0, Solid(8, 8, qRgba(1, 2, 3, 255))));
        const QImage after = TexturePicture::LoadTexturePicture(db, 0);
        QCOMPARE(At(after, 60, 62), qRgba(1, 2, 3, 255));
        QCOMPARE(At(after, 63, 63), qRgba(1, 2, 3, 255));
        QCOMPARE(At(after, 59, 63), At(before, 59, 63));
        QCOMPARE(At(after, 63, 61), At(before, 63, 61));
        // Nothing of the second rectangle lies inside: nothing is written.
        const int undoBefore = db.history()->count();
        QVERIFY(!ImagePicture::StoreImagePicture(db, 1, 0, Solid(8, 8, qRgba(1, 2, 3, 255))));
        QCOMPARE(db.history()->count(), undoBefore);
    }

    void storeKeepsTheTextureType_data() {
        QTest::addColumn<int>("texture");
        QTest::newRow("DXT5") << 2;
        QTest::newRow("palette") << 3;
    }
    void storeKeepsTheTextureType() {
        QFETCH(int, texture);
        // The 4x4 rectangle at the texture's top-left corner is written red, and the type in the
        // TXUR header must survive the re-encode.
        const QList<QByteArray> images = {Image(4, 4, {Entry(texture, 0, 0, 3, 3)})};
        GraphicDB db;
        QVERIFY(Load(db, Textures(), &images));
        const int section = TexturePicture::TextureSection(db);
        const uint32_t type = TxurHeader::FromElement(db.GetElement(section, texture))->type;
        QVERIFY(ImagePicture::StoreImagePicture(db, 0, 0, Solid(4, 4, qRgba(255, 0, 0, 255))));
        const auto header = TxurHeader::FromElement(db.GetElement(section, texture));
        QCOMPARE(header->type, type);
        const QImage after = TexturePicture::LoadTexturePicture(db, texture);
        QVERIFY(qRed(At(after, 1, 1)) > 240);
        // The bottom-right pixel lies outside the rectangle and keeps its old colour: blue for
        // texture 2, green for texture 3. Either way its red stays low.
        QVERIFY(qRed(At(after, after.width() - 1, after.height() - 1)) < 16);
    }
};

} // namespace tst_imagepicture

VXG_TEST_GUILESS_MAIN(tst_imagepicture::TestImagePicture)
#include "tst_imagepicture.moc"
