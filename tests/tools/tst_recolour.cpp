/*
 * Tests the recolour tools from the single-colour transform up to the command line.
 * RecolourTransform maps one colour by hue, saturation and lightness settings, and with a hue
 * range it weights the shift by how near a colour's hue lies to that range. RecolourScope parses
 * which textures take part. RecolourBatch::Run computes the changes and leaves the store as it
 * was, and Apply writes them as one undo step. The last tests run the built tool through
 * TestSupport::RunTool and check its exit status, its messages and its output file, including that
 * it writes the same bytes as Run followed by Apply.
 */
#include "TestRegistry.h"
#include "../texture/support/ImageFixtures.h"
#include "TestSupport.h"
#include "db/ContainerFormat.h"
#include "db/GraphicDB.h"
#include "sample/SampleDatabase.h"
#include "texture/TextureDecoder.h"
#include "tools/RecolourBatch.h"
#include "tools/RecolourScope.h"
#include "tools/RecolourTexture.h"
#include "tools/RecolourTransform.h"

#include <QTemporaryDir>
#include <QtTest>

// Lets RecolourSettings serve as a data column in QTest rows; QTest::addColumn needs the type
// registered as a metatype.
Q_DECLARE_METATYPE(RecolourSettings)

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_recolour {

namespace {

// Settings with a hue shift in degrees and saturation and lightness in percent; 100 leaves
// saturation or lightness as it was.
RecolourSettings Shift(double hue, double saturation = 100, double lightness = 100) {
    RecolourSettings s;
    s.hue = hue;
    s.saturation = saturation;
    s.lightness = lightness;
    return s;
}

// Copies every element of every section in order, so two snapshots are equal only when the store
// is the same byte for byte.
QList<QList<QByteArray>> Snapshot(const DbStore& db) {
    QList<QList<QByteArray>> all;
    for (int s = 0; s < db.GetSectionCount(); ++s) {
        QList<QByteArray> elements;
        for (int e = 0; e < db.GetElementCount(s); ++e)
            elements.append(db.GetElement(s, e));
        all.append(elements);
    }
    return all;
}

// A text colour element: a fixed four-byte prefix followed by the colour bytes in r, g, b, a
// order.
QByteArray Colour(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const char colour[] = {char(r), char(g), char(b), char(a)};
    return QByteArray("\x00\x24\x00\x01", 4) + QByteArray(colour, 4);
}

// Text colours, a clock whose hand colours are widget colour fields, and one
// texture, as small as they come.
bool LoadColours(GraphicDB& db) {
    // Forty zero bytes make the clock element; only the two hand colours are set, four bytes each
    // in r, g, b, a order, at offsets 8 and 12.
    QByteArray clock(40, '\0');
    clock.replace(8, 4, QByteArray("\xFF\x00\x00\xFF", 4));  // BigHandInternalColor: red
    clock.replace(12, 4, QByteArray("\x80\x80\x80\xFF", 4)); // BigHandBorderColor: grey
    clock[0] = 0x12;
    // Section order matters: the tests read text colours as (0, i), the clock as (1, 0) and the
    // texture as (2, 0).
    QList<DbSection> sections(3);
    sections[0].name = "TXCO2000";
    // Opaque red, fully transparent black, half-transparent red and a near-black grey; a hue shift
    // can move only the two reds, since the other two have no hue.
    sections[0].elements = {Colour(255, 0, 0, 255), Colour(0, 0, 0, 0), Colour(200, 0, 0, 0x80),
                            Colour(10, 10, 10, 255)};
    sections[1].name = "ACLK2000";
    sections[1].elements = {clock};
    sections[2].name = "TXUR2000";
    sections[2].elements = {ImageFixtures::Texture(TextureBmp32, ImageFixtures::Coordinates(8, 8))};
    return db.LoadBytes(ContainerFormat::Write(DbHeader::Default(), sections, false), false) == DbOk;
}

// A picture whose colour changes at almost every pixel, so the batch reports it as a photograph; x
// * 3 and y * 3 stay below 256 for sizes up to 85.
QImage Photograph(int w, int h) {
    QImage picture(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.setPixel(x, y, qRgba(x * 3, y * 3, (x * y) % 256, 255));
    return picture;
}

} // namespace

// The slots fall into three groups: the transform and the parsing of texture lists, the batch on a
// loaded database, and the command-line tool.
class tst_Recolour : public QObject {
    Q_OBJECT
  private slots:
    void transform_data();
    void transform();
    void softEdge_data();
    void softEdge();
    void identityChangesNoPixel();
    void parsesTextureLists_data();
    void parsesTextureLists();

    void identityRecolourKeepsEveryByte();
    void semiTransparentTextureKeepsAlpha();
    void recoloursTextAndWidgetColours();
    void undoRestoresEveryByte();
    void cancelLeavesTheDatabase();
    void photographsNeedChoosing();
    void texturesUsedByWidgetSections();

    void cliOptionErrors_data();
    void cliOptionErrors();
    void cliPrintsCounts();
    void cliRefusesTexturesThatNameNothing_data();
    void cliRefusesTexturesThatNameNothing();
    void cliWritesWhatTheWindowWrites();
};

// Each row maps one colour through its settings to an expected result. Shift(120) moves red's hue
// from 0 to 120, which is green; a shift of -120 wraps round to 240, which is blue. A grey has no
// hue, so with greys off it keeps 128 even at saturation 300 and lightness 50.
void tst_Recolour::transform_data() {
    QTest::addColumn<RecolourSettings>("settings");
    QTest::addColumn<QRgb>("in");
    QTest::addColumn<QRgb>("out");
    // greys lets lightness act on colourless pixels as well: lightness 50 halves 200 to 100.
    RecolourSettings greys = Shift(0, 100, 50);
    greys.greys = true;
    // blues shifts only hues within 240 plus or minus 30: blue plus 120 reaches 360, which is red,
    // while red itself, at hue 0, lies outside the range and stays.
    RecolourSettings blues = Shift(120);
    blues.restrictHue = true;
    blues.rangeCentre = 240;
    blues.rangeWidth = 60;
    QTest::newRow("red +120 is green") << Shift(120) << qRgb(255, 0, 0) << qRgb(0, 255, 0);
    QTest::newRow("red -120 is blue") << Shift(-120) << qRgb(255, 0, 0) << qRgb(0, 0, 255);
    QTest::newRow("green +180 is magenta") << Shift(180) << qRgb(0, 255, 0) << qRgb(255, 0, 255);
    QTest::newRow("grey untouched") << Shift(90, 300, 50) << qRgb(128, 128, 128) << qRgb(128, 128, 128);
    QTest::newRow("grey with greys") << greys << qRgb(200, 200, 200) << qRgb(100, 100, 100);
    // Saturation 0 keeps the lightness: red's is (255 + 0) / 2 = 127.5, which rounds to grey 128,
    // and dark blue's is 100 / 2 = 50.
    QTest::newRow("saturation 0: grey of the same lightness")
        << Shift(0, 0) << qRgb(255, 0, 0) << qRgb(128, 128, 128);
    QTest::newRow("saturation 0 of a dark blue") << Shift(0, 0) << qRgb(0, 0, 100) << qRgb(50, 50, 50);
    // Lightness 200 doubles red's 0.5 to 1, which is white whatever the hue.
    QTest::newRow("lightness 200 clips at white")
        << Shift(0, 100, 200) << qRgb(255, 0, 0) << qRgb(255, 255, 255);
    // 191,64,64 has lightness 0.5 and saturation about 0.5; 400 percent makes that about 2,
    // clipped to 1, which is pure red at that lightness.
    QTest::newRow("saturation clips at 1") << Shift(0, 400) << qRgb(191, 64, 64) << qRgb(255, 0, 0);
    QTest::newRow("alpha untouched") << Shift(120) << qRgba(255, 0, 0, 77) << qRgba(0, 255, 0, 77);
    QTest::newRow("range: blue follows") << blues << qRgb(0, 0, 255) << qRgb(255, 0, 0);
    QTest::newRow("range: red stays") << blues << qRgb(255, 0, 0) << qRgb(255, 0, 0);
}

void tst_Recolour::transform() {
    QFETCH(RecolourSettings, settings);
    QFETCH(QRgb, in);
    QFETCH(QRgb, out);
    // The colours are compared as hex strings so that a failure prints both of them readably,
    // alpha included.
    QCOMPARE(QString::number(RecolourTransform(settings).Apply(in), 16), QString::number(out, 16));
}

void tst_Recolour::softEdge_data() {
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("weight");
    // Centre 240, width 60: full from 210 to 270, fading to nothing at 195 and 285.
    QTest::newRow("centre") << 240.0 << 1.0;
    QTest::newRow("inner edge") << 270.0 << 1.0;
    // The weight falls linearly across the 15-degree edge: 277.5 is half way from 270 to 285, and
    // 202.5 is half way from 195 to 210, so both give 0.5.
    QTest::newRow("half way down the edge") << 277.5 << 0.5;
    QTest::newRow("end of the edge") << 285.0 << 0.0;
    QTest::newRow("below") << 202.5 << 0.5;
    QTest::newRow("far") << 60.0 << 0.0;
}

void tst_Recolour::softEdge() {
    QFETCH(double, hue);
    QFETCH(double, weight);
    RecolourSettings s = Shift(60);
    s.restrictHue = true;
    s.rangeCentre = 240;
    s.rangeWidth = 60;
    QCOMPARE(RecolourTransform(s).Weight(hue), weight);
    // Across 0/360 the range wraps.
    s.rangeCentre = 0;
    // With the centre at 0 the full range runs from 330 to 30, so 350 gets the whole shift, and
    // 37.5 is half way down the edge from 30 to 45.
    QCOMPARE(RecolourTransform(s).Weight(350), 1.0);
    QCOMPARE(RecolourTransform(s).Weight(37.5), 0.5);
}

void tst_Recolour::identityChangesNoPixel() {
    // The conversion there and back is exact for every 8-bit colour, so a
    // texture the numbers leave alone is never re-encoded.
    RecolourSettings nearly = Shift(0, 100, 100);
    nearly.greys = true;
    nearly.saturation = 100.0000001; // not the identity short cut, but no visible change
    const RecolourTransform transform(nearly);
    // Every seventh of the 2^24 opaque colours, about 2.4 million in all; the first one that
    // changes fails the test and is printed in hex.
    for (uint32_t rgb = 0; rgb < 0x1000000; rgb += 7) {
        const QRgb c = 0xFF000000 | rgb;
        if (transform.Apply(c) != c)
            QFAIL(qPrintable(QString::number(rgb, 16)));
    }
}

// readBack is the parsed scope written back: all and none in lower case, hex turned into decimal,
// spaces dropped, numbers first in the order given and section codes after them.
void tst_Recolour::parsesTextureLists_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("all") << "all" << true << "all";
    QTest::newRow("none") << "NONE" << true << "none";
    QTest::newRow("indices and ranges") << "5, 0x10-0x1F,7" << true << "5,16-31,7";
    QTest::newRow("sections") << "FBTN,MENU,3" << true << "3,FBTN,MENU";
    // A backwards range, a negative number, a word that is neither all, none nor a section code,
    // and empty text are all refused.
    QTest::newRow("backwards range") << "9-3" << false << "";
    QTest::newRow("negative") << "-3" << false << "";
    QTest::newRow("word") << "blue" << false << "";
    QTest::newRow("empty") << "" << false << "";
}

void tst_Recolour::parsesTextureLists() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, readBack);
    QString error;
    // On bad text ParseTextures returns no value and must have filled error; on success error is
    // not looked at.
    const auto scope = RecolourScope::ParseTextures(text, &error);
    QCOMPARE(scope.has_value(), valid);
    if (scope)
        QCOMPARE(scope->texturesText(), readBack);
    else
        QVERIFY(!error.isEmpty());
}

