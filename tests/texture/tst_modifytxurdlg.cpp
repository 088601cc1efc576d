/*
 * Tests texture modification at two levels: the TextureModify functions called directly, and the
 * ModifyTXURDlg dialog that rewrites a TXUR element in place. Dialog tests build an element with
 * the fixtures and pass the section name, an optional outside picture and a title. They then
 * inspect child widgets, or call Run and act through a zero-delay QTimer queued first, so the
 * actions run inside the dialog's event loop. In these tests Run returns 1 for OK and 2 for Cancel
 * or close, and only OK rewrites the element. The section name decides how typed sizes are
 * rounded.
 */
#include "TestRegistry.h"
#include "support/ImageFixtures.h"
#include "support/PixelHelpers.h"
#include "texture/TextureDecoder.h"
#include "texture/TextureModify.h"
#include "texture/TxurHeader.h"
#include "texture/gui/ColourPusher.h"
#include "texture/gui/ModifyTXURDlg.h"
#include "gui/ZoomPictureView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_modifytxurdlg {

using namespace ImageFixtures;

class tst_ModifyTXURDlg : public QObject {
    Q_OBJECT
  private slots:
    void roundingTable_data();
    void roundingTable();
    void dialogRoundsItsFields_data();
    void dialogRoundsItsFields();
    void listsAndCaptions();
    void outsidePictureCaptionShowsItsSize();
    void okReencodesCancelLeavesElement();
    void unknownTypeOffersNoType();
    void previewBackgroundAndCheckerboard();
    void applyRefusesEmptyResults();
    void untouchedSizeIsKept_data();
    void untouchedSizeIsKept();
    void okWithoutChangeKeepsEveryByte_data();
    void okWithoutChangeKeepsEveryByte();
    void sizeChangeEffects_data();
    void sizeChangeEffects();
    void sizeChangeNamesTheImages();
};

// In TXUR2000 a block type rounds up to powers of two: 300x200 becomes 512x256. Other sections
// round block types, BMP8.3 included, up to multiples of 4: 301x3 becomes 304x4. BMP32bit is not
// rounded, but every type is clamped to 1..1024, so 5000x0 becomes 1024x1. A 1x1 DXT1A already is
// a power of two. "TXUR200" is not TXUR2000 and gets multiples of 4: 5x9 becomes 8x12.
void tst_ModifyTXURDlg::roundingTable_data() {
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<uint32_t>("type");
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("stored");
    QTest::newRow("TXUR2000 DXT5 powers of two")
        << QByteArray("TXUR2000") << uint32_t(TextureDxt5) << QSize(300, 200) << QSize(512, 256);
    QTest::newRow("other section multiples of 4")
        << QByteArray("TXUR2001") << uint32_t(TextureDxt5) << QSize(300, 200) << QSize(300, 200);
    QTest::newRow("301x3") << QByteArray("TXUR2001") << uint32_t(TextureBmp8_3) << QSize(301, 3)
                           << QSize(304, 4);
    QTest::newRow("BMP32bit unrounded")
        << QByteArray("TXUR2000") << uint32_t(TextureBmp32) << QSize(301, 3) << QSize(301, 3);
    QTest::newRow("limits") << QByteArray("TXUR2000") << uint32_t(TextureBmp32) << QSize(5000, 0)
                            << QSize(1024, 1);
    QTest::newRow("one pixel TXUR2000")
        << QByteArray("TXUR2000") << uint32_t(TextureDxt1A) << QSize(1, 1) << QSize(1, 1);
    QTest::newRow("name must match exactly")
        << QByteArray("TXUR200") << uint32_t(TextureDxt2) << QSize(5, 9) << QSize(8, 12);
}

void tst_ModifyTXURDlg::roundingTable() {
    QFETCH(QByteArray, section);
    QFETCH(uint32_t, type);
    QFETCH(QSize, asked);
    QFETCH(QSize, stored);
    QCOMPARE(TextureModify::RoundSize(type, asked, section), stored);
}

