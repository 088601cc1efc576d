/*
 * Checks the strip picture that stands for a base font. FontStrip::FromBfnt draws a BfntRecord as
 * an image one row taller than the font, with marker pixels in row 0 where each slot's columns
 * start and a marker in column 0 at the baseline row; BfntBuilder::BuildBfnt reads such an image
 * back. The tests pin the layout, in which column 0 is followed by at least one column for every
 * one of the 256 slots. They check that export followed by import keeps glyphs and that Compose
 * refits pictures of other heights. They also check FontStripFile's export, import and messages
 * for success and for each failure result.
 */
#include "TestRegistry.h"
#include "FontFixtures.h"
#include "font/BfntBuilder.h"
#include "font/BfntRecord.h"
#include "font/FontStripFile.h"
#include "texture/PictureFile.h"

#include <QTemporaryDir>
#include <QTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_FontStrip {

using namespace FontFixtures;

namespace {
// Returns an empty array when the file cannot be opened.
QByteArray TestBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// Writes a 12-row strip with baseline 3 as a 32-bit BMP and returns its path, for an import that
// must get past loading and building.
QString TestStripFile(const QTemporaryDir& dir) {
    const QString path = dir.filePath("strip.bmp");
    PictureFile::SaveBmp32(path, Strip(12, 3, LatinWidths()));
    return path;
}
} // namespace

class tst_FontStrip : public QObject {
    Q_OBJECT
  private slots:
    void emptyFontIs257Columns();
    void exportLayout();
    void exportImportKeepsGlyphs_data();
    void exportImportKeepsGlyphs();
    void baselineAtTheTopAddsAColumn();
    void zeroWidthGlyphGetsOneColumn();
    void composeFitsOtherHeights();
    void fileRoundTrip();
    void fileFailures();
    void anyMarkerColourAndOpaquePictures();
};

void tst_FontStrip::emptyFontIs257Columns() {
    // With no character entries, every slot still takes one column: 1 + 256 = 257 wide, and 10 + 1
    // = 11 rows high.
    const QImage strip = FontStrip::FromBfnt(BfntRecord(HandBfnt(10, 2, 4, 4, 1052, 28, 1100, {})));
    QCOMPARE(strip.size(), QSize(257, 11));
    for (int x = 1; x < 257; ++x) {
        QCOMPARE(strip.pixel(x, 0), FontStrip::Marker);
        for (int y = 1; y < 11; ++y)
            QCOMPARE(strip.pixel(x, y), FontStrip::OpaqueBlack); // undefined rows are opaque black
    }
    QCOMPARE(strip.pixel(0, 8), FontStrip::Marker); // row HeightCharacter - Baseline
    QCOMPARE(strip.pixel(0, 0), FontStrip::OpaqueBlack);
}

void tst_FontStrip::exportLayout() {
    const BfntRecord record(HandBfnt(4, 1, 16, 8, 1052, 28, 1200, {{1, 3, 5, 1}}));
    const QImage strip = FontStrip::FromBfnt(record);
    // Slot 1 is 3 wide and the other 255 slots take one column each, after column 0.
    QCOMPARE(strip.width(), 1 + 255 + 3);
    // Slot 0 is column 1, slot 1 columns 2 to 4: a marker, then black.
    QCOMPARE(strip.pixel(2, 0), FontStrip::Marker);
    QCOMPARE(strip.pixel(3, 0), FontStrip::OpaqueBlack);
    QCOMPARE(strip.pixel(4, 0), FontStrip::OpaqueBlack);
    QCOMPARE(strip.pixel(5, 0), FontStrip::Marker);
    const int v = Texel(0, 5 + 1, 1 + 2);
    QCOMPARE(strip.pixel(3, 3), qRgba(v, v, v, 255));
}

void tst_FontStrip::exportImportKeepsGlyphs_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("baseline");
    QTest::newRow("12, baseline 3") << 12 << 3;
    QTest::newRow("24, baseline 0") << 24 << 0;
    // Height 8 with baseline 7 puts the baseline marker in row 8 - 7 = 1, which reads back as
    // baseline 0.
    QTest::newRow("baseline in row 1") << 8 << 7;
}

