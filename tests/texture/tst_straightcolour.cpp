// Semi-transparent pixels must come back as they were stored, whatever path
// they take through the editor: textures hold straight colour, pictures in
// memory are premultiplied, and every store converts back exactly.
#include "TestRegistry.h"
#include "support/ImageFixtures.h"
#include "support/PixelHelpers.h"
#include "texture/ImagePicture.h"
#include "texture/PictureFile.h"
#include "texture/StraightColour.h"
#include "texture/TextureDecoder.h"
#include "texture/TextureEncoder.h"
#include "texture/TextureModify.h"
#include "texture/TexturePicture.h"
#include "texture/TextureTransfer.h"
#include "texture/TextureTypes.h"
#include "texture/TxurHeader.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <array>
#include <cmath>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_straightcolour {

using namespace ImageFixtures;

namespace {

constexpr int W = 64, H = 32;

QByteArray Element(uint32_t type, const QImage& straight) {
    TxurHeader header;
    header.type = type;
    header.width = uint16_t(straight.width());
    header.height = uint16_t(straight.height());
    return TextureEncoder::EncodeTexture(header, straight).value_or(QByteArray());
}

bool IsPalette(uint32_t type) {
    return type == TextureBmp8_3 || type == TextureBmp8_4;
}

void AddTypeRows(bool withBlocks) {
    QTest::addColumn<uint32_t>("type");
    QTest::newRow("BMP32bit") << uint32_t(TextureBmp32);
    QTest::newRow("BMP8.3") << uint32_t(TextureBmp8_3);
    QTest::newRow("BMP8.4") << uint32_t(TextureBmp8_4);
    if (!withBlocks)
        return;
    QTest::newRow("DXT1") << uint32_t(TextureDxt1B);
    QTest::newRow("DXT2") << uint32_t(TextureDxt2);
    QTest::newRow("DXT5") << uint32_t(TextureDxt5);
}

// BMP32bit must keep its bytes; palette textures their pixels (the palette
// may be built in another order).
void CompareStored(uint32_t type, const QByteArray& before, const QByteArray& after) {
    if (!IsPalette(type)) {
        QCOMPARE(after, before);
        return;
    }
    QCOMPARE(TextureDecoder::DecodeStraight(after), TextureDecoder::DecodeStraight(before));
}

QString PixelText(QRgb p) {
    return QString::asprintf("(%d,%d,%d,%d)", qRed(p), qGreen(p), qBlue(p), qAlpha(p));
}

// Mean signed difference per channel (red, green, blue, alpha) of two premultiplied pictures.
std::array<double, 4> MeanSignedError(const QImage& now, const QImage& first) {
    std::array<double, 4> sum{};
    for (int y = 0; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x) {
            const QRgb a = At(now, x, y), b = At(first, x, y);
            sum[0] += qRed(a) - qRed(b);
            sum[1] += qGreen(a) - qGreen(b);
            sum[2] += qBlue(a) - qBlue(b);
            sum[3] += qAlpha(a) - qAlpha(b);
        }
    const double n = double(now.width()) * now.height();
    return {sum[0] / n, sum[1] / n, sum[2] / n, sum[3] / n};
}

// Mean absolute difference per channel of two premultiplied pictures of one
// size; `opaque` compares the second as a texture without alpha shows it,
// over the pixels whose colour survives premultiplying (alpha 64 and more).
double MeanAbsoluteError(const QImage& shown, const QImage& expected, bool opaque) {
    double sum = 0;
    int pixels = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = At(shown, x, y);
            if (opaque && qAlpha(At(expected, x, y)) < 64)
                continue;
            const QRgb b = opaque ? qUnpremultiply(At(expected, x, y)) | 0xFF000000u : At(expected, x, y);
            sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                   std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
            ++pixels;
        }
    return pixels ? sum / (4.0 * pixels) : 0.0;
}