// Default settings with greys on are the identity, so Run finds no change. Applying the empty
// result must leave every byte as it was and the database unmodified.
void tst_Recolour::identityRecolourKeepsEveryByte() {
    GraphicDB db;
    QVERIFY(db.LoadBytes(SampleDatabase::Build(false), false) == DbOk);
    const auto before = Snapshot(db.store());
    RecolourSettings identity;
    identity.greys = true;
    const RecolourBatch::Result result = RecolourBatch::Run(db.store(), identity, RecolourScope{});
    QVERIFY(result.changes.isEmpty());
    // Apply is still called on the empty result, to show that it marks nothing as modified.
    QVERIFY(RecolourBatch::Apply(db, result, "Recolour theme"));
    QCOMPARE(Snapshot(db.store()), before);
    QVERIFY(!db.IsModified());
}

// A 16 x 8 texture whose alpha varies from pixel to pixel, 0 and faint values included. After a
// shift of 120 every pixel keeps its alpha, and each visible pixel equals the transform of its
// stored colour.
void tst_Recolour::semiTransparentTextureKeepsAlpha() {
    QImage straight(16, 8, QImage::Format_ARGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            straight.setPixel(x, y, qRgba(200 - x * 5, 150 - y * 9, 100 + x * 3, (x * 16 + y * 37) % 256));
    QList<DbSection> sections(1);
    sections[0].name = "TXUR2000";
    sections[0].elements = {ImageFixtures::Texture(TextureBmp32, straight)};
    GraphicDB db;
    QVERIFY(db.LoadBytes(ContainerFormat::Write(DbHeader::Default(), sections, false), false) == DbOk);
    // StraightPicture decodes the texture to colour not multiplied by alpha; its equality with the
    // source shows the colours survive storage even under low alpha.
    const QImage before = RecolourTexture::StraightPicture(db.GetElement(0, 0));
    QCOMPARE(before, straight); // what is stored, faint pixels included
    const RecolourTransform transform(Shift(120));
    const RecolourBatch::Result result = RecolourBatch::Run(db.store(), Shift(120), RecolourScope{});
    QCOMPARE(result.textures, 1);
    QVERIFY(RecolourBatch::Apply(db, result, "Recolour theme"));
    const QImage after = RecolourTexture::StraightPicture(db.GetElement(0, 0));
    QCOMPARE(after.size(), before.size());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            const QRgb was = before.pixel(x, y), is = after.pixel(x, y);
            QCOMPARE(qAlpha(is), qAlpha(was));
            // Fully transparent pixels are compared on alpha only; their colour is not checked.
            if (qAlpha(was) == 0)
                continue;
            QCOMPARE(QString::number(is, 16), QString::number(transform.Apply(was), 16));
        }
}

