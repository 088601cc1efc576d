#include "TestRegistry.h"
#include "TestSupport.h"
#include "support/ImageFixtures.h"
#include "support/PixelHelpers.h"
#include "texture/PictureFile.h"
#include "texture/TexturePicture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_textureeditcli {

using namespace ImageFixtures;

// vxgtool's texture editing commands, run as a user runs them.
class tst_TextureEditCli : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void texturesJsonListsUsers();
    void modifyPrintsWhatWasStored_data();
    void modifyPrintsWhatWasStored();
    void modifyFitsAPicture();
    void modifyWithoutOptionsKeepsEveryByte();
    void modifyNamesTheImagesItWouldDamage_data();
    void modifyNamesTheImagesItWouldDamage();
    void addUsesTheFirstFreeSlot();
    void addFitsAPictureWithAFill();
    void deleteRefusesUsedTexture();
    void badArguments_data();
    void badArguments();

  private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    int run(const QStringList& args, QString* out = nullptr, QString* err = nullptr);
    // Replaced in init, so each test gets an empty directory, and the previous one is removed when
    // its QTemporaryDir is destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_TextureEditCli::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    GraphicDB db;
    // Slot 2 is empty; texture 3 is used by images 0 and 1.
    const QList<QByteArray> images{Image(8, 8, {Entry(3, 0, 0, 7, 7)}), Image(8, 8, {Entry(3, 0, 0, 3, 3)})};
    // The empty entry at position 2 leaves that slot unused, which the add and delete tests rely
    // on.
    QVERIFY(Load(db,
                 {Texture(TextureBmp32, Coordinates(480, 234)),
                  Texture(TextureDxt5, Coordinates(64, 64)),
                  {},
                  Texture(TextureBmp8_4, Coordinates(16, 16))},
                 &images));
    QCOMPARE(db.Save(path("in.vxg")), int(DbOk));
}

// Output and error text are decoded as UTF-8 only when the caller asks for them. The return value
// is the tool's exit code.
int tst_TextureEditCli::run(const QStringList& args, QString* out, QString* err) {
    QByteArray o, e;
    const int code = TestSupport::RunTool(args, &o, &e);
    if (out)
        *out = QString::fromUtf8(o);
    if (err)
        *err = QString::fromUtf8(e);
    return code;
}

void tst_TextureEditCli::texturesJsonListsUsers() {
    QString out;
    QCOMPARE(run({"textures", path("in.vxg"), "--json"}, &out), 0);
    const QJsonArray textures = QJsonDocument::fromJson(out.toUtf8()).array();
    // Three entries although four slots exist: the empty slot 2 is left out, so array position 2
    // holds texture 3.
    QCOMPARE(textures.size(), 3);
    QCOMPARE(textures[0].toObject()["used_by"].toArray(), QJsonArray());
    QCOMPARE(textures[2].toObject()["index"].toInt(), 3);
    QCOMPARE(textures[2].toObject()["used_by"].toArray(), QJsonArray({0, 1}));
}

void tst_TextureEditCli::modifyPrintsWhatWasStored_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("printed");
    // Modifies texture 1, a 64x64 DXT5. For DXT5, 300x200 is stored as 512x256, each side raised
    // to a power of two. A DXT1B request is stored as DXT1A, and BMP32bit keeps the odd 301x3.
    QTest::newRow("defaults") << QStringList{} << "TXUR0001 DXT5 64x64";
    QTest::newRow("power of two") << QStringList{"--type", "DXT5", "--size", "300x200"}
                                  << "TXUR0001 DXT5 512x256";
    QTest::newRow("DXT1 variant chosen")
        << QStringList{"--type", "DXT1B", "--size", "64x64"} << "TXUR0001 DXT1A 64x64";
    QTest::newRow("BMP32bit any size")
        << QStringList{"--type", "bmp32bit", "--size", "301x3", "--method", "3"} << "TXUR0001 BMP32bit 301x3";
}

void tst_TextureEditCli::modifyPrintsWhatWasStored() {
    QFETCH(QStringList, options);
    QFETCH(QString, printed);
    QString out;
    QCOMPARE(run(QStringList{"texture-modify", path("in.vxg"), "1", "-o", path("out.vxg")} + options, &out),
             0);
    QCOMPARE(out.trimmed(), printed);
    QString list;
    QCOMPARE(run({"textures", path("out.vxg"), "--json"}, &list), 0);
    // Position 1 of the listing is slot 1, since slots 0 and 1 both hold textures. The listing
    // must report what the command printed.
    const QJsonObject t = QJsonDocument::fromJson(list.toUtf8()).array()[1].toObject();
    QCOMPARE(QStringLiteral("TXUR0001 %1 %2x%3")
                 .arg(t["type"].toString())
                 .arg(t["width"].toInt())
                 .arg(t["height"].toInt()),
             printed);
}

