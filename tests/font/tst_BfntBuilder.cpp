/*
 * Checks BfntBuilder, which packs a font strip into a base font element, by reading the result
 * back through BfntRecord. The strips come from FontFixtures, so every glyph texel has a known
 * value, and VerifyGlyphs can compare each defined slot's entry, position and decoded alpha with
 * the strip. One test pins every header field and offset of a worked example. The others vary
 * strip shape, baseline and marker, list the reason each refused strip gives, map pixel colours to
 * texels, and cover textures the builder must grow beyond its size estimate.
 */
#include "TestRegistry.h"
#include "FontFixtures.h"
#include "font/BfntBuilder.h"
#include "font/BfntRecord.h"

#include <QTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_BfntBuilder {

using namespace FontFixtures;

class tst_BfntBuilder : public QObject {
    Q_OBJECT
  private slots:
    void workedExample();
    void strips_data();
    void strips();
    void refusals_data();
    void refusals();
    void coverage_data();
    void coverage();
    void overflowingEstimateAddsBands();
    void glyphWiderThanTextureWidensIt();
    void blackFirstColumnStillGetsItsEntry();

  private:
    static BfntRecord Build(const QImage& strip);
    static void VerifyGlyphs(const BfntRecord& record, const QList<int>& widths, int flag);
};

// On refusal the helper logs the reason and wraps an empty array, so the record has no header and
// the caller's own checks fail.
BfntRecord tst_BfntBuilder::Build(const QImage& strip) {
    QString why;
    const auto bytes = BfntBuilder::BuildBfnt(strip, &why);
    if (!bytes)
        qWarning() << "refused:" << why;
    return BfntRecord(bytes.value_or(QByteArray()));
}

// Every defined glyph is where its entry says, with the strip's texels, a
// free column after it, and inside the texture.
void tst_BfntBuilder::VerifyGlyphs(const BfntRecord& record, const QList<int>& widths, int flag) {
    const int h = record.characterHeight();
    for (int k = 0; k < 256; ++k) {
        const bool defined = k < widths.size() && widths[k] >= 2;
        QCOMPARE(record.isDefined(k), defined);
        if (!defined)
            continue;
        const auto info = record.charInfo(k);
        QVERIFY2(info, qPrintable(QString::number(k)));
        // With the marker at (0, 0), every entry is one column wider than the strip's glyph, and
        // that extra column decodes to alpha 0.
        QCOMPARE(info->width, widths[k] + flag);
        // The + 1 keeps a free texel column after each glyph inside the texture.
        QVERIFY(info->x + info->width + 1 <= record.textureWidth());
        const QImage glyph = record.decodeGlyph(k, Qt::white);
        for (int i = 0; i < h; ++i)
            for (int j = 0; j < info->width; ++j)
                QCOMPARE(qAlpha(glyph.pixel(j, i)), j < widths[k] ? Texel(k, j, i) : 0);
    }
}

void tst_BfntBuilder::workedExample() {
    const QImage strip = Strip(12, 3, LatinWidths());
    QCOMPARE(strip.width(), 732);
    QCOMPARE(strip.height(), 13);
    const auto bytes = BfntBuilder::BuildBfnt(strip);
    QVERIFY(bytes);
    // 10920 = 1052 bytes before the texture + 9108 texels + 95 entries of 8 bytes.
    QCOMPARE(bytes->size(), 10920);
    const BfntRecord record(*bytes);
    QCOMPARE(record.reloc(), 20);
    QCOMPARE(record.nreloc(), 258);
    // 99 is one free column plus 14 footprints of 7 (6 glyph columns and a free one). 92 is one
    // free row plus 7 bands of 13, because 95 glyphs at 14 per band need 7 bands.
    QCOMPARE(record.textureWidth(), 99);
    QCOMPARE(record.textureHeight(), 92);
    QCOMPARE(record.textureSize(), 9108u);
    QCOMPARE(record.characterHeight(), 12);
    QCOMPARE(record.baseline(), 3);
    QCOMPARE(record.glType(), 5121u);
    // The 256-slot table of 4-byte offsets runs from 28 to 1052, and the texture follows it
    // directly.
    QCOMPARE(record.texturePtr(), 1052u);
    QCOMPARE(record.tablePtr(), 28u);
    QCOMPARE(record.tableEntry(0x1F), -1);
    QCOMPARE(record.tableEntry(0x20), 1052 + 9108);
    // The entries follow the texture in slot order at 8 bytes each, so 0x7E, the 95th defined
    // slot, sits 94 × 8 bytes after 0x20.
    QCOMPARE(record.tableEntry(0x7E), 1052 + 9108 + 94 * 8);
    // Fourteen 7-column footprints per band of 13 rows, after the empty first row and column.
    for (int k = 0; k < 95; ++k) {
        const auto info = record.charInfo(0x20 + k);
        QVERIFY(info);
        // For example, k = 15 (slot 0x2F) is the second footprint of the second band, at x = 8, y
        // = 14.
        QCOMPARE(info->x, 1 + 7 * (k % 14));
        QCOMPARE(info->y, 1 + 13 * (k / 14));
    }
    QCOMPARE(bytes->mid(1052 + 9108, 3), QByteArray(3, '\0')); // the unused bytes of an entry
    // The fourth byte of an entry holds the glyph's width, 6 here.
    QCOMPARE(int(uchar(bytes->at(1052 + 9108 + 3))), 6);
    VerifyGlyphs(record, LatinWidths(), 0);
    QVERIFY(!record.isDamaged());
}