// With textures out of scope, a shift of 120 must change exactly the two red text colours and the
// red hand, and leave the transparent colour, the grey, the grey border and the texture as they
// were.
void tst_Recolour::recoloursTextAndWidgetColours() {
    GraphicDB db;
    QVERIFY(LoadColours(db));
    const auto before = Snapshot(db.store());
    RecolourScope scope;
    scope.textures = RecolourScope::Textures::None;
    const RecolourBatch::Result result = RecolourBatch::Run(db.store(), Shift(120), scope);
    QCOMPARE(result.textColours, 2);  // red and the half-transparent red; no colour and grey stay
    QCOMPARE(result.widgetFields, 1); // the red hand; the grey border stays
    QCOMPARE(result.widgetElements, 1);
    QVERIFY(RecolourBatch::Apply(db, result, "Recolour theme"));
    QCOMPARE(db.GetElement(0, 0), Colour(0, 255, 0, 255));
    QCOMPARE(db.GetElement(0, 1), before[0][1]);
    QCOMPARE(db.GetElement(0, 2), Colour(0, 200, 0, 0x80)); // alpha as it was
    QCOMPARE(db.GetElement(0, 3), before[0][3]);
    // Expected clock: the snapshot with only the hand colour at offset 8 turned from red to green.
    QByteArray clock = before[1][0];
    clock.replace(8, 4, QByteArray("\x00\xFF\x00\xFF", 4));
    QCOMPARE(db.GetElement(1, 0), clock);
    QCOMPARE(db.GetElement(2, 0), before[2][0]); // textures were out of scope

    // With colours and widgets off as well nothing is in scope, so Run yields no change.
    scope.colours = scope.widgets = false;
    QVERIFY(RecolourBatch::Run(db.store(), Shift(120), scope).changes.isEmpty());
}

