#include "support/ImageFixtures.h"
#include "support/PixelHelpers.h"
#include "texture/TextureDecoder.h"
#include "texture/TextureModify.h"
#include "texture/TxurHeader.h"
#include "texture/gui/ColourPusher.h"
#include "texture/gui/ModifyTXURDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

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
};

void tst_ModifyTXURDlg::roundingTable_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<uint32_t>("type");
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("stored");
    QTest::newRow("TXUR2000 DXT5 powers of two") << QByteArray("TXUR2000") << uint32_t(TextureDxt5) << QSize(300, 200)
                                                 << QSize(512, 256);
    QTest::newRow("other section multiples of 4") << QByteArray("TXUR2001") << uint32_t(TextureDxt5)
                                                  << QSize(300, 200) << QSize(300, 200);
    QTest::newRow("301x3") << QByteArray("TXUR2001") << uint32_t(TextureBmp8_3) << QSize(301, 3) << QSize(304, 4);
    QTest::newRow("BMP32bit unrounded") << QByteArray("TXUR2000") << uint32_t(TextureBmp32) << QSize(301, 3)
                                        << QSize(301, 3);
    QTest::newRow("limits") << QByteArray("TXUR2000") << uint32_t(TextureBmp32) << QSize(5000, 0) << QSize(1024, 1);
    QTest::newRow("one pixel TXUR2000") << QByteArray("TXUR2000") << uint32_t(TextureDxt1A) << QSize(1, 1)
                                        << QSize(1, 1);
    QTest::newRow("name must match exactly") << QByteArray("TXUR200") << uint32_t(TextureDxt2) << QSize(5, 9)
                                             << QSize(8, 12);
}

void tst_ModifyTXURDlg::roundingTable()
{
    QFETCH(QByteArray, section);
    QFETCH(uint32_t, type);
    QFETCH(QSize, asked);
    QFETCH(QSize, stored);
    QCOMPARE(TextureModify::RoundSize(type, asked, section), stored);
}

void tst_ModifyTXURDlg::dialogRoundsItsFields_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("DXT5 in TXUR2000") << QByteArray("TXUR2000") << "DXT5" << QSize(300, 200) << QSize(512, 256);
    QTest::newRow("DXT5 elsewhere") << QByteArray("TXUR1000") << "DXT5" << QSize(301, 3) << QSize(304, 4);
    QTest::newRow("BMP32bit") << QByteArray("TXUR1000") << "BMP32bit" << QSize(301, 3) << QSize(301, 3);
}

void tst_ModifyTXURDlg::dialogRoundsItsFields()
{
    QFETCH(QByteArray, section);
    QFETCH(QString, type);
    QFETCH(QSize, asked);
    QFETCH(QSize, shown);
    QByteArray element = Texture(TextureBmp32, Coordinates(40, 20));
    ModifyTXURDlg dialog(element, section, {}, {});
    auto* w = dialog.findChild<QSpinBox*>("eiW");
    auto* h = dialog.findChild<QSpinBox*>("eiH");
    dialog.findChild<QComboBox*>("dlType")->setCurrentText(type);
    w->setValue(asked.width());
    h->setValue(asked.height());
    QCOMPARE(QSize(w->value(), h->value()), shown);
    QCOMPARE(dialog.newPicture().size(), shown);
}

void tst_ModifyTXURDlg::listsAndCaptions()
{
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
    QCOMPARE(keys, QList<int>({0, 4, 1, 5, 2, 6, 3}));
    QCOMPARE(methods->currentData().toInt(), 1);
    QVERIFY(!dialog.findChild<ColourPusher*>("cpFill")->colour().isValid());
    QCOMPARE(dialog.findChild<ColourPusher*>("cpPrevBkg")->colour(), QColor(Qt::black));
    QCOMPARE(dialog.findChild<QGroupBox*>("lbActual")->title(), QStringLiteral("Actual [480x234]"));
    QCOMPARE(dialog.findChild<QGroupBox*>("lbNew")->title(), QStringLiteral("New [480x234]"));
    dialog.findChild<QSpinBox*>("eiW")->setValue(240);
    QCOMPARE(dialog.findChild<QGroupBox*>("lbNew")->title(), QStringLiteral("New [240x234]"));
    // Scaled to 240x117, centred vertically: the rows above and below stay transparent.
    QCOMPARE(qAlpha(At(dialog.newPicture(), 120, 10)), 0);
    QCOMPARE(qAlpha(At(dialog.newPicture(), 120, 117)), 255);
}