void tst_BfntBuilder::strips_data() {
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<int>("baseline");
    QTest::addColumn<int>("expectedBaseline");

    QList<int> single = LatinWidths();
    single['A'] = 1; // a one-column glyph reads back as undefined
    QTest::newRow("width-1 glyph") << single << false << 2 << 2;
    QTest::newRow("marker at (0, 0)") << LatinWidths() << true << 2 << 2;
    // Going by the row names, a baseline argument b marks row 12 − b. So 11 marks row 1 and reads
    // back as 0, the same as 0 marking the last row, while 10 marks row 2 and reads back as 10.
    QTest::newRow("baseline in row 1") << LatinWidths() << false << 11 << 0;
    QTest::newRow("baseline in the last row") << LatinWidths() << false << 0 << 0;
    QTest::newRow("baseline in row 2") << LatinWidths() << false << 10 << 10;
    QList<int> fewer = LatinWidths(9).mid(0, 200); // slots past the strip stay undefined
    QTest::newRow("fewer than 256 slots") << fewer << false << 4 << 4;
    // Short strips whose size estimate (which counts 256 slots) comes out at nothing or less.
    QTest::newRow("ten 3-column glyphs") << QList<int>(10, 3) << false << 2 << 2;
    QTest::newRow("three 5-column glyphs") << QList<int>{5, 5, 5} << false << 2 << 2;
    QTest::newRow("short strip, marker at (0, 0)") << QList<int>{4, 1, 7, 2} << true << 2 << 2;
}

void tst_BfntBuilder::strips() {
    QFETCH(QList<int>, widths);
    QFETCH(bool, flag);
    QFETCH(int, baseline);
    QFETCH(int, expectedBaseline);
    const BfntRecord record = Build(Strip(12, baseline, widths, flag));
    QVERIFY(record.hasHeader());
    QCOMPARE(record.baseline(), expectedBaseline);
    QCOMPARE(record.characterHeight(), 12);
    VerifyGlyphs(record, widths, flag ? 1 : 0);
}

void tst_BfntBuilder::refusals_data() {
    QTest::addColumn<QImage>("strip");
    QTest::addColumn<QString>("why");
    // Each row pairs a strip with the exact reason string the builder must give for refusing it.
    QTest::newRow("no glyph") << Strip(12, 2, QList<int>(256, 1)) << "the strip defines no character";
    QList<int> many = LatinWidths();
    many.append(6);
    QTest::newRow("more than 256 slots") << Strip(12, 2, many) << "the strip holds more than 256 characters";
    QTest::newRow("empty picture") << QImage() << "the picture is not a font strip";
    // A 256-row strip is refused, and the message puts the limit at 255 rows.
    QTest::newRow("taller than 256 rows")
        << Strip(256, 2, LatinWidths()) << "the characters are taller than 255 rows";
    QList<int> wide = LatinWidths();
    // 300 columns is more than the single width byte of an entry can hold.
    wide['W'] = 300;
    QTest::newRow("glyph wider than 255") << Strip(12, 2, wide) << "a character is wider than 255 texels";
}

void tst_BfntBuilder::refusals() {
    QFETCH(QImage, strip);
    QFETCH(QString, why);
    QString reason;
    // On refusal BuildBfnt yields an empty optional and fills in the reason.
    QVERIFY(!BfntBuilder::BuildBfnt(strip, &reason));
    QCOMPARE(reason, why);
}