// A recolour that touches textures and text colours is a single history entry under the given
// name; one undo restores every byte and clears the modified flag.
void tst_Recolour::undoRestoresEveryByte() {
    GraphicDB db;
    QVERIFY(db.LoadBytes(SampleDatabase::Build(false), false) == DbOk);
    const auto before = Snapshot(db.store());
    const RecolourBatch::Result result = RecolourBatch::Run(db.store(), Shift(90, 150, 90), RecolourScope{});
    QVERIFY(result.textures > 0);
    QVERIFY(result.textColours > 0);
    QVERIFY(RecolourBatch::Apply(db, result, "Recolour theme"));
    QCOMPARE(db.history()->count(), 1);
    QCOMPARE(db.history()->undoText(), QStringLiteral("Recolour theme"));
    QVERIFY(Snapshot(db.store()) != before);
    db.history()->undo();
    QCOMPARE(Snapshot(db.store()), before);
    QVERIFY(!db.IsModified());
}

void tst_Recolour::cancelLeavesTheDatabase() {
    GraphicDB db;
    QVERIFY(db.LoadBytes(SampleDatabase::Build(false), false) == DbOk);
    const auto before = Snapshot(db.store());
    int calls = 0;
    // The callback decides whether to go on; ++calls < 1 is false on the first call, so the run
    // stops at once, reports cancelled with no changes, and leaves the store and history
    // untouched.
    const RecolourBatch::Result result = RecolourBatch::Run(
        db.store(), Shift(90), RecolourScope{}, [&](int, int) { return ++calls < 1; }, 1);
    QVERIFY(result.cancelled);
    QVERIFY(result.changes.isEmpty());
    QCOMPARE(Snapshot(db.store()), before);
    QCOMPARE(db.history()->count(), 0);
}