void tst_ModifyTXURDlg::dialogRoundsItsFields_data() {
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("DXT5 in TXUR2000")
        << QByteArray("TXUR2000") << "DXT5" << QSize(300, 200) << QSize(512, 256);
    QTest::newRow("DXT5 elsewhere") << QByteArray("TXUR1000") << "DXT5" << QSize(301, 3) << QSize(304, 4);
    QTest::newRow("BMP32bit") << QByteArray("TXUR1000") << "BMP32bit" << QSize(301, 3) << QSize(301, 3);
}

// The spin boxes show the rounded size as soon as it is typed, and newPicture follows it.
void tst_ModifyTXURDlg::dialogRoundsItsFields() {
    QFETCH(QByteArray, section);
    QFETCH(QString, type);
    QFETCH(QSize, asked);
    QFETCH(QSize, shown);
    QByteArray element = Texture(TextureBmp32, Coordinates(40, 20));
    ModifyTXURDlg dialog(element, section, {}, {});
    auto* w = dialog.findChild<QSpinBox*>("eiW");
    auto* h = dialog.findChild<QSpinBox*>("eiH");
    // The type is chosen before the size, so rounding uses the new type's rule.
    dialog.findChild<QComboBox*>("dlType")->setCurrentText(type);
    w->setValue(asked.width());
    h->setValue(asked.height());
    QCOMPARE(QSize(w->value(), h->value()), shown);
    QCOMPARE(dialog.newPicture().size(), shown);
}

void tst_ModifyTXURDlg::listsAndCaptions() {
    QByteArray element = Texture(TextureBmp32, Coordinates(480, 234));
    ModifyTXURDlg dialog(element, "TXUR2000", {}, {});
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Modify TXUR"));
    auto* types = dialog.findChild<QComboBox*>("dlType");
    QStringList names;
    for (int i = 0; i < types->count(); ++i)
        names.append(types->itemText(i));
    QCOMPARE(names, QStringList({"BMP32bit", "BMP8.3", "BMP8.4", "DXT1A", "DXT1B", "DXT2", "DXT5"}));
    QCOMPARE(types->currentText(), QStringLiteral("BMP32bit"));
    auto* methods = dialog.findChild<QComboBox*>("dlMethod");
    QList<int> keys;
    for (int i = 0; i < methods->count(); ++i)
        keys.append(methods->itemData(i).toInt());
    // The method list is not in key order: keys 0, 4, 1, 5, 2, 6, 3 in display order, with 1
    // chosen by default.
    QCOMPARE(keys, QList<int>({0, 4, 1, 5, 2, 6, 3}));
    QCOMPARE(methods->currentData().toInt(), 1);
    // The fill colour starts invalid, meaning no fill.
    QVERIFY(!dialog.findChild<ColourPusher*>("cpFill")->colour().isValid());
    QCOMPARE(dialog.findChild<ColourPusher*>("cpPrevBkg")->colour(), QColor(Qt::black));
    QCOMPARE(dialog.findChild<QGroupBox*>("lbActual")->title(), QStringLiteral("Actual [480x234]"));
    QCOMPARE(dialog.findChild<QGroupBox*>("lbNew")->title(), QStringLiteral("New [480x234]"));
    // Only the width changes, so the picture is scaled from 480x234 to 240x117 and centred in a
    // 234-high result. It starts about 58 rows down, so row 10 lies above it and row 117 inside
    // it.
    dialog.findChild<QSpinBox*>("eiW")->setValue(240);
    QCOMPARE(dialog.findChild<QGroupBox*>("lbNew")->title(), QStringLiteral("New [240x234]"));
    // Scaled to 240x117, centred vertically: the rows above and below stay transparent.
    QCOMPARE(qAlpha(At(dialog.newPicture(), 120, 10)), 0);
    QCOMPARE(qAlpha(At(dialog.newPicture(), 120, 117)), 255);
}

