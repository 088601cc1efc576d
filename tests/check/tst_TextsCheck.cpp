/*
 * Tests the texts check against a translation fixture loaded into a shared GraphicDB.
 * TextsCheck::Run builds a Report whose texts list each text some font cannot draw, with per-font
 * gaps, and whose widgets list fixed-text widgets whose laid-out text is wider than their limit.
 * Two helpers flatten the report into a comparable string and find one widget, so the tests can
 * pin exact code points, widths, printed lines or the JSON form. Tests that change bytes or fill
 * fonts load their own database, so the shared one stays as the fixture left it.
 */
#include "TestRegistry.h"
#include "TranslationFixture.h"
#include "check/TextsCheck.h"
#include "font/FontFill.h"
#include "text/TextSection.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_TextsCheck {

namespace {

// "FONT_0000:U+017C,U+0107" per font that misses something, for one text.
QString Missing(const TextsCheck::Report& report, int text) {
    // Joins one entry per font gap of every finding for the given text, in report order; a text
    // with no finding gives the empty string. For example, font 1 missing 0x17C and 0x142 gives
    // FONT_0001:U+017C,U+0142.
    QStringList parts;
    for (const TextsCheck::TextFinding& finding : report.texts) {
        if (finding.text != text)
            continue;
        for (const TextsCheck::FontGaps& gaps : finding.fonts) {
            QStringList codes;
            for (const TextLayout::Missing& m : gaps.missing)
                codes.append(QString::asprintf("U+%04X", unsigned(m.code)));
            parts.append(QString::asprintf("FONT_%04X:", gaps.font) + codes.join(u','));
        }
    }
    return parts.join(u' ');
}

// Only widgets of the FXTX2006 sub-table match; the pointer points into report.widgets, so the
// report must outlive it.
const TextsCheck::WideText* Widget(const TextsCheck::Report& report, int element) {
    for (const TextsCheck::WideText& wide : report.widgets)
        if (wide.sectionName == "FXTX2006" && wide.element == element)
            return &wide;
    return nullptr;
}

} // namespace

class tst_TextsCheck : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QVERIFY(TranslationFixture::Load(m_db)); }
    void namesExactlyTheMissingCharacters_data();
    void namesExactlyTheMissingCharacters();
    void sampleTextsAreAllDrawable();
    void widgetWiderThanItsTextWidth();
    void otherWidgetLayoutSkippedOnce();
    void jsonShape();
    void fillLeavesOnlyTheUnmappedPage();

  private:
    GraphicDB m_db;
};

void tst_TextsCheck::namesExactlyTheMissingCharacters_data() {
    QTest::addColumn<int>("text");
    QTest::addColumn<QString>("missing");
    QTest::newRow("Polish") << TranslationFixture::Polish
                            << "FONT_0000:U+017C,U+0107,U+0119,U+015B,U+0105,U+017A,U+0144 "
                               "FONT_0001:U+017C,U+0142,U+0107,U+0119,U+015B,U+0105,U+017A,U+0144";
    QTest::newRow("Czech") << TranslationFixture::Czech
                           << "FONT_0000:U+0159,U+0161,U+017E,U+0165,U+010D,U+016F,U+0148 "
                              "FONT_0001:U+0159,U+0161,U+017E,U+0165,U+010D,U+016F,U+0148";
    QTest::newRow("Greek") << TranslationFixture::Greek << "FONT_0000:U+1F08 FONT_0001:U+1F08";
    // A text every font draws has no finding, so the helper returns an empty string.
    QTest::newRow("English drawn by both") << 5 << "";
}

void tst_TextsCheck::namesExactlyTheMissingCharacters() {
    QFETCH(int, text);
    QFETCH(QString, missing);
    QCOMPARE(Missing(TextsCheck::Run(m_db), text), missing);
}

void tst_TextsCheck::sampleTextsAreAllDrawable() {
    const TextsCheck::Report report = TextsCheck::Run(m_db);
    QList<int> listed;
    for (const TextsCheck::TextFinding& finding : report.texts) {
        listed.append(finding.text);
        QVERIFY(!finding.drawable);
    }
    // Only the three fixture translations are listed, in this order, and each is not drawable, so
    // the report as a whole does not pass.
    QCOMPARE(listed,
             (QList<int>{TranslationFixture::Polish, TranslationFixture::Czech, TranslationFixture::Greek}));
    QVERIFY(!report.passed());
}