void tst_ModifyTXURDlg::outsidePictureCaptionShowsItsSize()
{
    QByteArray element = Texture(TextureBmp32, Coordinates(64, 64));
    ModifyTXURDlg dialog(element, "TXUR2000", Solid(100, 50, 0xffff0000), QStringLiteral("Import TXUR0001"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Import TXUR0001"));
    QCOMPARE(dialog.findChild<QGroupBox*>("lbNew")->title(), QStringLiteral("New [100x 50]"));
    dialog.findChild<QSpinBox*>("eiW")->setValue(32);
    QCOMPARE(dialog.findChild<QGroupBox*>("lbNew")->title(), QStringLiteral("New [100x 50]"));
}

void tst_ModifyTXURDlg::okReencodesCancelLeavesElement()
{
    const QByteArray original = Texture(TextureBmp32, Coordinates(40, 20));
    QByteArray element = original;
    {
        ModifyTXURDlg dialog(element, "TXUR2000", {}, {});
        QTimer::singleShot(0, &dialog, [&dialog] {
            dialog.findChild<QSpinBox*>("eiW")->setValue(8);
            dialog.findChild<QPushButton*>("btCancel")->click();
        });
        QCOMPARE(dialog.Run(), 2);
    }
    QCOMPARE(element, original);
    {
        ModifyTXURDlg dialog(element, "TXUR2000", {}, {});
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.close(); });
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
    QCOMPARE(QSize(header->width, header->height), QSize(64, 32));
    QCOMPARE(element.size(), 40 + 64 * 32 / 2);
}

void tst_ModifyTXURDlg::unknownTypeOffersNoType()
{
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
    QTimer::singleShot(0, &dialog, [&dialog, types] {
        dialog.findChild<QPushButton*>("btOk")->click();  // disabled: nothing happens
        types->setCurrentText("BMP8.4");
        dialog.findChild<QPushButton*>("btOk")->click();
    });
    QCOMPARE(dialog.Run(), 1);
    QCOMPARE(TxurHeader::FromElement(element)->type, uint32_t(TextureBmp8_4));
    QCOMPARE(element.size(), 40 + 64 + 1024);
}

void tst_ModifyTXURDlg::previewBackgroundAndCheckerboard()
{
    QByteArray element = Texture(TextureBmp32, Solid(40, 40, 0));  // fully transparent
    ModifyTXURDlg dialog(element, "TXUR2000", {}, {});
    dialog.resize(700, 400);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QImage before = dialog.newPicture();
    auto* preview = dialog.findChild<QLabel*>("icNew");
    dialog.findChild<ColourPusher*>("cpPrevBkg")->setColour(QColor(0, 0, 255));
    QImage shown = preview->pixmap().toImage();
    QVERIFY(!shown.isNull());
    QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(0, 0, 255));
    QCOMPARE(dialog.newPicture(), before);
    dialog.findChild<QCheckBox*>("oChecker")->setChecked(true);
    shown = preview->pixmap().toImage();
    QVERIFY(shown.pixelColor(0, 0) != shown.pixelColor(8, 0));
    // The fill colour changes the uncovered area of the result itself.
    dialog.findChild<QSpinBox*>("eiW")->setValue(80);
    dialog.findChild<ColourPusher*>("cpFill")->setColour(QColor(255, 0, 0));
    QCOMPARE(QColor::fromRgba(At(dialog.newPicture(), 1, 1)), QColor(255, 0, 0));
}

void tst_ModifyTXURDlg::applyRefusesEmptyResults()
{
    const QByteArray element = Texture(TextureBmp32, Coordinates(8, 8));
    TextureModifyChoice choice;
    choice.size = QSize(8, 8);
    choice.type = 0x1234;
    QVERIFY(!TextureModify::Apply(element, "TXUR2000", {}, choice));
    choice.type = TextureDxt5;
    QVERIFY(!TextureModify::Apply(QByteArray(10, '\0'), "TXUR2000", {}, choice));
    choice.method = 9;
    QVERIFY(!TextureModify::Apply(element, "TXUR2000", {}, choice));
}

QTEST_MAIN(tst_ModifyTXURDlg)
#include "tst_modifytxurdlg.moc"