void tst_ModifyTXURDlg::outsidePictureCaptionShowsItsSize() {
    QByteArray element = Texture(TextureBmp32, Coordinates(64, 64));
    // With an outside picture, the passed title replaces the default one.
    ModifyTXURDlg dialog(element, "TXUR2000", Solid(100, 50, 0xffff0000), QStringLiteral("Import TXUR0001"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Import TXUR0001"));
    // The caption shows the outside picture's size, with the height padded to three characters,
    // and it does not follow eiW.
    QCOMPARE(dialog.findChild<QGroupBox*>("lbNew")->title(), QStringLiteral("New [100x 50]"));
    dialog.findChild<QSpinBox*>("eiW")->setValue(32);
    QCOMPARE(dialog.findChild<QGroupBox*>("lbNew")->title(), QStringLiteral("New [100x 50]"));
}

void tst_ModifyTXURDlg::okReencodesCancelLeavesElement() {
    const QByteArray original = Texture(TextureBmp32, Coordinates(40, 20));
    QByteArray element = original;
    {
        ModifyTXURDlg dialog(element, "TXUR2000", {}, {});
        QTimer::singleShot(0, &dialog, [&dialog] {
            dialog.findChild<QSpinBox*>("eiW")->setValue(8);
            dialog.findChild<QPushButton*>("btCancel")->click();
        });
        // Cancel after an edit returns 2, and the element stays as it was.
        QCOMPARE(dialog.Run(), 2);
    }
    QCOMPARE(element, original);
    {
        ModifyTXURDlg dialog(element, "TXUR2000", {}, {});
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.close(); });
        // Closing the window also returns 2 and writes nothing.
        QCOMPARE(dialog.Run(), 2);
    }
    QCOMPARE(element, original);
    ModifyTXURDlg dialog(element, "TXUR2000", {}, {});
    QTimer::singleShot(0, &dialog, [&dialog] {
        dialog.findChild<QComboBox*>("dlType")->setCurrentText("DXT1A");
        dialog.findChild<QPushButton*>("btOk")->click();
    });
    QCOMPARE(dialog.Run(), 1);
    const auto header = TxurHeader::FromElement(element);
    QCOMPARE(header->type, uint32_t(TextureDxt1A));
    // The size was not touched: kept, although the section's rule for typed sizes would round it to 64x32.
    QCOMPARE(QSize(header->width, header->height), QSize(40, 20));
    QCOMPARE(element.size(), 40 + 40 * 20 / 2);
}

void tst_ModifyTXURDlg::unknownTypeOffersNoType() {
    QByteArray element = Texture(TextureBmp32, Coordinates(8, 8));
    TxurHeader header = *TxurHeader::FromElement(element);
    header.type = 0x1234;
    header.WriteTo(element);
    const QByteArray original = element;
    ModifyTXURDlg dialog(element, "TXUR2000", {}, {});
    auto* types = dialog.findChild<QComboBox*>("dlType");
    QCOMPARE(types->count(), 7);
    QCOMPARE(types->currentIndex(), -1);
    QVERIFY(!dialog.findChild<QPushButton*>("btOk")->isEnabled());
    // The first click hits a disabled OK and is ignored. Only the second, after a type is chosen,
    // ends Run with 1.
    QTimer::singleShot(0, &dialog, [&dialog, types] {
        dialog.findChild<QPushButton*>("btOk")->click(); // disabled: nothing happens
        types->setCurrentText("BMP8.4");
        dialog.findChild<QPushButton*>("btOk")->click();
    });
    QCOMPARE(dialog.Run(), 1);
    QCOMPARE(TxurHeader::FromElement(element)->type, uint32_t(TextureBmp8_4));
    QCOMPARE(element.size(), 40 + 64 + 1024);
}