// A photograph with soft transparency: alpha follows a diagonal ramp and
// dips with the picture's own brightness, so every alpha appears on real
// colour. `opaque` leaves the photograph as it is.
QImage SemiTransparentPhoto(int side, const QString& name = QStringLiteral("chelsea.png"),
                            bool opaque = false) {
    const QDir folder(QStringLiteral(VXG_PHOTOS_DIR));
    const QImage photo = QImage(folder.filePath(name)).convertToFormat(QImage::Format_ARGB32);
    if (photo.width() < side || photo.height() < side)
        return {};
    QImage picture = photo.copy((photo.width() - side) / 2, (photo.height() - side) / 2, side, side);
    for (int y = 0; y < side && !opaque; ++y)
        for (int x = 0; x < side; ++x) {
            const QRgb c = picture.pixel(x, y);
            const int alpha = qBound(0, (x + y) * 255 / (2 * side - 2) - qGray(c) / 4 + 40, 255);
            picture.setPixel(x, y, qRgba(qRed(c), qGreen(c), qBlue(c), alpha));
        }
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

class tst_StraightColour : public QObject {
    Q_OBJECT
  private slots:
    void decodeEncodeDecodeIsTheIdentity();
    void storedColourIsStraight();
    void opaqueAndTransparentPixelsAreStoredAsBefore();
    void modifyWithoutChange_data() { AddTypeRows(false); }
    void modifyWithoutChange();
    void exportThenImport_data() { AddTypeRows(false); }
    void exportThenImport();
    void exportedFilesCarryStraightColour();
    void imageImportKeepsPixelsOutsideItsRectangle_data() { AddTypeRows(true); }
    void imageImportKeepsPixelsOutsideItsRectangle();
    void blockTypesDoNotDrift_data();
    void blockTypesDoNotDrift();
    void blockTypesExportThenImportKeepTheirBytes_data();
    void blockTypesExportThenImportKeepTheirBytes();
};

// Every straight value at every alpha, stored, decoded, stored again and
// decoded again, gives the first decoded picture back.
void tst_StraightColour::decodeEncodeDecodeIsTheIdentity() {
    QImage all(256, 256, QImage::Format_ARGB32);
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c)
            all.setPixel(c, a, qRgba(c, 255 - c, (c * 7) & 255, a));
    const QByteArray element = Element(TextureBmp32, all);
    const QImage first = TextureDecoder::DecodeTexture(element);
    const auto again = TextureEncoder::EncodeTexture(*TxurHeader::FromElement(element), first);
    QVERIFY(again);
    const QImage second = TextureDecoder::DecodeTexture(*again);
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c)
            if (At(second, c, a) != At(first, c, a))
                QFAIL(qPrintable(QStringLiteral("%1 at alpha %2 came back %3 instead of %4")
                                     .arg(c)
                                     .arg(a)
                                     .arg(PixelText(At(second, c, a)), PixelText(At(first, c, a)))));
    // Storing the second picture changes nothing more.
    QCOMPARE(TextureEncoder::EncodeTexture(*TxurHeader::FromElement(element), second), again);
}

void tst_StraightColour::storedColourIsStraight() {
    // (200,150,100) at alpha 128 as the user sees it: premultiplied in memory.
    const QImage picture = Solid(4, 4, qPremultiply(qRgba(200, 150, 100, 128)));
    const QByteArray element = Element(TextureBmp32, picture);
    QCOMPARE(element.mid(TxurHeader::Size, 4), QByteArray::fromHex("6496C880")); // blue, green, red, alpha
    for (uint32_t type : {uint32_t(TextureBmp8_4), uint32_t(TextureBmp8_3)}) {
        const QByteArray palette = Element(type, picture).mid(TxurHeader::Size, 3);
        QCOMPARE(palette, QByteArray::fromHex("C89664")); // red, green, blue
    }
    // Five saves later the pixel is still the same.
    QByteArray stored = element;
    for (int i = 0; i < 5; ++i)
        stored = *TextureEncoder::EncodeTexture(*TxurHeader::FromElement(stored),
                                                TextureDecoder::DecodeTexture(stored));
    QCOMPARE(stored, element);
}

