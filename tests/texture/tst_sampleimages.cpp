/*
 * Loads the generated sample database once, in the small layout, and checks its image section. The
 * tool images have the expected entry counts and sizes, each tool range loads, and tool tiles
 * never overlap on their shared artwork sheets. Ordinary images vary in entry count and offsets,
 * and the large layout is loaded separately for its own counts. Record and every test depend on
 * initTestCase having loaded the database and found the image section.
 */
#include "TestRegistry.h"
#include "sample/SampleSections.h"
#include "db/GraphicDB.h"
#include "sample/SampleDatabase.h"
#include "texture/ImageDescription.h"
#include "texture/ImagePicture.h"
#include "texture/ImageRecord.h"
#include "texture/TexturePicture.h"

#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_sampleimages {

class TestSampleImages : public QObject {
    Q_OBJECT

    GraphicDB m_db;
    // Stays -1 until initTestCase finds the image section.
    int m_images = -1;

    ImageRecord Record(int image) const { return ImageRecord(m_db.GetElement(m_images, image)); }

  private slots:
    void initTestCase() {
        // Build(false) gives the small layout, and loading it must return DbOk.
        QCOMPARE(m_db.LoadBytes(SampleDatabase::Build(false), false), int(DbOk));
        m_images = ImagePicture::ImageSection(m_db);
        QVERIFY(m_images >= 0);
    }

    // Every image element a composition tool reads, at the small layout's sizes.
    void toolImagesHaveTheirSizes_data() {
        QTest::addColumn<QList<int>>("images");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QSize>("size");
        // Resting images have one entry and blinking images two, and every entry has the same
        // size.
        QTest::newRow("tire diagnosis, resting") << QList<int>{792, 794, 796, 798} << 1 << QSize(29, 48);
        QTest::newRow("tire diagnosis, blinking") << QList<int>{791, 793, 795, 797} << 2 << QSize(29, 48);
        QTest::newRow("OBD tires, one state") << QList<int>{810, 812, 814, 816} << 1 << QSize(35, 58);
        QTest::newRow("OBD tires, two states") << QList<int>{809, 811, 813, 815} << 2 << QSize(35, 58);
        QTest::newRow("doors, top") << QList<int>{288, 287} << 1 << QSize(40, 28);
        QTest::newRow("doors, right rear") << QList<int>{330, 281} << 1 << QSize(12, 25);
        QTest::newRow("doors, tail") << QList<int>{290, 289} << 1 << QSize(36, 9);
        QTest::newRow("park assist, rear right") << QList<int>{616, 617, 618, 615} << 1 << QSize(36, 40);
        QTest::newRow("park assist, middle") << QList<int>{669} << 1 << QSize(31, 51);
        QTest::newRow("main page top") << QList<int>{707} << 1 << QSize(480, 35);
        QTest::newRow("main page left") << QList<int>{70, 420} << 1 << QSize(188, 199);
        QTest::newRow("main page right") << QList<int>{0} << 1 << QSize(292, 199);
        QTest::newRow("compass 1") << QList<int>{434, 438, 449, 375} << 1 << QSize(64, 64);
        QTest::newRow("compass 2") << QList<int>{450, 465, 347} << 1 << QSize(48, 48);
    }
    void toolImagesHaveTheirSizes() {
        QFETCH(QList<int>, images);
        QFETCH(int, entries);
        QFETCH(QSize, size);
        for (int image : images) {
            // Every entry of each listed image is loaded and compared, not only the first.
            QCOMPARE(Record(image).count(), entries);
            for (int e = 0; e < entries; ++e)
                QCOMPARE(ImagePicture::LoadImagePicture(m_db, image, e).size(), size);
        }
    }