void tst_TextsCheck::widgetWiderThanItsTextWidth() {
    const TextsCheck::Report report = TextsCheck::Run(m_db);
    const TextsCheck::WideText* wide = Widget(report, TranslationFixture::WideWidget);
    QVERIFY(wide);
    // The expected width comes from laying out the long text with the small font directly, which
    // is the same measure the check must report.
    const int width =
        TextLayout(m_db, TranslationFixture::SmallFont).lay(TranslationFixture::LongTextValue()).width();
    QVERIFY(width > TranslationFixture::WideWidgetLimit);
    QCOMPARE(wide->width, width);
    QCOMPARE(wide->limit, TranslationFixture::WideWidgetLimit);
    QCOMPARE(wide->text, TranslationFixture::LongText);
    QCOMPARE(wide->font, TranslationFixture::SmallFont);
    // The printed line for element 0000 of FXTX2006 must carry both the measured width and the
    // limit of 120.
    const QString line = TextsCheck::Lines(report).filter(QStringLiteral("FXTX2006 0000")).value(0);
    QVERIFY2(line.contains(QString::number(width)) && line.contains(QStringLiteral("allows 120")),
             qPrintable(line));

    // The same widget with a limit its text fits in is not listed.
    GraphicDB db;
    QVERIFY(TranslationFixture::Load(db));
    const int section = db.FindSection("FXTX");
    ByteBuffer widget(db.GetElement(section, TranslationFixture::WideWidget));
    // The 16-bit field at offset 52 is overwritten with the measured width; since the widget then
    // leaves the report, a text exactly as wide as that value is not flagged.
    widget.setU16(52, uint16_t(width));
    QCOMPARE(db.SetElement(section, TranslationFixture::WideWidget, widget.bytes()), 0);
    QVERIFY(!Widget(TextsCheck::Run(db), TranslationFixture::WideWidget));
}

void tst_TextsCheck::otherWidgetLayoutSkippedOnce() {
    GraphicDB db;
    QList<DbSection> sections;
    // Two sections with the same FXTX2000 name, each holding two zeroed 60-byte elements.
    for (const char* name : {"FXTX2000", "FXTX2000"}) {
        DbSection s;
        s.name = name;
        s.elements = {QByteArray(60, '\0'), QByteArray(60, '\0')};
        sections.append(s);
    }
    QCOMPARE(db.LoadBytes(ContainerFormat::Write(DbHeader::Default(), sections, false), false), 0);
    const TextsCheck::Report report = TextsCheck::Run(db);
    // The note naming the skipped sub-table appears once, not once per section, and no widget is
    // measured.
    QCOMPARE(report.notes.filter(QStringLiteral("sub-table")).size(), 1);
    QVERIFY(report.widgets.isEmpty());
}

void tst_TextsCheck::jsonShape() {
    // Serialises the report and parses it back, so the JSON is checked as a consumer would read
    // it.
    const QJsonObject json = QJsonDocument::fromJson(TextsCheck::ToJson(TextsCheck::Run(m_db))).object();
    const QJsonArray texts = json.value("texts").toArray();
    QCOMPARE(texts.size(), 3);
    // Indexes are four-digit hex strings; missing characters form an object keyed by font name,
    // each value an array of code strings, while font, limit and width below are plain numbers.
    QCOMPARE(texts[2].toObject().value("index").toString(), QStringLiteral("0004"));
    QCOMPARE(texts[2].toObject().value("missing").toObject().value("FONT_0001").toArray(),
             (QJsonArray{QStringLiteral("U+1F08")}));
    QJsonObject widget;
    for (const QJsonValue& w : json.value("widgets").toArray())
        if (w.toObject().value("element").toString() == "0000")
            widget = w.toObject();
    QCOMPARE(widget.value("section").toString(), QStringLiteral("FXTX2006"));
    QCOMPARE(widget.value("text").toString(), QStringLiteral("0000"));
    QCOMPARE(widget.value("font").toInt(), 0);
    QCOMPARE(widget.value("limit").toInt(), 120);
    QVERIFY(widget.value("width").toInt() > 120);
}

void tst_TextsCheck::fillLeavesOnlyTheUnmappedPage() {
    GraphicDB db;
    QVERIFY(TranslationFixture::Load(db));
    FontFill::Result result;
    QString error;
    // Fills the fonts from the DejaVu Sans family for every stored text; Run must succeed, or the
    // error is printed.
    QVERIFY2(FontFill::Run(db, TextSection::StoredTexts(db).values(), {QStringLiteral("DejaVu Sans")}, result,
                           error),
             qPrintable(error));
    const TextsCheck::Report report = TextsCheck::Run(db);
    // After the fill, each remaining gap has the NoBlock reason and no other.
    for (const TextsCheck::TextFinding& finding : report.texts)
        for (const TextsCheck::FontGaps& gaps : finding.fonts)
            for (const TextLayout::Missing& m : gaps.missing)
                QCOMPARE(m.reason, TextLayout::Reason::NoBlock);
    // Polish is now complete in FONT_0000 but not in FONT_0001, and the Greek code point stays
    // missing in both fonts.
    QCOMPARE(Missing(report, TranslationFixture::Polish),
             QStringLiteral("FONT_0001:U+017C,U+0142,U+0107,U+0119,U+015B,U+0105,U+017A,U+0144"));
    QCOMPARE(Missing(report, TranslationFixture::Greek), QStringLiteral("FONT_0000:U+1F08 FONT_0001:U+1F08"));
}

} // namespace tst_TextsCheck

VXG_TEST_MAIN(tst_TextsCheck::tst_TextsCheck)
#include "tst_TextsCheck.moc"