void tst_StraightColour::opaqueAndTransparentPixelsAreStoredAsBefore() {
    QImage picture(16, 4, QImage::Format_ARGB32_Premultiplied);
    for (int x = 0; x < 16; ++x) {
        for (int y = 0; y < 2; ++y)
            picture.setPixel(x, y, qRgba(x * 16, 255 - x * 16, x * 3, 255));
        for (int y = 2; y < 4; ++y)
            picture.setPixel(x, y, 0);
    }
    // The picture's own words, as they were always stored.
    QByteArray words;
    for (int y = 0; y < 4; ++y)
        words.append(reinterpret_cast<const char*>(picture.constScanLine(y)), 16 * 4);
    QCOMPARE(Element(TextureBmp32, picture).mid(TxurHeader::Size), words);
}

void tst_StraightColour::modifyWithoutChange() {
    QFETCH(uint32_t, type);
    const QByteArray element = Element(type, SemiTransparent(W, H, IsPalette(type)));
    QByteArray stored = element;
    // Ten times OK in the texture editor with nothing changed.
    for (int i = 0; i < 10; ++i) {
        const auto modified = TextureModify::Apply(stored, "TXUR2000", QImage(),
                                                   TextureModifyChoice{type, QSize(W, H), 1, QColor()});
        QVERIFY(modified);
        stored = *modified;
    }
    CompareStored(type, element, stored);
}

void tst_StraightColour::exportThenImport() {
    QFETCH(uint32_t, type);
    const QByteArray element = Element(type, SemiTransparent(W, H, IsPalette(type)));
    GraphicDB db;
    QVERIFY(Load(db, {element}, nullptr));
    QTemporaryDir dir;
    const QString path = TextureTransfer::ExportPath(dir.path(), 0);
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(TextureTransfer::ExportTexture(db, 0, path), TextureTransfer::ExportStatus::Ok);
        QImage picture;
        QCOMPARE(TextureTransfer::LoadPicture(path, picture), TextureTransfer::PictureStatus::Ok);
        QCOMPARE(TextureTransfer::StoreSameSize(db, 0, picture), TextureTransfer::StoreStatus::Stored);
    }
    CompareStored(type, element, db.GetElement(TexturePicture::TextureSection(db), 0));
}

void tst_StraightColour::exportedFilesCarryStraightColour() {
    QImage straight(4, 4, QImage::Format_ARGB32);
    straight.fill(qRgba(200, 150, 100, 128));
    GraphicDB db;
    QVERIFY(Load(db, {Element(TextureBmp32, straight)}, nullptr));
    QTemporaryDir dir;
    const QString bmp = dir.filePath("t.BMP"), png = dir.filePath("t.png");
    QCOMPARE(TextureTransfer::ExportTexture(db, 0, bmp), TextureTransfer::ExportStatus::Ok);
    QVERIFY(PictureFile::SavePng(png, TexturePicture::LoadTexturePicture(db, 0)));
    for (const QString& path : {bmp, png}) {
        const QImage file = PictureFile::LoadStraight(path);
        QCOMPARE(file.format(), QImage::Format_ARGB32);
        QCOMPARE(PixelText(file.pixel(1, 1)), PixelText(qRgba(200, 150, 100, 128)));
    }
}