void tst_BfntBuilder::coverage_data() {
    QTest::addColumn<QRgb>("pixel");
    QTest::addColumn<int>("texel");
    QTest::newRow("grey") << qRgba(200, 200, 200, 255) << 200;
    // A texel is the mean of red, green and blue, with alpha left out: pure red gives 255 / 3 =
    // 85, and (90, 90, 90, 90) still gives 90.
    QTest::newRow("pure red") << qRgba(255, 0, 0, 255) << 85;
    QTest::newRow("white") << qRgba(255, 255, 255, 255) << 255;
    QTest::newRow("alpha ignored") << qRgba(90, 90, 90, 90) << 90;
}

void tst_BfntBuilder::coverage() {
    QFETCH(QRgb, pixel);
    QFETCH(int, texel);
    QImage strip = Strip(12, 2, LatinWidths());
    const int column = 1 + 0x20 + 6 * 0 + 0; // first column of slot 0x20
    strip.setPixel(column + 1, 5, pixel);
    const BfntRecord record = Build(strip);
    const auto info = record.charInfo(0x20);
    QVERIFY(info);
    // Strip row 5 is glyph row 4, because the strip has one row above the glyphs, so the pixel
    // lands at (x + 1, y + 4) from the entry's corner.
    const int at = record.texturePtr() + (info->y + 4) * record.textureWidth() + info->x + 1;
    QCOMPARE(int(uchar(record.bytes()[at])), texel);
}

void tst_BfntBuilder::overflowingEstimateAddsBands() {
    // Many narrow glyphs keep the average small; a few wide ones overflow the bands it allows.
    QList<int> widths(256, 1);
    for (int c = 0x20; c < 0x80; ++c)
        widths[c] = c < 0x70 ? 2 : 40;
    const QImage strip = Strip(12, 2, widths);
    const BfntRecord record = Build(strip);
    QVERIFY(record.hasHeader());
    VerifyGlyphs(record, widths, 0);
    int lastBandEnd = 0;
    for (int c = 0x20; c < 0x80; ++c)
        lastBandEnd = qMax(lastBandEnd, record.charInfo(c)->y + 12);
    // Each band ends 12 rows below its entry's y, and every one must end inside the texture.
    QVERIFY(lastBandEnd < record.textureHeight());
    // The estimate (121 x 105, eight bands) holds only eight of the ten bands
    // the packing needs; the width stays as estimated.
    QCOMPARE(record.textureWidth(), 121);
    // With 121 columns a band holds 40 of the 2-column glyphs (1 + 40 × 3 = 121) or two of the
    // 40-column ones (a third would need 1 + 3 × 41 = 124). That makes 2 + 8 = 10 bands of 13
    // rows, plus the free first row, for 131 rows.
    QCOMPARE(record.textureHeight(), 10 * 13 + 1);
    QVERIFY(!record.isDamaged());
}

void tst_BfntBuilder::glyphWiderThanTextureWidensIt() {
    QList<int> widths = LatinWidths(2);
    widths['M'] = 200;
    const BfntRecord record = Build(Strip(12, 2, widths));
    QVERIFY(record.hasHeader());
    // The texture needs a free column, the 200-column 'M' and a free column after it, which comes
    // to 202.
    QVERIFY(record.textureWidth() >= 202);
    VerifyGlyphs(record, widths, 0);
}

void tst_BfntBuilder::blackFirstColumnStillGetsItsEntry() {
    // Slot 0 begins at column 1 even without a marker there; its entry must
    // still fit in the record.
    QImage strip = Strip(12, 2, LatinWidths());
    QList<int> widths = LatinWidths();
    strip.setPixel(1, 0, FontStrip::OpaqueBlack);
    strip.setPixel(2, 0, FontStrip::OpaqueBlack); // slot 0 now runs from column 1 to the next marker
    const BfntRecord record = Build(strip);
    QVERIFY(record.hasHeader());
    QVERIFY(record.charInfo(0));
    // Not damaged means the merged slot's entry and texels still lie inside the element.
    QVERIFY(!record.isDamaged());
}

} // namespace tst_BfntBuilder

VXG_TEST_MAIN(tst_BfntBuilder::tst_BfntBuilder)
#include "tst_BfntBuilder.moc"