void tst_ModifyTXURDlg::previewBackgroundAndCheckerboard() {
    QByteArray element = Texture(TextureBmp32, Solid(40, 40, 0)); // fully transparent
    ModifyTXURDlg dialog(element, "TXUR2000", {}, {});
    // A wide, non-square window leaves margins around the square picture, which the margin check
    // below needs.
    dialog.resize(700, 400);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QImage before = dialog.newPicture();
    auto* preview = dialog.findChild<ZoomPictureView*>("icNew");
    QVERIFY(preview);
    // The preview background only changes the rendered pane. newPicture must stay byte-equal to
    // before.
    dialog.findChild<ColourPusher*>("cpPrevBkg")->setColour(QColor(0, 0, 255));
    QImage shown = preview->rendered();
    QVERIFY(!shown.isNull());
    const QPoint centre(shown.width() / 2, shown.height() / 2);
    QCOMPARE(shown.pixelColor(centre), QColor(0, 0, 255));
    QCOMPARE(dialog.newPicture(), before);
    dialog.findChild<QCheckBox*>("oChecker")->setChecked(true);
    shown = preview->rendered();
    // With the checkerboard on, the centre pixel and the one 8 pixels to its right differ.
    QVERIFY(shown.pixelColor(centre) != shown.pixelColor(centre + QPoint(8, 0)));
    // Around the (square) picture the pane shows the chosen colour, not the dialog's grey.
    QVERIFY(shown.width() != shown.height());
    QCOMPARE(shown.pixelColor(0, 0), QColor(0, 0, 255));
    // The fill colour changes the uncovered area of the result itself.
    dialog.findChild<QSpinBox*>("eiW")->setValue(80);
    dialog.findChild<ColourPusher*>("cpFill")->setColour(QColor(255, 0, 0));
    QCOMPARE(QColor::fromRgba(At(dialog.newPicture(), 1, 1)), QColor(255, 0, 0));
}

void tst_ModifyTXURDlg::applyRefusesEmptyResults() {
    const QByteArray element = Texture(TextureBmp32, Coordinates(8, 8));
    // Apply returns an empty result for an unknown type, an element too short to decode, and a
    // method outside the known keys.
    TextureModifyChoice choice;
    choice.size = QSize(8, 8);
    choice.type = 0x1234;
    QVERIFY(!TextureModify::Apply(element, "TXUR2000", {}, choice));
    choice.type = TextureDxt5;
    QVERIFY(!TextureModify::Apply(QByteArray(10, '\0'), "TXUR2000", {}, choice));
    choice.method = 9;
    QVERIFY(!TextureModify::Apply(element, "TXUR2000", {}, choice));
}

// Images cut fixed rectangles from a texture: unless the user types a new
// size, the texture keeps its own, whatever the section's rules for new
// sizes and the editor's limits say.
void tst_ModifyTXURDlg::untouchedSizeIsKept_data() {
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QSize>("stored");
    // Dropping a 600x400 picture onto the 800x480 texture keeps 800x480.
    QTest::newRow("picture dropped on 800x480 DXT1A")
        << Texture(TextureDxt1A, Coordinates(800, 480)) << Solid(600, 400, 0xff00ff00) << QString()
        << QSize(800, 480);
    // 2048 is beyond the 1024 limit, yet it is kept because it was never typed.
    QTest::newRow("2048x64 beyond the limits")
        << Texture(TextureBmp32, Coordinates(2048, 64)) << QImage() << QString() << QSize(2048, 64);
    // TXUR2000 would round 300x200 to 512x256 for DXT5 if typed, but an untouched size stays.
    QTest::newRow("type change only")
        << Texture(TextureBmp32, Coordinates(300, 200)) << QImage() << "DXT5" << QSize(300, 200);
    // A block type still needs whole blocks, so 301x3 becomes 304x4, a multiple of 4 rather than a
    // power of two.
    QTest::newRow("block type rounds to whole blocks")
        << Texture(TextureBmp32, Coordinates(301, 3)) << QImage() << "DXT2" << QSize(304, 4);
}