// The default scope leaves the photograph, element 0, alone and lists it in photos, recolouring
// only the second texture. Naming texture 0 explicitly recolours it and reports no photograph.
void tst_Recolour::photographsNeedChoosing() {
    QList<DbSection> sections(1);
    sections[0].name = "TXUR2000";
    sections[0].elements = {ImageFixtures::Texture(TextureBmp32, Photograph(80, 80)),
                            ImageFixtures::Texture(TextureBmp32, ImageFixtures::Coordinates(8, 8))};
    GraphicDB db;
    QVERIFY(db.LoadBytes(ContainerFormat::Write(DbHeader::Default(), sections, false), false) == DbOk);
    const QByteArray photo = db.GetElement(0, 0);
    RecolourBatch::Result result = RecolourBatch::Run(db.store(), Shift(45), RecolourScope{});
    QCOMPARE(result.photos, QList<int>{0});
    QCOMPARE(result.textures, 1);
    QCOMPARE(result.changes.size(), 1);
    QCOMPARE(result.changes[0].element, 1);

    result = RecolourBatch::Run(db.store(), Shift(45), *RecolourScope::ParseTextures("0", nullptr));
    QVERIFY(result.photos.isEmpty());
    QCOMPARE(result.changes.size(), 1);
    QCOMPARE(result.changes[0].element, 0);
    // The change carries element 0's new bytes, which differ from the photograph as stored.
    QVERIFY(result.changes[0].bytes != photo);
}