void tst_TextureEditCli::modifyFitsAPicture() {
    // A solid blue 100x50 picture (0xff0000ff as ARGB) goes into texture 0, which is BMP32bit and
    // keeps that type at the new size.
    QVERIFY(PictureFile::SaveBmp32(path("wide.bmp"), Solid(100, 50, 0xff0000ff)));
    QString out;
    QCOMPARE(run({"texture-modify", path("in.vxg"), "0", "--picture", path("wide.bmp"), "--size", "64x64",
                  "--fill", "#00FF00", "-o", path("out.vxg")},
                 &out),
             0);
    QCOMPARE(out.trimmed(), QStringLiteral("TXUR0000 BMP32bit 64x64"));
    GraphicDB db;
    QCOMPARE(db.Load(path("out.vxg")), int(DbOk));
    const QImage stored = TexturePicture::LoadTexturePicture(db, 0);
    QCOMPARE(At(stored, 32, 2), qRgba(0, 255, 0, 255)); // the fill above the fitted 64x32 picture
    // Row 32 falls inside the fitted picture, so it is blue.
    QCOMPARE(At(stored, 32, 32), qRgba(0, 0, 255, 255));
}

// A 2048-wide texture is beyond the sizes the editor offers for new textures;
// modifying it with nothing asked for must not shrink it, nor touch a byte.
void tst_TextureEditCli::modifyWithoutOptionsKeepsEveryByte() {
    GraphicDB db;
    // The image cuts columns 2000 to 2047, which stay reachable only if the full 2048 width
    // survives.
    const QByteArray wide = Texture(TextureBmp32, SemiTransparent(2048, 64, false));
    const QList<QByteArray> images{Image(8, 8, {Entry(0, 2000, 0, 2047, 63)})};
    QVERIFY(Load(db, {wide}, &images));
    QCOMPARE(db.Save(path("wide.vxg")), int(DbOk));
    QString out, err;
    QCOMPARE(run({"texture-modify", path("wide.vxg"), "0", "-o", path("out.vxg")}, &out, &err), 0);
    QCOMPARE(out.trimmed(), QStringLiteral("TXUR0000 BMP32bit 2048x64"));
    // An empty error stream means no image is reported as damaged.
    QCOMPARE(err, QString());
    GraphicDB after;
    QCOMPARE(after.Load(path("out.vxg")), int(DbOk));
    QCOMPARE(after.GetElement(0, 0), wide);
}

void tst_TextureEditCli::modifyNamesTheImagesItWouldDamage_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("said");
    // Texture 3 is 16x16; image 0 cuts 0..7, image 1 cuts 0..3.
    QTest::newRow("nothing changes") << QStringList{} << QString();
    // Shrinking to 4x4 unscaled keeps image 1's 0..3 cut inside but not image 0's 0..7. Fitting
    // into 32x32 rescales the content, so both cuts land on other pixels. Growing with left-top
    // unscaled keeps every cut where it was, so no image is named.
    QTest::newRow("smaller, left-top unscaled") << QStringList{"--size", "4x4", "--method", "4"}
                                                << "Images that would cut outside the texture: IMAG0000";
    QTest::newRow("larger, fitted") << QStringList{"--size", "32x32"}
                                    << "Images that would show another area of it: IMAG0000, IMAG0001";
    QTest::newRow("larger, left-top unscaled")
        << QStringList{"--size", "32x32", "--method", "4"} << QString();
}

void tst_TextureEditCli::modifyNamesTheImagesItWouldDamage() {
    QFETCH(QStringList, options);
    QFETCH(QString, said);
    QString err;
    // The warnings go to the error stream and still leave the exit code at 0.
    QCOMPARE(run(QStringList{"texture-modify", path("in.vxg"), "3", "-o", path("out.vxg")} + options, nullptr,
                 &err),
             0);
    QCOMPARE(err.trimmed(), said);
}

// The first add fills the empty slot 2. Once 0 to 3 are taken, the second add goes to 4. Without
// --type, the 30x20 picture is stored unchanged; with DXT1A it comes back 32x32.
void tst_TextureEditCli::addUsesTheFirstFreeSlot() {
    QVERIFY(PictureFile::SaveBmp32(path("new.bmp"), Coordinates(30, 20)));
    QString out;
    QCOMPARE(run({"texture-add", path("in.vxg"), path("new.bmp"), "-o", path("a.vxg")}, &out), 0);
    QCOMPARE(out.trimmed(), QStringLiteral("TXUR0002"));
    QCOMPARE(
        run({"texture-add", path("a.vxg"), path("new.bmp"), "--type", "DXT1A", "-o", path("b.vxg")}, &out),
        0);
    QCOMPARE(out.trimmed(), QStringLiteral("TXUR0004"));
    GraphicDB db;
    QCOMPARE(db.Load(path("b.vxg")), int(DbOk));
    QCOMPARE(TexturePicture::LoadTexturePicture(db, 2), Coordinates(30, 20)); // stored as it is
    QCOMPARE(TexturePicture::LoadTexturePicture(db, 4).size(), QSize(32, 32));
}

