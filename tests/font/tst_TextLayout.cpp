/*
 * Tests TextLayout against a hand-built font database and against translated samples. HandDatabase
 * builds two base font pages and a FONT element that maps code pages to base fonts. Each test
 * builds a layout from the database and a FONT element index, then checks lay's line widths, total
 * height, missing characters and drawability, or the picture and the Why text. The rows of
 * lay_data are worked cases of the width arithmetic for that database.
 */
#include "TestRegistry.h"
#include "FontFixtures.h"
#include "TranslationFixture.h"
#include "font/BfntBuilder.h"
#include "font/TextLayout.h"

#include <QtTest>

// Registered so the list of missing characters can serve as a QTest data column and be compared
// with QCOMPARE.
Q_DECLARE_METATYPE(QList<TextLayout::Missing>)

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_TextLayout {

using Missing = TextLayout::Missing;
using Reason = TextLayout::Reason;

namespace {

// Every glyph strip is this many rows tall, so lineHeight equals it and each laid line adds
// exactly this much to the result's height.
constexpr int Height = 10;

// Page 00: A 6 columns, B 4, space 3; page 01: only 0x41 (Ł), 5 columns;
// page 02 names base font 5, which does not exist; nothing else is mapped.
bool HandDatabase(GraphicDB& db) {
    QList<int> latin(256, 1);
    latin['A'] = 6;
    latin['B'] = 4;
    latin[' '] = 3;
    QList<int> extended(256, 1);
    extended[0x41] = 5;
    const auto page0 = BfntBuilder::BuildBfnt(FontFixtures::Strip(Height, 2, latin));
    const auto page1 = BfntBuilder::BuildBfnt(FontFixtures::Strip(Height, 2, extended));
    if (!page0 || !page1)
        return false;
    return FontFixtures::MakeDatabase(db,
                                      {{"BFNT2000", {*page0, *page1}},
                                       {"FONT2007", {FontFixtures::FontElement({{0, 0}, {1, 1}, {2, 5}})}}});
}

QString Cr(const char* utf8) {
    // Test strings write a line break as '|', which becomes a carriage return, the break that lay
    // splits lines on, so "A|BB" lays out as two lines.
    return QString::fromUtf8(utf8).replace(u'|', QChar(13));
}

} // namespace

class tst_TextLayout : public QObject {
    Q_OBJECT
  private slots:
    void lay_data();
    void lay();
    void pictureShowsGlyphsAndBoxes();
    void missingFontElementMapsNothing();
    void translatedSample_data();
    void translatedSample();
};

void tst_TextLayout::lay_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<QList<Missing>>("missing");
    // A and B sit on one line, 6 + 4 = 10 columns.
    QTest::newRow("glyphs side by side") << Cr("AB") << QList<int>{10} << QList<Missing>{};
    // A, space and B give 6 + 3 + 4 = 13.
    QTest::newRow("space counts") << Cr("A B") << QList<int>{13} << QList<Missing>{};
    // Each line is measured separately: A gives 6, and BB gives 4 + 4 = 8.
    QTest::newRow("line break") << Cr("A|BB") << QList<int>{6, 8} << QList<Missing>{};
    QTest::newRow("empty text is one empty line") << QString() << QList<int>{0} << QList<Missing>{};
    QTest::newRow("break alone makes two lines") << Cr("|") << QList<int>{0, 0} << QList<Missing>{};
    // C has no glyph on page 00, so it adds no width and is listed with base font 0.
    QTest::newRow("slot undefined") << Cr("AC") << QList<int>{6}
                                    << QList<Missing>{{u'C', Reason::SlotUndefined, 0}};
    // C is used three times but listed only once.
    QTest::newRow("each missing character once")
        << Cr("CACC") << QList<int>{6} << QList<Missing>{{u'C', Reason::SlotUndefined, 0}};
    // Ł is U+0141, which is page 01, slot 41, 5 columns wide, so 6 + 5 = 11.
    QTest::newRow("second page") << Cr("AŁ") << QList<int>{11} << QList<Missing>{};
    QTest::newRow("slot undefined on second page")
        << Cr("Ał") << QList<int>{6} << QList<Missing>{{u'\u0142', Reason::SlotUndefined, 1}};
    QTest::newRow("block names a missing base font")
        << Cr("\u0241") << QList<int>{0} << QList<Missing>{{u'\u0241', Reason::NoBaseFont, 5}};
    QTest::newRow("no block for the page")
        << Cr("ЖA") << QList<int>{6} << QList<Missing>{{u'\u0416', Reason::NoBlock, -1}};
    QTest::newRow("surrogate halves are units of their own")
        << QString::fromUtf8("😀") << QList<int>{0}
        << QList<Missing>{{u'\xD83D', Reason::NoBlock, -1}, {u'\xDE00', Reason::NoBlock, -1}};
}