// Section codes in a texture list stand for the textures those sections use; for the sample
// database they give a non-empty subset of all textures, and a smaller one.
void tst_Recolour::texturesUsedByWidgetSections() {
    GraphicDB db;
    QVERIFY(db.LoadBytes(SampleDatabase::Build(false), false) == DbOk);
    const auto scope = RecolourScope::ParseTextures("BKGD,CBTN,DBTN,FBTN,FXPI,DYPI,VRPI,MENU,LIST", nullptr);
    QVERIFY(scope);
    const QList<int> used = scope->TextureIndices(db.store());
    QVERIFY(!used.isEmpty());
    const QList<int> all = RecolourScope{}.TextureIndices(db.store());
    QVERIFY(used.size() < all.size());
    for (int t : used)
        QVERIFY(all.contains(t));
}

// Each bad option must make the tool exit with status 2, print a message to stderr and write no
// output file; only the start of each message is matched.
void tst_Recolour::cliOptionErrors_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");
    QTest::newRow("hue too far") << QStringList{"--hue", "200"} << "--hue takes -180 to 180";
    QTest::newRow("hue not a number") << QStringList{"--hue", "blue"} << "--hue takes -180 to 180";
    QTest::newRow("saturation") << QStringList{"--hue", "0", "--saturation", "-1"}
                                << "--saturation takes 0 to 400";
    QTest::newRow("lightness") << QStringList{"--hue", "0", "--lightness", "401"}
                               << "--lightness takes 0 to 400";
    // --range takes a centre and a width separated by a comma; a lone 240 fails, and so does a
    // width of 400.
    QTest::newRow("range") << QStringList{"--hue", "0", "--range", "240"} << "--range takes CENTRE,WIDTH";
    QTest::newRow("range width") << QStringList{"--hue", "0", "--range", "240,400"}
                                 << "--range takes CENTRE,WIDTH";
    QTest::newRow("textures") << QStringList{"--hue", "0", "--textures", "blue"}
                              << "--textures takes all, none";
    QTest::newRow("colours twice") << QStringList{"--hue", "0", "--colours", "--no-colours"}
                                   << "--colours and --no-colours";
    // --hue is required even when other settings are given.
    QTest::newRow("no hue") << QStringList{"--saturation", "50"} << "missing --hue";
}

void tst_Recolour::cliOptionErrors() {
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QByteArray out, err;
    // in.vxg is never written, so the message check is what tells each option error apart.
    const QStringList args =
        QStringList{"recolor", dir.filePath("in.vxg")} + options + QStringList{"-o", dir.filePath("out.vxg")};
    QCOMPARE(TestSupport::RunTool(args, &out, &err), 2);
    QVERIFY2(err.contains(message.toUtf8()), err.constData());
    QVERIFY(!QFile::exists(dir.filePath("out.vxg")));
}

// A list that names nothing of the database would recolour nothing without
// a word: each such item is named, before anything is done.
void tst_Recolour::cliRefusesTexturesThatNameNothing_data() {
    QTest::addColumn<QString>("textures");
    QTest::addColumn<QString>("named"); // empty: accepted
    QTest::newRow("no such section") << "ZZZZ"
                                     << "ZZZZ";
    // Section codes, single indices and ranges are each checked against the database; 2147483647,
    // the largest int, names no texture.
    QTest::newRow("no such index") << "2147483647"
                                   << "2147483647";
    // The refused item is named in decimal: 0x7000-0x7FFF becomes 28672-32767.
    QTest::newRow("a range past the textures") << "0x7000-0x7FFF"
                                               << "28672-32767";
    // One unmatched item refuses the whole list, even when the others match.
    QTest::newRow("one good item, one not") << "0-3,ZZZZ"
                                            << "ZZZZ";
    // Accepted lists: a widget section code and a range that holds textures.
    QTest::newRow("a widget section") << "CRZO"
                                      << "";
    QTest::newRow("a range holding textures") << "0x10-0x1F"
                                              << "";
}