// The same fit as modifyFitsAPicture, but into a new texture in the first free slot, 2.
void tst_TextureEditCli::addFitsAPictureWithAFill() {
    QVERIFY(PictureFile::SaveBmp32(path("wide.bmp"), Solid(100, 50, 0xff0000ff)));
    QString out;
    QCOMPARE(run({"texture-add", path("in.vxg"), path("wide.bmp"), "--size", "64x64", "--fill", "#00FF00",
                  "-o", path("out.vxg")},
                 &out),
             0);
    QCOMPARE(out.trimmed(), QStringLiteral("TXUR0002"));
    GraphicDB db;
    QCOMPARE(db.Load(path("out.vxg")), int(DbOk));
    const QImage stored = TexturePicture::LoadTexturePicture(db, 2);
    QCOMPARE(stored.size(), QSize(64, 64));
    QCOMPARE(At(stored, 32, 2), qRgba(0, 255, 0, 255)); // the fill above the fitted 64x32 picture
    QCOMPARE(At(stored, 32, 32), qRgba(0, 0, 255, 255));
}

// A refused delete exits with 1 and writes no output file. The index 0x2 is accepted and reported
// as 0002, the empty slot. Deleting the unused texture 1 succeeds and leaves texture 3 in place.
void tst_TextureEditCli::deleteRefusesUsedTexture() {
    QString out, err;
    QCOMPARE(run({"texture-delete", path("in.vxg"), "3", "-o", path("d.vxg")}, &out, &err), 1);
    QCOMPARE(err.trimmed(), QStringLiteral("Texture 0003 is used by IMAG0000, IMAG0001"));
    QVERIFY(!QFile::exists(path("d.vxg")));
    QCOMPARE(run({"texture-delete", path("in.vxg"), "0x2", "-o", path("d.vxg")}, &out, &err), 1);
    QCOMPARE(err.trimmed(), QStringLiteral("No texture 0002"));
    QCOMPARE(run({"texture-delete", path("in.vxg"), "1", "-o", path("d.vxg")}, &out, &err), 0);
    GraphicDB db;
    QCOMPARE(db.Load(path("d.vxg")), int(DbOk));
    QVERIFY(!db.HasElement(0, 1));
    QVERIFY(db.HasElement(0, 3));
}

// Every row must fail as a usage error. The rows cover a missing -o, an unknown type, a size
// without a second dimension, a zero dimension, method 7, an index that is not a number, and a
// fill given as a colour name rather than the hex form used elsewhere.
void tst_TextureEditCli::badArguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no -o") << QStringList{"texture-modify", "IN", "1"};
    QTest::newRow("bad type") << QStringList{"texture-modify", "IN", "1", "--type", "JPEG", "-o", "OUT"};
    QTest::newRow("bad size") << QStringList{"texture-modify", "IN", "1", "--size", "64", "-o", "OUT"};
    QTest::newRow("zero size") << QStringList{"texture-add", "IN", "IN", "--size", "0x4", "-o", "OUT"};
    QTest::newRow("bad method") << QStringList{"texture-modify", "IN", "1", "--method", "7", "-o", "OUT"};
    QTest::newRow("bad index") << QStringList{"texture-delete", "IN", "x1", "-o", "OUT"};
    QTest::newRow("bad fill on add") << QStringList{"texture-add", "IN", "IN", "--fill",
                                                    "green",       "-o", "OUT"};
}

void tst_TextureEditCli::badArguments() {
    QFETCH(QStringList, args);
    QVERIFY(PictureFile::SaveBmp32(path("p.bmp"), Coordinates(4, 4)));
    args.replaceInStrings(QStringLiteral("OUT"), path("out.vxg"));
    // For texture-add the second IN is the picture, so it is swapped for p.bmp before the
    // remaining IN placeholders become in.vxg. texture-modify and texture-delete keep their index
    // in that position.
    args[2] = args[2] == "IN" ? path("p.bmp") : args[2];
    args.replaceInStrings(QRegularExpression("^IN$"), path("in.vxg"));
    // Exit code 2 and no output file: argument errors must stop the tool before it writes
    // anything.
    QCOMPARE(run(args), 2);
    QVERIFY(!QFile::exists(path("out.vxg")));
}

} // namespace tst_textureeditcli

VXG_TEST_GUILESS_MAIN(tst_textureeditcli::tst_TextureEditCli)
#include "tst_textureeditcli.moc"
