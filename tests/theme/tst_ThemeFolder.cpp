/*
 * Checks the unpack and pack round trip between a database held in DbStore and a theme folder,
 * along with ThemeDiff's report of two databases. Each case builds or loads a container, has
 * ThemeUnpack write it to a fresh folder under one temporary directory, and often edits the folder
 * before ThemePack reads it back. Round trips must reproduce the container byte for byte. An edit
 * to one file must change exactly one element. A damaged folder must make Pack fail with an error
 * naming the file and leave the target store empty.
 */
#include "TestRegistry.h"
#include "ThemeFixtures.h"
#include "db/DbStore.h"
#include "sample/SampleDatabase.h"
#include "texture/TextureDecoder.h"
#include "theme/ThemeDiff.h"
#include "theme/ThemePack.h"
#include "theme/ThemeUnpack.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_ThemeFolder {

using namespace ThemeFixtures;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares unequal to any
// non-empty expectation instead of aborting.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncate makes the new bytes replace the old file completely. The QVERIFY and QCOMPARE macros
// only return from this helper, so a failed write is reported but the calling test goes on.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Counts matching files in the whole tree, subfolders included, so bins spread over several
// section folders are all found.
int Count(const QString& dir, const QString& pattern) {
    int n = 0;
    for (QDirIterator it(dir, {pattern}, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++n;
    return n;
}

// Elements (section, slot) that differ between two databases of one layout.
QList<QPair<int, int>> Differing(const DbStore& a, const DbStore& b) {
    // Only sections present in both stores are compared. Within a section, each slot up to the
    // larger element count is compared through GetElement, so a slot one side lacks shows up
    // whenever the two sides return different bytes for it.
    QList<QPair<int, int>> out;
    for (int s = 0; s < qMin(a.GetSectionCount(), b.GetSectionCount()); ++s)
        for (int e = 0; e < qMax(a.GetElementCount(s), b.GetElementCount(s)); ++e)
            if (a.GetElement(s, e) != b.GetElement(s, e))
                out.append({s, e});
    return out;
}

// The built-in sample, loaded with the mapgfx flag off in the tests that use it.
QByteArray Sample() {
    return SampleDatabase::Build(false);
}

} // namespace

// Each slot unpacks into its own numbered folder, so cases never share files.
class TestThemeFolder : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    // Grows by one per call to fresh(), giving folder names t0, t1, t2 and so on.
    int m_n = 0;

    // Only a name is made here; the folder itself is not created.
    QString fresh() { return m_tmp.filePath(QStringLiteral("t%1").arg(m_n++)); }

    // Unpacks `db` into a fresh folder; returns it.
    QString unpack(const DbStore& db, QStringList* notes = nullptr) {
        // A folder that already holds files is refused by Unpack (see unpackRefusesAFolderInUse),
        // so each call takes a new name.
        const QString dir = fresh();
        QStringList n;
        QString error;
        // A failed unpack is only logged. The folder is still returned, and the caller's later
        // checks on its files are what fail.
        if (!ThemeUnpack::Unpack(db, dir, n, error))
            qWarning() << error;
        // The notes come back even when the caller does not need them; a null pointer just drops
        // them.
        if (notes)
            *notes = n;
        return dir;
    }

  private slots:
    // Each row is a container to load, the mapgfx flag to load it with, and how many elements the
    // unpacked folder must keep as raw .bin files. A bins value of -1 skips that count.
    void roundTripIsExact_data() {
        QTest::addColumn<QByteArray>("container");
        QTest::addColumn<bool>("mapgfx");
        QTest::addColumn<int>("bins"); // elements kept as bytes
        // The sample's bin count is not checked.
        QTest::newRow("sample") << Sample() << false << -1;
        // A container with no sections must still unpack to a folder with a manifest and pack back
        // to the same bytes.
        QTest::newRow("no sections") << Container({}) << false << 0;
        QTest::newRow("empty slots")
            << Container({{"TXUR2000", {Texture(TextureBmp32, 2, 2), {}, {}, Texture(TextureDxt5, 4, 4)}},
                          {"TEXT2000", {{}, {}}},
                          {"RAWD2000", {{}, Archive("sub\\a.txt", "hello"), Archive("b", "")}},
                          {"TXCO2000", {}}})
            << false << 0;
        // Loaded with mapgfx set, so the round trip must also carry that flag through the folder.
        QTest::newRow("mapgfx")
            << Container({{"TXUR2000", {Texture(TextureBmp32, 1, 1), {}, Texture(TextureBmp8_4, 4, 1)}},
                          {"ZZZZ2000", {Noise(8, 3)}}},
                         true)
            << true << 1;
        // The last argument to Texture differs per entry, so no two textures share bytes.
        QTest::newRow("every texture type, odd sizes")
            << Container({{"TXUR2000",
                           {Texture(TextureBmp32, 3, 5, 1), Texture(TextureDxt1A, 4, 8, 2),
                            Texture(TextureDxt1B, 12, 4, 3), Texture(TextureDxt2, 8, 4, 4),
                            Texture(TextureDxt5, 4, 12, 5), Texture(TextureBmp8_3, 5, 3, 6),
                            Texture(TextureBmp8_4, 7, 1, 7), Texture(TextureBmp8_4, 1, 9, 8)}}})
            << false << 0;
        // Cut 5 bytes short of what an 8x8 DXT5 texture needs.
        QByteArray shortTexture = Texture(TextureDxt5, 8, 8);
        shortTexture.chop(5);
        // One header byte is changed so the row has a texture of a type the tool does not know.
        QByteArray unknownType = Texture(TextureBmp32, 2, 2);
        unknownType[11] = 0x01;
        // The width field is set to 3, which does not fill whole blocks.
        QByteArray oddBlocks = Texture(TextureDxt1A, 4, 4);
        oddBlocks[29] = 3; // width 3: not whole blocks
        QByteArray text =
            QByteArray::fromHex("00000000004100420000"); // "AB" and the terminator, 2 bytes short of fill
        QByteArray image = QByteArray::fromHex("0010000101F4004000400000000000ff"); // header cut short
        QByteArray colour = QByteArray::fromHex("00010000FF0000FF");                // reloc not 0
        // Records that cannot be turned into their usual files must still round-trip, kept as raw
        // bytes.
        QTest::newRow("damaged records")
            << Container({{"TXUR2000", {shortTexture, unknownType, oddBlocks, Texture(TextureBmp32, 1, 1)}},
                          {"TEXT2000", {text, QByteArray::fromHex("0000000000480000")}},
                          {"IMAG2000", {image}},
                          {"TXCO2000", {colour, QByteArray::fromHex("0000000011223344")}},
                          {"CRZO2001", {QByteArray::fromHex("0102"), Noise(130, 9)}},
                          {"RAWD2000", {Archive("../x", "data"), Archive("/etc/x", "data")}}})
            << false << 8;
        // Section names that repeat, hold separators, dots, NUL bytes, or are all zeros must not
        // turn into unsafe folder names or merge, and must come back unchanged.
        QTest::newRow("unknown sections, repeated and odd names")
            << Container({{"ZZZZ2000", {Noise(5, 1), {}, Noise(3, 2)}},
                          {"TXUR2000", {Texture(TextureBmp32, 1, 1)}},
                          {"TXUR2000", {Texture(TextureBmp32, 2, 1)}},
                          {QByteArray("A./\\\0x%", 7), {Noise(4, 4)}},
                          {QByteArray(8, '\0'), {}},
                          {"..", {Noise(1, 5)}}})
            << false << 4;
    }

    // Runs the whole cycle: load, write, unpack, pack, write.
    void roundTripIsExact() {
        QFETCH(QByteArray, container);
        QFETCH(bool, mapgfx);
        QFETCH(int, bins);
        QVERIFY(!container.isEmpty());
        DbStore original;
        // LoadBytes returns 0 on success.
        QCOMPARE(original.LoadBytes(container, mapgfx), 0);
        // Checks the loader itself before blaming unpack or pack: writing the freshly loaded store
        // must already give back the input.
        QCOMPARE(Written(original), container);
        QStringList notes;
        const QString dir = unpack(original, &notes);
        // Every unpacked folder, even one from an empty container, has a theme.json manifest.
        QVERIFY(QFile::exists(dir + "/theme.json"));
        if (bins >= 0)
            QCOMPARE(Count(dir, "*.bin"), bins);
        DbStore packed;
        QString error;
        QVERIFY2(ThemePack::Pack(dir, packed, error), qPrintable(error));
        // The flag comes back from the folder alone, since packed starts empty.
        QCOMPARE(packed.IsMapgfx(), mapgfx);
        QCOMPARE(Written(packed), container);
    }

    // Two problem elements give exactly two notes. One names the .bin path the damaged texture was
    // kept as; the other names the unknown section QQQQ2000.
    void damagedElementsAreNamed() {
        DbStore db;
        QByteArray bad = Texture(TextureDxt5, 8, 8);
        // One byte short makes the DXT5 data incomplete, so slot 1 cannot become a picture.
        bad.chop(1);
        QVERIFY(Load(db, {{"TXUR2000", {Texture(TextureBmp32, 1, 1), bad}}, {"QQQQ2000", {Noise(4, 1)}}}));
        QStringList notes;
        unpack(db, &notes);
        QCOMPARE(notes.size(), 2);
        QVERIFY(notes.join('\n').contains("TXUR2000/0001.bin"));
        QVERIFY(notes.join('\n').contains("QQQQ2000"));
    }

    // Checks the file form chosen per element type. Palette textures become indexed PNGs, 32-bit
    // ones become RGBA PNGs, block-compressed ones become DDS files, and text records are gathered
    // into one texts.json.
    void filesHaveTheirUsualForms() {
        DbStore db;
        const QByteArray palette = Texture(TextureBmp8_4, 5, 3, 4);
        const QByteArray bgra = Texture(TextureBmp32, 2, 1, 5);
        QVERIFY(
            Load(db, {{"TXUR2000", {palette, Texture(TextureDxt5, 8, 4), Texture(TextureDxt2, 4, 4), bgra}},
                      {"TEXT2000", {QByteArray::fromHex("0000000000480069000a002200000000"), {}}}}));
        const QString dir = unpack(db);
        // A palette texture keeps its 256-entry palette and indices instead of being expanded to
        // full colour, so pack can rebuild the same bytes.
        const QImage indexed(dir + "/TXUR2000/0000.png");
        QCOMPARE(indexed.format(), QImage::Format_Indexed8);
        QCOMPARE(indexed.colorCount(), 256);
        // The palette starts 40 bytes into the record, one 4-byte entry per colour, and its byte
        // order matches the order of qRgba's arguments.
        for (int i = 0; i < 256; ++i) {
            const char* p = palette.constData() + 40 + 4 * i;
            QCOMPARE(indexed.color(i), qRgba(uchar(p[0]), uchar(p[1]), uchar(p[2]), uchar(p[3])));
        }
        // The pixel indices follow the 1024-byte palette, so the pixel at (1, 0) is byte 40 + 1024
        // + 1.
        QCOMPARE(indexed.pixelIndex(1, 0), int(uchar(palette[40 + 1024 + 1])));
        const QImage straight(dir + "/TXUR2000/0003.png");
        // The second pixel of the 32-bit texture is at bytes 44 to 47, stored blue, green, red,
        // alpha. So the red argument is byte 46 and the blue one byte 44.
        QCOMPARE(straight.pixel(1, 0),
                 qRgba(uchar(bgra[46]), uchar(bgra[45]), uchar(bgra[44]), uchar(bgra[47])));
        const QByteArray dds = ReadAll(dir + "/TXUR2000/0001.dds");
        // A DDS file starts with the magic "DDS " and keeps its FourCC at offset 84 and its data
        // after a 128-byte header.
        QVERIFY(dds.startsWith("DDS "));
        QCOMPARE(dds.mid(84, 4), QByteArray("DXT5"));
        // The compressed blocks are copied unchanged: the DDS data equals the record from byte 40
        // on.
        QCOMPARE(dds.mid(128), db.GetElement(0, 1).mid(40));
        // A DXT2 texture is written with the DXT3 FourCC.
        QCOMPARE(ReadAll(dir + "/TXUR2000/0002.dds").mid(84, 4), QByteArray("DXT3"));
        const QByteArray texts = ReadAll(dir + "/TEXT2000/texts.json");
        // The expected layout is two-space indentation and keys of four hex digits. The empty slot
        // 1 does not appear, and the quote and newline are escaped JSON-style.
        QCOMPARE(texts, QByteArray("{\n  \"0000\": \"Hi\\n\\\"\"\n}\n"));
    }

    // Each row names one way to edit the unpacked sample; the test then asserts that exactly one
    // element differs after pack.
    void oneEditedFileChangesOneElement_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("picture") << "png";
        QTest::newRow("record field") << "json";
        QTest::newRow("text") << "text";
        QTest::newRow("picture for blocks") << "png-for-dds";
    }

    // Each branch sets section and slot to the element its edit must change. Differing then has to
    // report that one pair and nothing else.
    void oneEditedFileChangesOneElement() {
        QFETCH(QString, what);
        DbStore original;
        QCOMPARE(original.LoadBytes(Sample(), false), 0);
        const QString dir = unpack(original);
        const int txur = original.FindSection("TXUR");
        const int text = original.FindSection("TEXT");
        int section = -1, slot = -1;
        if (what == "png") {
            section = txur;
            QString file;
            // Picks the first TXUR slot saved as a PNG. If none exists, file keeps the last name
            // tried and the isNull check below fails.
            for (slot = 0; slot < original.GetElementCount(txur); ++slot)
                if (QFile::exists(file = dir + QString::asprintf("/TXUR2000/%04X.png", slot)))
                    break;
            QImage picture(file);
            QVERIFY(!picture.isNull());
            // Both forms always change the pixel: an indexed pixel moves to the next index, with
            // 255 wrapping to 0, and an RGB pixel is XORed with a non-zero value.
            picture.setPixel(0, 0,
                             picture.format() == QImage::Format_Indexed8
                                 ? (picture.pixelIndex(0, 0) + 1) % 256
                                 : qRgba(1, 2, 3, 255) ^ picture.pixel(0, 0));
            QVERIFY(picture.save(file, "PNG"));
        } else if (what == "json") {
            // The first slot of the CRZO section that holds an element is edited through its JSON
            // record file.
            section = original.FindSection("CRZO");
            slot = 0;
            while (!original.HasElement(section, slot))
                ++slot;
            const QString file = dir + "/" + QString::fromLatin1(original.GetSectionName(section)) +
                                 QString::asprintf("/%04X.json", slot);
            QByteArray json = ReadAll(file);
            const int at = json.indexOf("\"Left\": ");
            QVERIFY(at > 0);
            const int end = json.indexOf(',', at);
            // Replaces from "Left" up to the next comma, so the field must not be the last in its
            // object; 777 becomes the new value.
            json.replace(at, end - at, "\"Left\": 777");
            WriteAll(file, json);
        } else if (what == "text") {
            section = text;
            const QString file = dir + "/TEXT2000/texts.json";
            QByteArray json = ReadAll(file);
            // Skips the newline, two spaces and opening quote to reach the first key. Its four hex
            // digits give the slot, for example "000A" gives 10.
            const int at = json.indexOf("\n  \"") + 4;
            slot = json.mid(at, 4).toInt(nullptr, 16);
            // Moves past the colon, blank and opening quote, so "Edited " lands at the start of
            // that entry's text.
            const int value = json.indexOf(": \"", at) + 3;
            json.insert(value, "Edited ");
            WriteAll(file, json);
        } else {
            section = txur;
            QString dds;
            // Picks the first TXUR slot kept as DDS. Its record is decoded to a picture, changed,
            // and saved as a PNG in the DDS file's place.
            for (slot = 0; slot < original.GetElementCount(txur); ++slot)
                if (QFile::exists(dds = dir + QString::asprintf("/TXUR2000/%04X.dds", slot)))
                    break;
            QImage picture = TextureDecoder::DecodeTexture(original.GetElement(txur, slot));
            picture = picture.convertToFormat(QImage::Format_ARGB32);
            picture.setPixel(0, 0, qRgba(255, 0, 255, 255));
            // Both the DDS and a PNG for one slot would be refused (see tst_ThemeHostile), so the
            // DDS goes first.
            QVERIFY(QFile::remove(dds));
            QVERIFY(picture.save(dir + QString::asprintf("/TXUR2000/%04X.png", slot)));
            // The manifest names the DDS for this slot; renaming it there makes pack read the PNG
            // and compress it to blocks again.
            QByteArray manifest = ReadAll(dir + "/theme.json");
            manifest.replace(QString::asprintf("%04X.dds", slot).toLatin1(),
                             QString::asprintf("%04X.png", slot).toLatin1());
            WriteAll(dir + "/theme.json", manifest);
        }
        DbStore packed;
        QString error;
        QVERIFY2(ThemePack::Pack(dir, packed, error), qPrintable(error));
        const QList<QPair<int, int>> differing = Differing(original, packed);
        QCOMPARE(differing.size(), 1);
        QCOMPARE(differing[0], qMakePair(section, slot));
        if (what == "text")
            QVERIFY(packed.GetElement(section, slot).contains(QByteArray("\0E\0d\0i\0t", 8)));
    }

    // Each row edits one file of an unpacked folder, by a find-and-replace on its bytes, so that
    // pack must refuse it. The error must contain the message column.
    void brokenFoldersAreRefused_data() {
        QTest::addColumn<QString>("file");    // relative to the folder
        QTest::addColumn<QByteArray>("find"); // replaced...
        QTest::addColumn<QByteArray>("with"); // ...by this
        QTest::addColumn<QString>("message"); // the error names this
        // The expected message carries file name and line, as in "theme.json:6:".
        QTest::newRow("malformed manifest") << "theme.json" << QByteArray("\"sections\": [")
                                            << QByteArray("\"sections\": [,") << "theme.json:6:";
        QTest::newRow("folder leaves") << "theme.json" << QByteArray("\"folder\": \"TEXT2000\"")
                                       << QByteArray("\"folder\": \"../TEXT2000\"") << "refused";
        QTest::newRow("file leaves") << "theme.json" << QByteArray("\"texts.json\"")
                                     << QByteArray("\"../../x/texts.json\"") << "refused";
        QTest::newRow("absolute file")
            << "theme.json" << QByteArray("\"texts.json\"") << QByteArray("\"/etc/passwd\"") << "refused";
        QTest::newRow("missing file")
            << "theme.json" << QByteArray("\"0000.dds\"") << QByteArray("\"0000x.dds\"") << "0000x.dds";
        QTest::newRow("malformed texts") << "TEXT2000/texts.json" << QByteArray("\n  \"0001\"")
                                         << QByteArray("\n  \"0001\" oops") << "texts.json:3:";
        QTest::newRow("bad field value") << "CRZO2001/0000.json" << QByteArray("\"Left\": ")
                                         << QByteArray("\"Left\": \"x\", \"o\": ") << "0000.json:";
        QTest::newRow("unknown field") << "CRZO2001/0000.json" << QByteArray("\"Left\": ")
                                       << QByteArray("\"Lfet\": 1, \"Left\": ") << "no field \"Lfet\"";
        // An empty find picks the DDS-dimension change in brokenFoldersAreRefused instead of a
        // text replacement.
        QTest::newRow("picture of another size")
            << "TXUR2000/0000.dds" << QByteArray() << QByteArray() << "0000.dds: the picture is";
    }

    void brokenFoldersAreRefused() {
        QFETCH(QString, file);
        QFETCH(QByteArray, find);
        QFETCH(QByteArray, with);
        QFETCH(QString, message);
        DbStore db;
        // A small database whose unpacked folder holds every file the rows edit: a DDS,
        // texts.json, and a CRZO record JSON.
        QVERIFY(Load(
            db,
            {{"TXUR2000", {Texture(TextureDxt5, 8, 4)}},
             {"TEXT2000", {QByteArray::fromHex("0000000000480000"), QByteArray::fromHex("0000000000490000")}},
             {"CRZO2001", {Noise(200, 1)}}}));
        const QString dir = unpack(db);
        const QString path = dir + "/" + file;
        QByteArray bytes = ReadAll(path);
        if (find.isEmpty()) {
            // A DDS of other dimensions in place of the texture's.
            bytes[12] = 2;
        } else {
            // The failure message prints the file, showing why the fixture text was not found.
            QVERIFY2(bytes.contains(find), bytes.constData());
            bytes.replace(find, with);
        }
        WriteAll(path, bytes);
        DbStore packed;
        QString error;
        QVERIFY(!ThemePack::Pack(dir, packed, error));
        QVERIFY2(error.contains(message), qPrintable(error));
        // A refused folder leaves packed without sections, so no half-built result survives the
        // failure.
        QCOMPARE(packed.GetSectionCount(), 0);
    }

    // Unpack must not write into a folder that already holds files. After the refusal the folder
    // keeps only its one file, and that file's content is unchanged.
    void unpackRefusesAFolderInUse() {
        DbStore db;
        QVERIFY(Load(db, {}));
        const QString dir = fresh();
        QDir().mkpath(dir);
        WriteAll(dir + "/keep.txt", "mine");
        QStringList notes;
        QString error;
        QVERIFY(!ThemeUnpack::Unpack(db, dir, notes, error));
        QCOMPARE(ReadAll(dir + "/keep.txt"), QByteArray("mine"));
        QCOMPARE(QDir(dir).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 1);
    }

    // Database b differs from a in every possible way: a changed pixel, an added and a removed
    // slot, a changed text, and a section present only in b. The checks read each kind back from
    // the diff's fields, its JSON and its text.
    void diffNamesWhatChanged() {
        DbStore a, b;
        const QByteArray tex = Texture(TextureBmp32, 2, 2, 1);
        QByteArray tex2 = tex;
        // Flipping one bit of the first pixel byte, right after the 40-byte header, makes the
        // image comparison count exactly one changed pixel.
        tex2[40] = char(tex2[40] ^ 0x10);
        QVERIFY(
            Load(a, {{"TXUR2000", {tex, Texture(TextureDxt5, 4, 4)}},
                     {"TEXT2000",
                      {QByteArray::fromHex("0000000000480000"), QByteArray::fromHex("0000000000490000")}}}));
        QVERIFY(Load(b, {{"TXUR2000", {tex2, Texture(TextureDxt5, 4, 4), Texture(TextureDxt5, 4, 4)}},
                         {"TEXT2000", {QByteArray::fromHex("00000000004A0000")}},
                         {"ZZZZ2000", {}}}));
        const ThemeDiff diff = ThemeDiff::Compare(a, b);
        QVERIFY(!diff.same());
        QCOMPARE(diff.sections.size(), 3);
        QCOMPARE(diff.sections[0].name, QString("TXUR2000"));
        QCOMPARE(diff.sections[0].added, QList<int>{2});
        QCOMPARE(diff.sections[0].changed.size(), 1);
        QCOMPARE(diff.sections[0].changed[0].pixels, 1);
        QCOMPARE(diff.sections[1].removed, QList<int>{1});
        // Text fields are reported as quoted strings, before and after.
        QCOMPARE(diff.sections[1].changed[0].fields[0].before, QString("\"H\""));
        QCOMPARE(diff.sections[1].changed[0].fields[0].after, QString("\"J\""));
        // A before count of -1 marks a section that the first database lacks.
        QCOMPARE(diff.sections[2].before, -1);
        QJsonParseError parse;
        const QJsonDocument json = QJsonDocument::fromJson(diff.Json(), &parse);
        QCOMPARE(parse.error, QJsonParseError::NoError);
        // The JSON form uses the same section order and slot indices as the struct.
        QCOMPARE(json["sections"][1]["changed"][0]["index"].toInt(), 0);
        QCOMPARE(json["sections"][0]["added"][0].toInt(), 2);
        QVERIFY(diff.Text().contains("changed 0000: text: \"H\" -> \"J\""));
        // A database compared with itself reports no change.
        QVERIFY(ThemeDiff::Compare(a, a).same());
    }
};

} // namespace tst_ThemeFolder

// Registers the test class under a main that starts no GUI.
VXG_TEST_GUILESS_MAIN(tst_ThemeFolder::TestThemeFolder)
#include "tst_ThemeFolder.moc"