void tst_Recolour::cliRefusesTexturesThatNameNothing() {
    QFETCH(QString, textures);
    QFETCH(QString, named);
    QTemporaryDir dir;
    const QString in = dir.filePath("in.vxg"), out = dir.filePath("out.vxg");
    // The tool's sample command writes the sample database used as input.
    QCOMPARE(TestSupport::RunTool({"sample", in}), 0);
    QByteArray text, err;
    const int status =
        TestSupport::RunTool({"recolor", in, "--hue", "90", "--textures", textures, "-o", out}, &text, &err);
    // For an accepted list only the exit status is checked; the output file is not inspected.
    if (named.isEmpty()) {
        QCOMPARE(status, 0);
        return;
    }
    QCOMPARE(status, 2);
    QVERIFY2(err.contains("--textures names " + named.toUtf8() + ", which matches no texture"),
             err.constData());
    QVERIFY(!QFile::exists(out));
}

// Hue 0 with default saturation and lightness is the identity: both counts are 0, and the output
// equals the input byte for byte.
void tst_Recolour::cliPrintsCounts() {
    QTemporaryDir dir;
    const QString in = dir.filePath("in.vxg"), out = dir.filePath("out.vxg");
    QCOMPARE(TestSupport::RunTool({"sample", in}), 0);
    QByteArray text, err;
    QCOMPARE(TestSupport::RunTool({"recolor", in, "--hue", "0", "-o", out}, &text, &err), 0);
    QVERIFY2(text.contains("textures: 0 recoloured"), text.constData());
    QVERIFY(text.contains("text colours: 0 changed"));
    QCOMPARE(TestSupport::ReadFile(out), TestSupport::ReadFile(in)); // the identity changes no byte

    // Textures limited to 0-3 allow at most four recoloured; with --no-widgets no widget field
    // changes, while text colours still do, and the file written must load again.
    QCOMPARE(TestSupport::RunTool({"recolor", in, "--hue", "-60", "--saturation", "120", "--textures", "0-3",
                                   "--no-widgets", "-o", out},
                                  &text, &err),
             0);
    QVERIFY2(QRegularExpression("textures: [1-4] recoloured").match(QString::fromUtf8(text)).hasMatch(),
             text.constData());
    QVERIFY(
        QRegularExpression("text colours: [1-9][0-9]* changed").match(QString::fromUtf8(text)).hasMatch());
    QVERIFY(text.contains("widget colours: 0 fields"));
    GraphicDB db;
    QCOMPARE(db.Load(out), int(DbOk));
}

// The command line stores each texture over its old bytes as it comes; the
// window collects the changes for one undo step. Both give the same file.
void tst_Recolour::cliWritesWhatTheWindowWrites() {
    QTemporaryDir dir;
    const QString in = dir.filePath("in.vxg"), out = dir.filePath("out.vxg"),
                  window = dir.filePath("window.vxg");
    QCOMPARE(TestSupport::RunTool({"sample", in}), 0);
    // --lightness 90 here matches Shift(75, 100, 90) below, so the tool's output and the window's
    // saved file must be identical.
    QCOMPARE(TestSupport::RunTool({"recolor", in, "--hue", "75", "--lightness", "90", "-o", out}), 0);
    GraphicDB db;
    QCOMPARE(db.Load(in), int(DbOk));
    const RecolourBatch::Result result = RecolourBatch::Run(db.store(), Shift(75, 100, 90), RecolourScope{});
    QVERIFY(result.textures > 0);
    QVERIFY(RecolourBatch::Apply(db, result, "Recolour theme"));
    QCOMPARE(db.Save(window), int(DbOk));
    QVERIFY(TestSupport::ReadFile(out) == TestSupport::ReadFile(window));
}

} // namespace tst_recolour

VXG_TEST_MAIN(tst_recolour::tst_Recolour)
#include "tst_recolour.moc"