void tst_FontStrip::exportImportKeepsGlyphs() {
    QFETCH(int, height);
    QFETCH(int, baseline);
    const auto built = BfntBuilder::BuildBfnt(Strip(height, baseline, LatinWidths(5)));
    QVERIFY(built);
    const BfntRecord original(*built);
    // The export is fed straight back to the builder, with no file in between.
    const auto rebuilt = BfntBuilder::BuildBfnt(FontStrip::FromBfnt(original));
    QVERIFY(rebuilt);
    const BfntRecord copy(*rebuilt);
    QCOMPARE(copy.characterHeight(), height);
    QCOMPARE(copy.baseline(), baseline >= height - 1 ? 0 : baseline); // rows 0 and 1 are never read
    QCOMPARE(copy.definedSlots(), original.definedSlots());
    for (int c : original.definedSlots())
        QCOMPARE(copy.decodeGlyph(c, Qt::white), original.decodeGlyph(c, Qt::white));
}

void tst_FontStrip::baselineAtTheTopAddsAColumn() {
    // Baseline = HeightCharacter marks pixel (0, 0): each glyph gets one more, empty, column.
    const BfntRecord record(HandBfnt(4, 4, 16, 8, 1052, 28, 1200, {{1, 3, 5, 1}}));
    const QImage strip = FontStrip::FromBfnt(record);
    QCOMPARE(strip.pixel(0, 0), FontStrip::Marker);
    const BfntRecord copy(*BfntBuilder::BuildBfnt(strip));
    const QImage a = record.decodeGlyph(1, Qt::white), b = copy.decodeGlyph(1, Qt::white);
    // The 3-wide glyph comes back 4 wide: its first 3 columns match the original and the extra
    // column is fully transparent.
    QCOMPARE(b.width(), 4);
    QCOMPARE(b.copy(0, 0, 3, 4), a);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(qAlpha(b.pixel(3, i)), 0);
}

void tst_FontStrip::zeroWidthGlyphGetsOneColumn() {
    // Slot 0 has width 0 but still takes column 1, so slot 1 starts at column 2 and the strip is
    // as wide as with slot 0 undefined.
    const BfntRecord record(HandBfnt(4, 1, 16, 8, 1052, 28, 1200, {{0, 0, 1, 1}, {1, 3, 5, 1}}));
    const QImage strip = FontStrip::FromBfnt(record);
    QCOMPARE(strip.width(), 1 + 255 + 3);
    QCOMPARE(strip.pixel(1, 0), FontStrip::Marker);
    QCOMPARE(strip.pixel(2, 0), FontStrip::Marker); // slot 1 starts right after
}

void tst_FontStrip::composeFitsOtherHeights() {
    QImage tall(3, 20, QImage::Format_ARGB32_Premultiplied);
    tall.fill(Qt::white);
    int refitted = 0;
    // The 20-row picture is refitted to 10 rows and counted once; the null picture takes a single
    // column, giving 1 + 3 + 1 = 5 columns and 10 + 1 = 11 rows.
    const QImage strip = FontStrip::Compose(10, 2, {tall, QImage()}, &refitted);
    QCOMPARE(refitted, 1);
    QCOMPARE(strip.size(), QSize(1 + 3 + 1, 11));
    QCOMPARE(strip.pixel(2, 10), qRgba(255, 255, 255, 255));
}

void tst_FontStrip::fileRoundTrip() {
    QTemporaryDir dir;
    GraphicDB db;
    const auto built = BfntBuilder::BuildBfnt(Strip(12, 3, LatinWidths()));
    // Element 0 starts empty, so an import into it can be compared against the built bytes and
    // undone back to empty.
    QVERIFY(MakeDatabase(db, {{"BFNT2000", {QByteArray(), *built}}}));
    QCOMPARE(FontStripFile::FileName(1), QString("BFNT0001.BMP"));
    const QString path = dir.filePath(FontStripFile::FileName(1));
    QCOMPARE(FontStripFile::Export(db, 0, 1, path), FontStripFile::Result::Done);
    QCOMPARE(TestBytes(path).left(2), QByteArray("BM"));
    // The BMP is 12 + 1 = 13 rows high.
    QCOMPARE(PictureFile::Load(path).size(), QSize(732, 13));
    // Export writes only the strip; no file with the _TM suffix appears beside it.
    QVERIFY(!QFile::exists(dir.filePath("BFNT0001_TM.BMP")));
    // Export reads element 1 and import writes element 0 of section 0; the bytes rebuilt from the
    // file must equal the original exactly.
    QCOMPARE(FontStripFile::Import(db, 0, 0, path), FontStripFile::Result::Done);
    QCOMPARE(db.GetElement(0, 0), *built);
    QCOMPARE(db.history()->count(), 1);
    db.history()->undo();
    QVERIFY(db.GetElement(0, 0).isEmpty());
}