// A picture written into one image's rectangle leaves every other pixel of
// the texture as it was stored: other images cut their pictures from it.
void tst_StraightColour::imageImportKeepsPixelsOutsideItsRectangle() {
    QFETCH(uint32_t, type);
    const QByteArray element = Element(type, SemiTransparent(W, H, IsPalette(type)));
    // Not block-aligned: blocks half inside are encoded again, the rest are kept.
    const QRect rectangle(QPoint(6, 5), QPoint(21, 18));
    const QList<QByteArray> images = {
        Image(rectangle.width(), rectangle.height(),
              {Entry(0, rectangle.left(), rectangle.top(), rectangle.right(), rectangle.bottom())})};
    GraphicDB db;
    QVERIFY(Load(db, {element}, &images));
    // Hundreds of new colours: a palette cannot take them all beside the old
    // ones, and must still not move a colour that pixels outside use.
    const QImage picture = SemiTransparent(rectangle.width(), rectangle.height(), false, 77)
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int i = 0; i < 3; ++i)
        QVERIFY(ImagePicture::StoreImagePicture(db, 0, 0, picture));
    const QByteArray after = db.GetElement(TexturePicture::TextureSection(db), 0);
    const auto header = TxurHeader::FromElement(after);
    QVERIFY(header);
    if (TextureTypes::IsBlockType(type)) {
        const int blockBytes = type == TextureDxt1B ? 8 : 16;
        for (int by = 0; by < H / 4; ++by)
            for (int bx = 0; bx < W / 4; ++bx) {
                if (rectangle.intersects(QRect(bx * 4, by * 4, 4, 4)))
                    continue;
                const int at = TxurHeader::Size + (by * W / 4 + bx) * blockBytes;
                QVERIFY2(after.mid(at, blockBytes) == element.mid(at, blockBytes),
                         qPrintable(QStringLiteral("block %1,%2").arg(bx).arg(by)));
            }
        return;
    }
    if (IsPalette(type)) {
        // The entries left free go to the new colours: the picture still comes through.
        const QImage shown = TextureDecoder::DecodeTexture(after).copy(rectangle);
        const double error = MeanAbsoluteError(shown, picture, type == TextureBmp8_3);
        QVERIFY2(error <= 3.0, qPrintable(QString::number(error)));
    }
    const QImage was = TextureDecoder::DecodeStraight(element), now = TextureDecoder::DecodeStraight(after);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (!rectangle.contains(x, y) && At(now, x, y) != At(was, x, y))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 became %3 instead of %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(PixelText(At(now, x, y)), PixelText(At(was, x, y)))));
    if (type == TextureBmp32) // the bytes themselves, not only the colour they decode to
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (!rectangle.contains(x, y))
                    QCOMPARE(after.mid(TxurHeader::Size + (y * W + x) * 4, 4),
                             element.mid(TxurHeader::Size + (y * W + x) * 4, 4));
}

void tst_StraightColour::blockTypesDoNotDrift_data() {
    QTest::addColumn<uint32_t>("type");
    QTest::addColumn<bool>("straightPath");
    for (const auto& [name, type] :
         {std::pair{"DXT2", uint32_t(TextureDxt2)}, std::pair{"DXT5", uint32_t(TextureDxt5)},
          std::pair{"DXT1", uint32_t(TextureDxt1B)}}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 picture").arg(name))) << type << false;
        QTest::newRow(qPrintable(QStringLiteral("%1 export-import").arg(name))) << type << true;
    }
}

// Ten more stores of a semi-transparent photograph: no channel moves on
// average by more than half a step.
void tst_StraightColour::blockTypesDoNotDrift() {
    QFETCH(uint32_t, type);
    QFETCH(bool, straightPath);
    const QImage photo = SemiTransparentPhoto(128);
    if (photo.isNull())
        QSKIP("sample photograph missing");
    QByteArray element = Element(type, photo);
    const QImage first = TextureDecoder::DecodeTexture(element);
    for (int round = 0; round < 10; ++round) {
        // The editor's pictures are premultiplied; an exported file is straight.
        const QImage picture =
            straightPath ? TextureDecoder::DecodeStraight(element) : TextureDecoder::DecodeTexture(element);
        element = *TextureEncoder::EncodeTexture(*TxurHeader::FromElement(element), picture);
    }
    const auto error = MeanSignedError(TextureDecoder::DecodeTexture(element), first);
    for (int channel = 0; channel < 4; ++channel)
        QVERIFY2(
            std::abs(error[size_t(channel)]) <= 0.5,
            qPrintable(QStringLiteral("channel %1 drifted by %2").arg(channel).arg(error[size_t(channel)])));
}