void tst_ModifyTXURDlg::untouchedSizeIsKept() {
    QFETCH(QByteArray, element);
    QFETCH(QImage, picture);
    QFETCH(QString, type);
    QFETCH(QSize, stored);
    const auto before = TxurHeader::FromElement(element);
    ModifyTXURDlg dialog(element, "TXUR2000", picture, {});
    auto* w = dialog.findChild<QSpinBox*>("eiW");
    auto* h = dialog.findChild<QSpinBox*>("eiH");
    QCOMPARE(QSize(w->value(), h->value()), QSize(before->width, before->height));
    QSize shown;
    QTimer::singleShot(0, &dialog, [&] {
        if (!type.isEmpty())
            dialog.findChild<QComboBox*>("dlType")->setCurrentText(type);
        // The shown size is read after the type change, before OK, to check the fields and the
        // stored result agree.
        shown = QSize(w->value(), h->value());
        dialog.findChild<QPushButton*>("btOk")->click();
    });
    QCOMPARE(dialog.Run(), 1);
    QCOMPARE(shown, stored);
    const auto after = TxurHeader::FromElement(element);
    QCOMPARE(QSize(after->width, after->height), stored);
    // No size was typed, so the warning about damaged images never appears.
    QVERIFY(dialog.findChild<QLabel*>("stImages")->isHidden());
}

void tst_ModifyTXURDlg::okWithoutChangeKeepsEveryByte_data() {
    QTest::addColumn<uint32_t>("type");
    QTest::addColumn<QSize>("size");
    for (const auto& [name, type] :
         {std::pair{"BMP32bit", uint32_t(TextureBmp32)}, std::pair{"BMP8.3", uint32_t(TextureBmp8_3)},
          std::pair{"BMP8.4", uint32_t(TextureBmp8_4)}, std::pair{"DXT1", uint32_t(TextureDxt1B)},
          std::pair{"DXT2", uint32_t(TextureDxt2)}, std::pair{"DXT5", uint32_t(TextureDxt5)}})
        QTest::newRow(name) << type << QSize(48, 20); // neither a power of two nor within any rounding
    // A size beyond the editor's 1024 limit must also survive OK unchanged.
    QTest::newRow("BMP32bit 2048x64") << uint32_t(TextureBmp32) << QSize(2048, 64);
}

// OK with nothing changed, in the dialog and through the shared OK path, stores the element as it was.
void tst_ModifyTXURDlg::okWithoutChangeKeepsEveryByte() {
    QFETCH(uint32_t, type);
    QFETCH(QSize, size);
    const QByteArray original = Texture(type, SemiTransparent(size.width(), size.height(), false));
    QByteArray element = original;
    ModifyTXURDlg dialog(element, "TXUR2000", {}, {});
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.findChild<QPushButton*>("btOk")->click(); });
    QCOMPARE(dialog.Run(), 1);
    QCOMPARE(element, original);
    const auto header = TxurHeader::FromElement(original);
    // The fields are type, size, method 1 and an invalid fill. The same unchanged request through
    // Apply must return the original bytes.
    const auto applied =
        TextureModify::Apply(original, "TXUR2000", {}, TextureModifyChoice{header->type, size, 1, QColor()});
    QVERIFY(applied);
    QCOMPARE(*applied, original);
}