void tst_TextLayout::lay() {
    QFETCH(QString, text);
    QFETCH(QList<int>, widths);
    QFETCH(QList<Missing>, missing);
    GraphicDB db;
    QVERIFY(HandDatabase(db));
    const TextLayout layout(db, 0);
    QVERIFY(layout.exists());
    QCOMPARE(layout.lineHeight(), Height);
    const TextLayout::Result result = layout.lay(text);
    QCOMPARE(result.lineWidths, widths);
    // The height is the line count times Height, so "A|BB" gives 2 × 10 = 20.
    QCOMPARE(result.height, int(widths.size()) * Height);
    QCOMPARE(result.missing, missing);
    // The result is drawable exactly when no character is missing.
    QCOMPARE(result.drawable(), missing.isEmpty());
}

void tst_TextLayout::pictureShowsGlyphsAndBoxes() {
    GraphicDB db;
    QVERIFY(HandDatabase(db));
    const TextLayout layout(db, 0);
    const QImage picture = layout.picture(Cr("AC|B"), Qt::white, Qt::red);
    const int box = TextLayout::PlaceholderWidth(Height);
    // The first line is A plus the placeholder box for C, and the second line is B alone. The
    // picture width is therefore 6 + box, and the height is two lines.
    QCOMPARE(picture.size(), QSize(6 + box, 2 * Height));
    // The glyphs are the base font's, texel for texel.
    const BfntRecord page0(db.GetElement(0, 0));
    const QImage a = page0.decodeGlyph('A', Qt::white);
    const QImage b = page0.decodeGlyph('B', Qt::white);
    QCOMPARE(picture.copy(0, 0, 6, Height), a);
    QCOMPARE(picture.copy(0, Height, 4, Height), b);
    // The missing C is a red box after the A, and nothing else is red.
    int red = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == qRgb(255, 0, 0)) {
                ++red;
                // Every red pixel must lie right of the A's six columns and on the first line.
                QVERIFY(x >= 6 && y < Height);
            }
    // With Height 10, at least 14 red pixels must be present.
    QVERIFY(red >= 2 * (Height - 3));
}

void tst_TextLayout::missingFontElementMapsNothing() {
    GraphicDB db;
    QVERIFY(HandDatabase(db));
    // FONT element 7 does not exist, so exists is false and even A is reported as having no block.
    const TextLayout layout(db, 7);
    QVERIFY(!layout.exists());
    QCOMPARE(layout.lay(Cr("A")).missing, (QList<Missing>{{u'A', Reason::NoBlock, -1}}));
}

void tst_TextLayout::translatedSample_data() {
    QTest::addColumn<int>("font");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("why"); // every missing character: code and reason, in first-use order
    // Each reason text comes from TextLayout::Why, and the list is joined with "; " in first-use
    // order.
    QTest::newRow("Polish, small font: page 01 mapped, Ł only")
        << TranslationFixture::SmallFont << TranslationFixture::PolishText()
        << "U+017C slot 7C undefined in BFNT 0006; U+0107 slot 07 undefined in BFNT 0006; "
           "U+0119 slot 19 undefined in BFNT 0006; U+015B slot 5B undefined in BFNT 0006; "
           "U+0105 slot 05 undefined in BFNT 0006; U+017A slot 7A undefined in BFNT 0006; "
           "U+0144 slot 44 undefined in BFNT 0006";
    QTest::newRow("Polish, large font: page 01 unmapped")
        << TranslationFixture::LargeFont << TranslationFixture::PolishText()
        << "U+017C no block for page 01; U+0142 no block for page 01; U+0107 no block for page 01; "
           "U+0119 no block for page 01; U+015B no block for page 01; U+0105 no block for page 01; "
           "U+017A no block for page 01; U+0144 no block for page 01";
    QTest::newRow("Greek: page 03 drawn, page 1F unmapped")
        << TranslationFixture::SmallFont << TranslationFixture::GreekText() << "U+1F08 no block for page 1F";
}

void tst_TextLayout::translatedSample() {
    QFETCH(int, font);
    QFETCH(QString, text);
    QFETCH(QString, why);
    GraphicDB db;
    QVERIFY(TranslationFixture::Load(db));
    QStringList found;
    const TextLayout layout(db, font);
    // The text is written as a text record and read back, so the layout sees it as it would be
    // stored in an element.
    for (const Missing& m : layout.lay(TextRecord::StoredText(TextRecord::TextToFile(text))).missing)
        found.append(QString::asprintf("U+%04X ", unsigned(m.code)) + TextLayout::Why(m));
    QCOMPARE(found.join(QStringLiteral("; ")), why);
}

} // namespace tst_TextLayout

VXG_TEST_MAIN(tst_TextLayout::tst_TextLayout)
#include "tst_TextLayout.moc"