    void everyToolRangeIsFilled() {
        // Ranges are inclusive, and only entry 0 of each image is loaded.
        for (const auto& [first, last] :
             QList<QPair<int, int>>{{280, 292}, {615, 669}, {789, 798}, {809, 816}, {434, 465}})
            for (int image = first; image <= last; ++image)
                QVERIFY2(!ImagePicture::LoadImagePicture(m_db, image, 0).isNull(),
                         qPrintable(QString::number(image)));
    }

    // A tool writing one tile must not touch another's pixels: tiles on a
    // sheet never overlap, unless one entry shows another image's tile.
    void toolTilesOwnTheirRectangles() {
        // Rectangles already claimed, keyed by texture index, so each tile is compared only with
        // tiles on the same sheet.
        QHash<int, QList<QRect>> taken;
        for (int image = 0; image < m_db.GetElementCount(m_images); ++image) {
            const ImageRecord record = Record(image);
            const auto entries = record.entries();
            for (int e = 0; e < entries.size(); ++e) {
                const ImageEntry& entry = entries[e];
                const QRect rect(entry.left, entry.top, entry.width(), entry.height());
                const QImage texture = TexturePicture::LoadTexturePicture(m_db, entry.texture);
                // Entries whose texture does not load are skipped rather than failed.
                if (texture.isNull())
                    continue;
                QVERIFY(texture.rect().contains(rect));
                // The tools' artwork sheets follow every texture of the sample list.
                const bool toolSheet =
                    texture.width() == 512 && entry.texture >= 48 + SampleWideTextureCount();
                // Only tool sheets are checked: a texture 512 wide, indexed at or after 48 +
                // SampleWideTextureCount(). Entry 0 of the blinking tire images 791, 793, 795 and
                // 797 is exempt, and every other tile must miss all earlier tiles on its sheet.
                if (!toolSheet || (image >= 791 && image <= 797 && image % 2 == 1 && e == 0))
                    continue;
                for (const QRect& other : taken[entry.texture])
                    QVERIFY2(!other.intersects(rect), qPrintable(QString::number(image)));
                taken[entry.texture].append(rect);
            }
        }
    }

    void ordinaryImagesAreVaried() {
        // Counts images by their number of entries, capped at 4, so index 4 holds four or more.
        int slideShows[5] = {};
        int missing = 0, parts = 0, empty = 0;
        for (int image = 0; image < m_db.GetElementCount(m_images); ++image) {
            const ImageRecord record = Record(image);
            // Images with no element count as empty and contribute nothing else.
            if (!m_db.HasElement(m_images, image)) {
                ++empty;
                continue;
            }
            ++slideShows[qMin(record.count(), 4)];
            for (const ImageEntry& e : record.entries()) {
                missing += ImageDescription::TextureTypeText(m_db, e.texture) == "N/A";
                // An entry with a left or top offset above zero shows only part of its texture.
                parts += e.left > 0 || e.top > 0;
            }
        }
        QCOMPARE(missing, 0); // the sample passes the integrity check: every entry names a texture
        // Some images must have two entries, some three, and some four or more.
        QVERIFY(slideShows[2] > 0 && slideShows[3] > 0 && slideShows[4] > 0);
        QVERIFY(parts > 20);
        QVERIFY(empty > 0);
    }

    void largeSampleHasItsImages() {
        GraphicDB large;
        QCOMPARE(large.LoadBytes(SampleDatabase::Build(true), false), int(DbOk));
        const int section = ImagePicture::ImageSection(large);
        // The large layout has exactly 2400 image elements and at least 4000 textures, while image
        // 792 keeps its 29x48 size from the small layout.
        QCOMPARE(large.GetElementCount(section), 2400);
        QVERIFY(large.GetElementCount(TexturePicture::TextureSection(large)) >= 4000);
        QCOMPARE(ImagePicture::LoadImagePicture(large, 792, 0).size(), QSize(29, 48));
    }
};

} // namespace tst_sampleimages

VXG_TEST_GUILESS_MAIN(tst_sampleimages::TestSampleImages)
#include "tst_sampleimages.moc"
