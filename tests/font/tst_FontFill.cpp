/*
 * Runs FontFill over the texts stored in the translation fixture's database and checks which
 * characters it adds to which base font and which it reports as unmapped. It also checks that
 * glyphs already present survive unchanged and that the whole fill is a single undo step. Each
 * test loads a fresh GraphicDB from TranslationFixture, so the tests share no state. Results are
 * compared as space-separated hex code lists built by Codes.
 */
#include "TestRegistry.h"
#include "TranslationFixture.h"
#include "font/BfntRecord.h"
#include "font/FontFill.h"
#include "text/TextSection.h"

#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_FontFill {

namespace {

// Formats each code as four uppercase hex digits joined by spaces, so whole lists compare as
// strings; an empty list gives an empty string.
QString Codes(const QList<char16_t>& codes) {
    QStringList out;
    for (char16_t c : codes)
        out.append(QString::asprintf("%04X", unsigned(c)));
    return out.join(u' ');
}

const QString PageOneNeeded = // page 01 characters of the Polish and Czech texts, Ł (0141) aside
    "0105 0107 010D 0119 0142 0144 0148 0159 015B 0161 0165 016F 017A 017C 017E";

} // namespace

class tst_FontFill : public QObject {
    Q_OBJECT
  private slots:
    void fill_data();
    void fill();
    void keepsEveryOtherGlyphExactly();
    void oneUndoStep();
    void unknownFamilyRefused();
};

void tst_FontFill::fill_data() {
    QTest::addColumn<int>("font");
    QTest::addColumn<QString>("added"); // to BFNT 0006
    QTest::addColumn<QString>("unmapped");
    // Font -1 stands for every FONT element. Here 0142 is neither among the added codes nor
    // unmapped; only 1F08 stays unmapped.
    QTest::newRow("every FONT element")
        << -1 << QString(PageOneNeeded).remove(QStringLiteral("0142 ")) << "1F08";
    QTest::newRow("the small one") << TranslationFixture::SmallFont
                                   << QString(PageOneNeeded).remove(QStringLiteral("0142 ")) << "1F08";
    // With the large font chosen, nothing is added and every needed page-01 code is reported
    // unmapped along with 1F08.
    QTest::newRow("the large one: page 01 unmapped there")
        << TranslationFixture::LargeFont << QString()
        << "0105 0107 010D 0119 0142 0144 0148 0159 015B 0161 0165 016F 017A 017C 017E 1F08";
}

void tst_FontFill::fill() {
    QFETCH(int, font);
    QFETCH(QString, added);
    QFETCH(QString, unmapped);
    GraphicDB db;
    QVERIFY(TranslationFixture::Load(db));
    FontFill::Result result;
    QString error;
    FontFill::Options options{QStringLiteral("DejaVu Sans"), font};
    QVERIFY2(FontFill::Run(db, TextSection::StoredTexts(db).values(), options, result, error),
             qPrintable(error));
    // result.added is keyed by BFNT element index, and only the page-one font may receive
    // characters.
    QCOMPARE(Codes(result.added.value(TranslationFixture::PageOneFont)), added);
    // A size of 0 when nothing is expected proves no other font gained entries either.
    QCOMPARE(result.added.size(), added.isEmpty() ? 0 : 1);
    QCOMPARE(Codes(result.unmapped), unmapped);
    QVERIFY(result.refused.isEmpty());
    QVERIFY(result.undrawn.isEmpty());
    const BfntRecord page1(db.GetElement(db.FindSection("BFNT"), TranslationFixture::PageOneFont));
    // Filling keeps the font's height and its baseline of 3.
    QCOMPARE(page1.characterHeight(), TranslationFixture::Height);
    QCOMPARE(page1.baseline(), 3);
    for (const QString& code : added.split(u' ', Qt::SkipEmptyParts)) {
        // Only the low byte selects the slot within a 256-code page: 0x017C becomes slot 0x7C.
        const auto info = page1.charInfo(code.toInt(nullptr, 16) & 0xFF);
        QVERIFY2(info && info->width > 0, qPrintable(code));
    }
}

void tst_FontFill::keepsEveryOtherGlyphExactly() {
    GraphicDB before, db;
    QVERIFY(TranslationFixture::Load(before));
    QVERIFY(TranslationFixture::Load(db));
    FontFill::Result result;
    QString error;
    QVERIFY(FontFill::Run(db, TextSection::StoredTexts(db).values(), {QStringLiteral("DejaVu Sans")}, result,
                          error));
    const int section = db.FindSection("BFNT");
    for (int e = 0; e < db.GetElementCount(section); ++e) {
        // Every other base font must stay byte for byte as loaded.
        if (e != TranslationFixture::PageOneFont) {
            QCOMPARE(db.GetElement(section, e), before.GetElement(section, e));
            continue;
        }
        const BfntRecord was(before.GetElement(section, e)), now(db.GetElement(section, e));
        // The page-one font's bytes change, but each glyph it already had must decode to the same
        // image.
        for (int slot : was.definedSlots())
            QCOMPARE(now.decodeGlyph(slot, Qt::white), was.decodeGlyph(slot, Qt::white));
    }
}

void tst_FontFill::oneUndoStep() {
    GraphicDB db;
    QVERIFY(TranslationFixture::Load(db));
    const QByteArray before = db.GetElement(db.FindSection("BFNT"), TranslationFixture::PageOneFont);
    FontFill::Result result;
    QString error;
    QVERIFY(FontFill::Run(db, TextSection::StoredTexts(db).values(), {QStringLiteral("DejaVu Sans")}, result,
                          error));
    // The whole fill is recorded as one history entry, so one undo restores the original bytes.
    QCOMPARE(db.history()->count(), 1);
    db.history()->undo();
    QCOMPARE(db.GetElement(db.FindSection("BFNT"), TranslationFixture::PageOneFont), before);
}

void tst_FontFill::unknownFamilyRefused() {
    GraphicDB db;
    QVERIFY(TranslationFixture::Load(db));
    FontFill::Result result;
    QString error;
    QVERIFY(!FontFill::Run(db, TextSection::StoredTexts(db).values(), {QStringLiteral("No Such Family 12")},
                           result, error));
    QVERIFY(error.contains(QStringLiteral("No Such Family 12")));
    // A refused run leaves the database untouched, with no history entry.
    QCOMPARE(db.history()->count(), 0);
}

} // namespace tst_FontFill

VXG_TEST_MAIN(tst_FontFill::tst_FontFill)
#include "tst_FontFill.moc"