// outside lists images whose rectangle would leave the new size, and moved lists those that would
// show another area. Method 4 (left-top, unscaled) shrunk to 32 wide puts image 2 (0..63) and
// image 7 (40..59) outside while image 5 fits. Centred method 0 shifts everything, so 2, 5 and 7
// move. Fitted method 1 at 32x32 puts 2 and 7 outside and moves 5. An outside picture moves every
// valid use.
void tst_ModifyTXURDlg::sizeChangeEffects_data() {
    QTest::addColumn<QSize>("to");
    QTest::addColumn<int>("method");
    QTest::addColumn<bool>("outsidePicture");
    QTest::addColumn<QList<int>>("outside");
    QTest::addColumn<QList<int>>("moved");
    // A 64x64 texture; image 2 cuts all of it, 5 the top-left 16x16, 7 a square at 40,40, 9 nothing
    // (damaged).
    QTest::newRow("same size") << QSize(64, 64) << 1 << false << QList<int>{} << QList<int>{};
    QTest::newRow("smaller, left-top unscaled")
        << QSize(32, 64) << 4 << false << QList<int>{2, 7} << QList<int>{};
    QTest::newRow("larger, left-top unscaled")
        << QSize(128, 64) << 4 << false << QList<int>{} << QList<int>{};
    QTest::newRow("larger, centred") << QSize(128, 64) << 0 << false << QList<int>{} << QList<int>{2, 5, 7};
    QTest::newRow("smaller, fitted") << QSize(32, 32) << 1 << false << QList<int>{2, 7} << QList<int>{5};
    QTest::newRow("larger, outside picture")
        << QSize(128, 64) << 4 << true << QList<int>{} << QList<int>{2, 5, 7};
}

void tst_ModifyTXURDlg::sizeChangeEffects() {
    QFETCH(QSize, to);
    QFETCH(int, method);
    QFETCH(bool, outsidePicture);
    QFETCH(QList<int>, outside);
    QFETCH(QList<int>, moved);
    // Image 7 has two uses but is listed once, and image 9's negative-width rectangle is never
    // listed.
    const QList<TextureUse> uses{{7, QRect(40, 40, 20, 20)},
                                 {2, QRect(0, 0, 64, 64)},
                                 {5, QRect(0, 0, 16, 16)},
                                 {9, QRect(10, 10, -3, 4)},
                                 {7, QRect(0, 0, 8, 8)}};
    const SizeChangeEffect effect =
        TextureModify::SizeChangeEffects(uses, QSize(64, 64), to, method, outsidePicture);
    QCOMPARE(effect.outside, outside);
    QCOMPARE(effect.moved, moved);
    // DescribeEffect yields text exactly when the effect lists something.
    QCOMPARE(TextureModify::DescribeEffect(effect).isEmpty(), effect.isEmpty());
}

// The dialog names the images a typed size would damage while it is still open, before OK stores anything.
void tst_ModifyTXURDlg::sizeChangeNamesTheImages() {
    QByteArray element = Texture(TextureBmp32, Coordinates(64, 64));
    ModifyTXURDlg dialog(element, "TXUR2000", {}, {});
    // Image numbers are printed as four hex digits, so 0x12 shows as IMAG0012.
    dialog.setTextureUses(
        {{2, QRect(0, 0, 64, 64)}, {5, QRect(0, 0, 16, 16)}, {0x12, QRect(40, 40, 20, 20)}});
    auto* label = dialog.findChild<QLabel*>("stImages");
    QVERIFY(label->isHidden());
    dialog.findChild<QComboBox*>("dlMethod")
        ->setCurrentIndex(dialog.findChild<QComboBox*>("dlMethod")->findData(4));
    // With left-top unscaled, shrinking to 32 wide puts images 2 and 0x12 outside.
    dialog.findChild<QSpinBox*>("eiW")->setValue(32);
    QVERIFY(!label->isHidden());
    QCOMPARE(label->text(), QStringLiteral("Images that would cut outside the texture: IMAG0002, IMAG0012"));
    // Switching to the fitted method keeps the outside line and adds a second line, after a
    // newline, for the moved image 5.
    dialog.findChild<QComboBox*>("dlMethod")
        ->setCurrentIndex(dialog.findChild<QComboBox*>("dlMethod")->findData(1));
    QVERIFY(label->text().endsWith(QStringLiteral("\nImages that would show another area of it: IMAG0005")));
    // Returning to the stored 64 leaves nothing affected, so the label hides again.
    dialog.findChild<QSpinBox*>("eiW")->setValue(64);
    QVERIFY(label->isHidden());
}

} // namespace tst_modifytxurdlg

VXG_TEST_MAIN(tst_modifytxurdlg::tst_ModifyTXURDlg)
#include "tst_modifytxurdlg.moc"