void tst_FontStrip::fileFailures() {
    QTemporaryDir dir;
    GraphicDB db;
    QVERIFY(MakeDatabase(db, {{"BFNT2000", {QByteArray()}}}));
    const QString missing = dir.filePath("none.bmp");
    QCOMPARE(FontStripFile::Import(db, 0, 0, missing), FontStripFile::Result::LoadFailed);
    // The bool changes nothing in the error texts shown here.
    QCOMPARE(FontStripFile::Message(FontStripFile::Result::LoadFailed, missing, false),
             "Error loading " + missing);
    const QString blank = dir.filePath("blank.png");
    QImage empty(300, 13, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::black);
    QVERIFY(PictureFile::SavePng(blank, empty));
    QString why;
    // The all-black picture has no markers, so building fails and why receives the cause, which
    // Message adds on a second line.
    QCOMPARE(FontStripFile::Import(db, 0, 0, blank, &why), FontStripFile::Result::BuildFailed);
    QCOMPARE(FontStripFile::Message(FontStripFile::Result::BuildFailed, blank, false, why),
             QString("Error loading BFNT\nthe strip defines no character"));
    // The strip is valid, but the section has no element 5, so only the database update fails.
    QCOMPARE(FontStripFile::Import(db, 0, 5, TestStripFile(dir)), FontStripFile::Result::UpdateFailed);
    QCOMPARE(FontStripFile::Message(FontStripFile::Result::UpdateFailed, blank, false),
             QString("Error updating DB"));
    // Exporting an empty element fails before anything is saved.
    QCOMPARE(FontStripFile::Export(db, 0, 0, dir.filePath("x.bmp")), FontStripFile::Result::NoElement);
    GraphicDB full;
    QVERIFY(MakeDatabase(full, {{"BFNT2000", {*BfntBuilder::BuildBfnt(Strip(12, 3, LatinWidths()))}}}));
    const QString unwritable = dir.filePath("no/such/folder/BFNT0000.BMP");
    QCOMPARE(FontStripFile::Export(full, 0, 0, unwritable), FontStripFile::Result::SaveFailed);
    QCOMPARE(FontStripFile::Message(FontStripFile::Result::SaveFailed, unwritable, true),
             "Error saving " + unwritable);
    // On success the bool picks the capital: true gives "done" and false gives "Done".
    QCOMPARE(FontStripFile::Message(FontStripFile::Result::Done, unwritable, true), QString("done"));
    QCOMPARE(FontStripFile::Message(FontStripFile::Result::Done, unwritable, false), QString("Done"));
}

void tst_FontStrip::anyMarkerColourAndOpaquePictures() {
    QImage strip = Strip(12, 3, LatinWidths());
    // Markers are recoloured red and white in turn, and the result is then dropped to 24 bits
    // without alpha; the builder must still produce the same bytes as from the original strip.
    for (int x = 0; x < strip.width(); ++x)
        if (strip.pixel(x, 0) == FontStrip::Marker)
            strip.setPixel(x, 0, x % 2 ? qRgb(255, 0, 0) : qRgb(255, 255, 255));
    const QImage rgb = strip.convertToFormat(QImage::Format_RGB888); // as a 24-bit BMP loads
    const auto a = BfntBuilder::BuildBfnt(Strip(12, 3, LatinWidths()));
    const auto b = BfntBuilder::BuildBfnt(rgb);
    QVERIFY(a && b);
    QCOMPARE(*b, *a);
}

} // namespace tst_FontStrip

VXG_TEST_MAIN(tst_FontStrip::tst_FontStrip)
#include "tst_FontStrip.moc"
