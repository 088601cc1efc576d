/*
 * Checks the generated sample textures for a small set of 48 and a large set of 4000. Every
 * element must parse as a known texture type whose data size matches its type and dimensions, with
 * no bytes beyond the data. Block types must have sides divisible by 4, seven distinct types must
 * appear, and the total must stay under a size cap. A second test decodes each small-set texture,
 * requiring varied colour in each and at least one transparent top-left pixel across the set.
 */
#include "TestRegistry.h"
#include "sample/SampleSections.h"
#include "texture/TextureDecoder.h"
#include "texture/TxurHeader.h"

#include <QSet>
#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_sampletextures {

class TestSampleTextures : public QObject {
    Q_OBJECT
  private slots:
    void everyTextureIsWellFormed_data() {
        QTest::addColumn<bool>("large");
        QTest::addColumn<int>("count");
        QTest::newRow("small") << false << 48;
        QTest::newRow("large") << true << 4000;
    }
    // Runs once for each row of the _data slot, and QFETCH reads that row's columns.
    void everyTextureIsWellFormed() {
        QFETCH(bool, large);
        QFETCH(int, count);
        SampleContext ctx;
        ctx.large = large;
        ctx.textureCount = count;
        const QList<QByteArray> textures = SampleTextures(ctx);
        QCOMPARE(textures.size(), count);
        QSet<uint32_t> types;
        qint64 total = 0;
        for (const QByteArray& element : textures) {
            const auto header = TxurHeader::FromElement(element);
            QVERIFY(header);
            QVERIFY(TextureTypes::IsKnown(header->type));
            QCOMPARE(qint64(header->dataSize),
                     TextureTypes::DataSize(header->type, header->width, header->height));
            // The element is exactly header plus data, so nothing may trail after it and the
            // header's dataSize is checked twice, against the type's formula and against the real
            // length.
            QCOMPARE(element.size(), qsizetype(header->dataSize) + TxurHeader::Size);
            if (TextureTypes::IsBlockType(header->type))
                QVERIFY(header->width % 4 == 0 && header->height % 4 == 0);
            types.insert(header->type);
            total += element.size();
        }
        // Both rows need all seven types, so even the 48-texture set must cover every one.
        QCOMPARE(types.size(), 7);
        // Big enough to exercise the editor, small enough to build and load quickly.
        QVERIFY(total < (large ? 96 : 8) * 1024 * 1024);
    }

    void artworkHasContentAndTransparency() {
        SampleContext ctx;
        ctx.textureCount = 48;
        const QList<QByteArray> textures = SampleTextures(ctx);
        bool someTransparent = false;
        for (const QByteArray& element : textures) {
            const QImage picture = TextureDecoder::DecodeTexture(element);
            QVERIFY(!picture.isNull());
            QSet<QRgb> colours;
            // Sampling every second pixel in each direction reads a quarter of the picture, enough
            // to tell a flat fill, which fails the count of more than 8 colours, from real
            // artwork.
            for (int y = 0; y < picture.height(); y += 2)
                for (int x = 0; x < picture.width(); x += 2)
                    colours.insert(picture.pixel(x, y));
            QVERIFY(colours.size() > 8);
            // Only pixel (0,0) is tested, and one texture with it transparent is enough for the
            // whole set.
            someTransparent = someTransparent || qAlpha(picture.pixel(0, 0)) < 255;
        }
        QVERIFY(someTransparent);
    }
};

} // namespace tst_sampletextures

VXG_TEST_GUILESS_MAIN(tst_sampletextures::TestSampleTextures)
#include "tst_sampletextures.moc"