void tst_StraightColour::blockTypesExportThenImportKeepTheirBytes_data() {
    QTest::addColumn<uint32_t>("type");
    QTest::addColumn<QString>("photo");
    for (const QString& photo : {QStringLiteral("chelsea.png"), QStringLiteral("astronaut.png")})
        for (const auto& [name, type] :
             {std::pair{"DXT1A", uint32_t(TextureDxt1A)}, std::pair{"DXT1B", uint32_t(TextureDxt1B)},
              std::pair{"DXT2", uint32_t(TextureDxt2)}, std::pair{"DXT5", uint32_t(TextureDxt5)}})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(name, photo))) << type << photo;
}

// Exported and imported unchanged, a photograph's blocks keep their bytes:
// re-encoding them would lose the colour under DXT1's transparent pixels and
// pick other endpoints for some blocks, a little worse at every round.
void tst_StraightColour::blockTypesExportThenImportKeepTheirBytes() {
    QFETCH(uint32_t, type);
    QFETCH(QString, photo);
    const QImage picture = SemiTransparentPhoto(128, photo, type == TextureDxt1A);
    if (picture.isNull())
        QSKIP("sample photograph missing");
    const QByteArray element = Element(type, picture);
    QCOMPARE(TxurHeader::FromElement(element)->type, type);
    GraphicDB db;
    QVERIFY(Load(db, {element}, nullptr));
    QTemporaryDir dir;
    const QString path = TextureTransfer::ExportPath(dir.path(), 0);
    QCOMPARE(TextureTransfer::ExportTexture(db, 0, path), TextureTransfer::ExportStatus::Ok);
    QImage exported;
    QCOMPARE(TextureTransfer::LoadPicture(path, exported), TextureTransfer::PictureStatus::Ok);
    QCOMPARE(TextureTransfer::StoreSameSize(db, 0, exported), TextureTransfer::StoreStatus::Stored);
    const QByteArray after = db.GetElement(TexturePicture::TextureSection(db), 0);
    QCOMPARE(after.size(), element.size());
    for (qsizetype at = 0; at < element.size(); ++at)
        if (after[at] != element[at])
            QFAIL(qPrintable(QStringLiteral("byte %1 of %2 changed").arg(at).arg(element.size())));

    // Painted over in one place: only the blocks under the paint are encoded again.
    const QRect painted(21, 9, 10, 6);
    exported.convertTo(QImage::Format_ARGB32);
    for (int y = painted.top(); y <= painted.bottom(); ++y)
        for (int x = painted.left(); x <= painted.right(); ++x)
            exported.setPixel(x, y, qRgba(255, 255, 0, 255));
    QCOMPARE(TextureTransfer::StoreSameSize(db, 0, exported), TextureTransfer::StoreStatus::Stored);
    const QByteArray edited = db.GetElement(TexturePicture::TextureSection(db), 0);
    const int blockBytes = type == TextureDxt1A || type == TextureDxt1B ? 8 : 16;
    int changedBlocks = 0;
    for (int by = 0; by < 128 / 4; ++by)
        for (int bx = 0; bx < 128 / 4; ++bx) {
            const qsizetype at = TxurHeader::Size + (by * 128 / 4 + bx) * blockBytes;
            const bool changed = edited.mid(at, blockBytes) != element.mid(at, blockBytes);
            QVERIFY2(!changed || painted.intersects(QRect(bx * 4, by * 4, 4, 4)),
                     qPrintable(QStringLiteral("block %1,%2").arg(bx).arg(by)));
            changedBlocks += changed;
        }
    QCOMPARE(changedBlocks, 3 * 2); // columns 20 to 31, rows 8 to 15
    QCOMPARE(TextureDecoder::DecodeStraight(edited).pixel(25, 12), qRgba(255, 255, 0, 255));
}

} // namespace tst_straightcolour

VXG_TEST_MAIN(tst_straightcolour::tst_StraightColour)
#include "tst_straightcolour.moc"
