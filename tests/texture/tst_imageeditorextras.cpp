#include "TestRegistry.h"
#include "support/ImageFixtures.h"
#include "support/PixelHelpers.h"
#include "texture/ImagePicture.h"
#include "texture/gui/ImageEntryDelegate.h"
#include "texture/gui/ImageEditorDlg.h"
#include "texture/gui/SlideShowPlayer.h"
#include "texture/gui/TextureChoiceDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_imageeditorextras {

using namespace ImageFixtures;

// The image editor's texture drop list (typed jump, thumbnails, width) and
// its Play button.
class TestImageEditorExtras : public QObject {
    Q_OBJECT

    GraphicDB m_db;

    // Shows the dialog and opens the texture drop list of the first row.
    static QComboBox* OpenTextureList(ImageEditorDlg& dialog) {
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog))
            return nullptr;
        auto* list = dialog.findChild<QTableWidget*>("acTxur");
        list->setCurrentCell(0, 0);
        list->editItem(list->item(0, 0));
        return list->viewport()->findChild<QComboBox*>();
    }

  private slots:
    void init() {
        QList<QByteArray> textures;
        // Two DXT5 textures among the BMP32bit ones, to be found by their type.
        for (int i = 0; i < 40; ++i)
            textures.append(Texture(i == 0x17 || i == 0x1B ? TextureDxt5 : TextureBmp32,
                                    Solid(16 + i, 8, qRgba(0, 0, 10 * (i % 20), 255))));
        const QList<QByteArray> images = {
            Image(16, 8, {Entry(0, 0, 0, 15, 7), Entry(1, 0, 0, 15, 7), Entry(2, 0, 0, 15, 7)})};
        QVERIFY(Load(m_db, textures, &images));
    }

    void typedTextJumpsAndThumbnailsShow() {
        ImageEditorDlg dialog(m_db, 0);
        auto* combo = OpenTextureList(dialog);
        QVERIFY(combo);
        combo->setFocus();
        QTest::keyClicks(combo, QStringLiteral("0021"));
        QVERIFY2(combo->currentText().startsWith(QStringLiteral("0021 ")), qPrintable(combo->currentText()));
        // The drop list is wide enough for its texts, not cut to the column.
        QVERIFY(combo->view()->minimumWidth() >= combo->fontMetrics().horizontalAdvance(combo->itemText(39)));
        auto* thumbnails = qobject_cast<TextureChoiceDelegate*>(combo->view()->itemDelegate());
        QVERIFY(thumbnails);
        const QImage small = thumbnails->Thumbnail(5);
        QVERIFY(!small.isNull());
        QVERIFY(small.height() <= TextureChoiceDelegate::ThumbnailHeight);
        QCOMPARE(qBlue(small.pixel(small.width() / 2, small.height() / 2)), 50);
    }

    void typedWordsFindAnyPartOfTheLine_data() {
        QTest::addColumn<QStringList>("words");    // typed one after the other, each a fresh word
        QTest::addColumn<QStringList>("expected"); // the line's start after each word
        QTest::newRow("number") << QStringList{"0021"} << QStringList{"0021 "};
        QTest::newRow("type, again for the next")
            << QStringList{"DXT5", "DXT5", "DXT5"} << QStringList{"0017 ", "001B ", "0017 "};
        QTest::newRow("lower case") << QStringList{"dxt5"} << QStringList{"0017 "};
        QTest::newRow("dimension") << QStringList{"50x8"} << QStringList{"0022 "};
        QTest::newRow("nothing matches: stays") << QStringList{"zz"} << QStringList{"0000 "};
    }

    // The combo stays a list (no line edit): the typed word searches it.
    void typedWordsFindAnyPartOfTheLine() {
        QFETCH(QStringList, words);
        QFETCH(QStringList, expected);
        ImageEditorDlg dialog(m_db, 0);
        auto* combo = OpenTextureList(dialog);
        QVERIFY(combo);
        QVERIFY(!combo->isEditable());
        combo->showPopup();
        QAbstractItemView* popup = combo->view();
        QTRY_VERIFY(popup->isVisible());
        for (int i = 0; i < words.size(); ++i) {
            QTest::qWait(QApplication::keyboardInputInterval() + 50); // a word of its own
            QTest::keyClicks(popup, words[i]);
            QVERIFY2(popup->currentIndex().data().toString().startsWith(expected[i]),
                     qPrintable(words[i] + QStringLiteral(" -> ") + popup->currentIndex().data().toString()));
        }
    }

    // Typed on the closed list, a word jumps as it is typed and leaves the
    // list open for the next key; Return keeps the texture the word found.
    void typingOnTheClosedListKeepsItOpen() {
        ImageEditorDlg dialog(m_db, 0);
        QPointer<QComboBox> combo = OpenTextureList(dialog);
        QVERIFY(combo);
        auto* list = dialog.findChild<QTableWidget*>("acTxur");
        combo->setFocus();
        QTest::keyClicks(combo, QStringLiteral("dxt5"));
        QCoreApplication::processEvents();
        QVERIFY(combo && combo->isVisible());
        QVERIFY2(combo->currentText().startsWith(QStringLiteral("0017 ")), qPrintable(combo->currentText()));
        QTest::keyClick(combo, Qt::Key_Return);
        QTRY_VERIFY(!combo || !combo->isVisible());
        QCOMPARE(list->item(0, 0)->data(Qt::EditRole).toInt(), 0x17);
    }

    void playShowsEachEntryInTurn() {
        ImageEditorDlg dialog(m_db, 0);
        dialog.findChild<QSpinBox*>("eiTime")->setValue(20);
        auto* play = dialog.findChild<QPushButton*>("btPlay");
        QVERIFY(play && play->isEnabled());
        play->click();
        QVERIFY(dialog.player().playing());
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.player().playing() || dialog.player().slide() == 2, 2000);
        dialog.player().stop();
        QCOMPARE(dialog.findChild<QTableWidget*>("acTxur")->currentRow(), 0); // the list's cursor stays
    }

    void flagsDecideHowTheShowPlays_data() {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("playsOnOpen");
        QTest::addColumn<bool>("loops");
        QTest::newRow("none") << int(ImageRecord::FlagNone) << false << false;
        QTest::newRow("loop") << int(ImageRecord::FlagLoop) << false << true;
        QTest::newRow("autostart") << int(ImageRecord::FlagAutostart) << true << false;
        QTest::newRow("loop+autostart") << int(ImageRecord::FlagLoopAutostart) << true << true;
    }

    void flagsDecideHowTheShowPlays() {
        QFETCH(int, flags);
        QFETCH(bool, playsOnOpen);
        QFETCH(bool, loops);
        ImageRecord record(m_db.GetElement(m_db.FindSection("IMAG2000"), 0));
        record.setFlags(uint8_t(flags));
        record.setTime(20);
        QCOMPARE(m_db.SetElement(m_db.FindSection("IMAG2000"), 0, record.bytes()), DbOk);
        ImageEditorDlg dialog(m_db, 0);
        QVERIFY(!dialog.player().playing());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.player().playing(), playsOnOpen);
        if (!playsOnOpen) {
            dialog.findChild<QPushButton*>("btPlay")->click();
            QVERIFY(dialog.player().playing());
        }
        QTRY_VERIFY_WITH_TIMEOUT(dialog.player().slide() == 2 || !dialog.player().playing(), 2000);
        if (loops) {
            QTRY_VERIFY_WITH_TIMEOUT(dialog.player().slide() == 0, 2000);
            QVERIFY(dialog.player().playing());
            dialog.player().stop();
            return;
        }
        // Played once, the show rests on its last entry (texture 2, blue 20).
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.player().playing(), 2000);
        QCOMPARE(dialog.player().slide(), 2);
        const QImage shown = dialog.Preview();
        QCOMPARE(qBlue(shown.pixel(shown.width() / 2, shown.height() / 2)), 20);
        QCOMPARE(dialog.findChild<QPushButton*>("btPlay")->text(), QStringLiteral("&Play"));
    }
};

} // namespace tst_imageeditorextras

VXG_TEST_MAIN(tst_imageeditorextras::TestImageEditorExtras)
#include "tst_imageeditorextras.moc"
