/*
 * Drives the modal value dialogs for integers, text, colours and image references. It checks that
 * the caller's variable changes only when OK is pressed with an acceptable value. Each test
 * registers a callback with WhenDialogOpens that edits widgets found by object name and then ends
 * the dialog. Run returns 1 for OK and 2 for Cancel or the close box. Image records are built by
 * hand and loaded through CatalogFixture.
 */
#include "TestRegistry.h"
#include "CatalogFixture.h"
#include "DialogDriver.h"
#include "MessageBoxCloser.h"
#include "gui/ColourSelector.h"
#include "gui/ModifyColDlg.h"
#include "catalog/gui/ModifyImagDlg.h"
#include "catalog/gui/ModifyIntDlg.h"
#include "catalog/gui/ModifyTxtDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_ValueDialogs {

// The value dialogs write the caller's variable back on OK only.
class TestValueDialogs : public QObject {
    Q_OBJECT

    enum Ending { Ok, Cancel, Close };

    // Close goes through the window's close request rather than a button, and the dialogs must
    // treat it like Cancel.
    static void end(QDialog* d, Ending how) {
        if (how == Close)
            d->close();
        else
            d->findChild<QPushButton*>(how == Ok ? "btOk" : "btCancel")->click();
    }

    // An image record with `count` entries whose first names `texture`.
    static QByteArray image(int width, int height, int count, int texture) {
        // The size allows a 20-byte header, 4 bytes per entry ahead of the first entry, and 12
        // bytes per entry; count 1 gives 36 bytes, the entry at 24 and its texture at 32 and 33.
        // Only the low offset byte, at 23, is written, so a count above 58 would push the entry
        // past 255 and cut it.
        QByteArray b(20 + 16 * count, '\0');
        b[5] = char(count);
        b[8] = char(width >> 8), b[9] = char(width);
        b[10] = char(height >> 8), b[11] = char(height);
        if (count > 0) {
            const int entry = 20 + 4 * count;
            b[23] = char(entry);
            b[entry + 8] = char(texture >> 8), b[entry + 9] = char(texture);
        }
        return b;
    }

  private slots:
    void integer_data() {
        QTest::addColumn<int>("ending");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("value");
        QTest::newRow("ok") << int(Ok) << 1 << -5;
        QTest::newRow("cancel") << int(Cancel) << 2 << 18;
        QTest::newRow("close box") << int(Close) << 2 << 18;
    }
    void integer() {
        QFETCH(int, ending);
        QFETCH(int, result);
        QFETCH(int, value);
        // The variable starts at 18, and only the OK row expects the typed -5 to reach it.
        int variable = 18;
        ModifyIntDlg dlg(variable, "X :");
        QCOMPARE(dlg.windowTitle(), QStringLiteral("X :"));
        QCOMPARE(dlg.findChild<QLabel*>("stLabel")->text(), QStringLiteral("X :"));
        QCOMPARE(dlg.findChild<QSpinBox*>("eiVal")->value(), 18);
        // The callback runs while Run shows the dialog; it sets -5 and then ends the dialog the
        // row's way.
        WhenDialogOpens([ending](QDialog* d) {
            d->findChild<QSpinBox*>("eiVal")->setValue(-5);
            end(d, Ending(ending));
        });
        QCOMPARE(dlg.Run(), result);
        QCOMPARE(variable, value);
    }

    void integerNotANumberKeepsValue() {
        int variable = 42;
        ModifyIntDlg dlg(variable, "Level :");
        WhenDialogOpens([](QDialog* d) {
            // Clearing the spin box's own line edit leaves no number, so OK still returns 1 but
            // the variable keeps 42.
            d->findChild<QSpinBox*>("eiVal")->findChild<QLineEdit*>()->clear();
            end(d, Ok);
        });
        QCOMPARE(dlg.Run(), 1);
        QCOMPARE(variable, 42);
    }

    void integerTypedOutOfRangeIsRefused_data() {
        QTest::addColumn<qint64>("min");
        QTest::addColumn<qint64>("max");
        QTest::addColumn<int>("base");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("refusal");
        // The two-byte range -32768 to 65535 takes both signed and unsigned values.
        const QString twoBytes = QStringLiteral("-32768 to 65535");
        QTest::newRow("99999 in two bytes") << qint64(-32768) << qint64(65535) << 10 << "99999"
                                            << "99999"
                                            << "99999 does not fit field X, which holds " + twoBytes + ".";
        QTest::newRow("65536 in two bytes") << qint64(-32768) << qint64(65535) << 10 << "65536"
                                            << "65536"
                                            << "65536 does not fit field X, which holds " + twoBytes + ".";
        QTest::newRow("70000 in two bytes") << qint64(-32768) << qint64(65535) << 10 << "70000"
                                            << "70000"
                                            << "70000 does not fit field X, which holds " + twoBytes + ".";
        // In base 16 the typed digits are shown with a 0x prefix, and the refusal prints the range
        // in hexadecimal.
        QTest::newRow("0x1FF in one hexadecimal byte")
            << qint64(0) << qint64(255) << 16 << "1FF"
            << "0x1FF"
            << "0x1FF does not fit field X, which holds 0x00 to 0xFF (hexadecimal).";
    }
    void integerTypedOutOfRangeIsRefused() {
        QFETCH(qint64, min);
        QFETCH(qint64, max);
        QFETCH(int, base);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QString, refusal);
        int variable = 18;
        ModifyIntDlg dlg(variable, "X :");
        dlg.SetRange(FieldRange{min, max, base});
        QString typed;
        QStringList messages;
        bool stillOpen = false;
        WhenDialogOpens([&](QDialog* d) {
            auto* spin = d->findChild<QSpinBox*>("eiVal");
            spin->setFocus();
            QTest::keyClicks(spin, keys); // typed key by key over the selected value
            // The spin box lets the out-of-range text stand, so the refusal message appears only
            // once OK is clicked.
            typed = spin->text();
            MessageBoxCloser closer;
            d->findChild<QPushButton*>("btOk")->click();
            messages = closer.texts;
            // After the refusal the dialog must still be open; Cancel then ends it, and the
            // variable keeps 18.
            stillOpen = d->isVisible();
            end(d, Cancel);
        });
        QCOMPARE(dlg.Run(), 2);
        QCOMPARE(typed, shown);
        QCOMPARE(messages, QStringList{refusal});
        QVERIFY(stillOpen);
        QCOMPARE(variable, 18);
    }

    void text_data() {
        QTest::addColumn<int>("ending");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("value");
        QTest::newRow("ok") << int(Ok) << "MNU2"
                            << "MNU2";
        QTest::newRow("at most four characters") << int(Ok) << "ABCDEF"
                                                 << "ABCD";
        // The euro sign is dropped, leaving AB.
        QTest::newRow("only 8-bit characters") << int(Ok) << QString::fromUtf8("A\u20ACB") << "AB";
        QTest::newRow("cancel") << int(Cancel) << "MNU2"
                                << "TXT1";
    }
    void text() {
        QFETCH(int, ending);
        QFETCH(QString, typed);
        QFETCH(QString, value);
        QString variable = "TXT1";
        ModifyTxtDlg dlg(variable, "TextModule :", 4);
        QCOMPARE(dlg.findChild<QLineEdit*>("esVal")->text(), QStringLiteral("TXT1"));
        WhenDialogOpens([ending, typed](QDialog* d) {
            auto* edit = d->findChild<QLineEdit*>("esVal");
            edit->clear();
            // Each character goes in as its own key event, as if typed, so the edit's limits apply
            // to every keystroke.
            for (QChar c : typed)
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
            end(d, Ending(ending));
        });
        dlg.Run();
        QCOMPARE(variable, value);
    }

    void colour_data() {
        QTest::addColumn<int>("ending");
        QTest::addColumn<QColor>("chosen");
        QTest::addColumn<QColor>("value");
        QTest::newRow("ok") << int(Ok) << QColor(255, 0, 0) << QColor(255, 0, 0);
        // An invalid QColor stands for no colour and is written back on OK like any other colour.
        QTest::newRow("ok no colour") << int(Ok) << QColor() << QColor();
        QTest::newRow("cancel") << int(Cancel) << QColor(255, 0, 0) << QColor(17, 34, 51);
        QTest::newRow("close box") << int(Close) << QColor() << QColor(17, 34, 51);
    }
    void colour() {
        QFETCH(int, ending);
        QFETCH(QColor, chosen);
        QFETCH(QColor, value);
        QColor variable(17, 34, 51);
        ModifyColDlg dlg(variable, "Modify color 0003");
        QCOMPARE(dlg.selector()->colour(), variable);
        QCOMPARE(dlg.size(), QSize(280, 340));
        WhenDialogOpens([ending, chosen](QDialog* d) {
            static_cast<ModifyColDlg*>(d)->selector()->setColour(chosen);
            end(d, Ending(ending));
        });
        // Only OK returns 1; Cancel and the close box both return 2.
        QCOMPARE(dlg.Run(), ending == Ok ? 1 : 2);
        QCOMPARE(variable, value);
    }

    void colourTypedAsText() {
        QColor variable;
        ModifyColDlg dlg(variable, "Colour :");
        auto* text = dlg.selector()->findChild<QLineEdit*>();
        // Typing a #RRGGBB string into the selector's line edit updates its colour at once,
        // without running the dialog.
        QTest::keyClicks(text, "#00FF7F");
        QCOMPARE(dlg.selector()->colour(), QColor(0, 255, 127));
    }

    void imageList() {
        GraphicDB db;
        QVERIFY(CatalogFixture::Load(db, {{"TXUR2000", {QByteArray(8, 'x')}},
                                          {"IMAG2000", {image(100, 50, 1, 0x1A), {}, image(8, 8, 0, 0)}}}));
        int variable = 2;
        ModifyImagDlg dlg(db, variable, "BackgroundImage :");
        auto* list = dlg.findChild<QComboBox*>("dlVal");
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->itemText(0), QStringLiteral("IMAG0000 (100x50) TXUR001A"));
        // Rows carry the element index as data: row 1 holds 2, and the variable's value of 2
        // selects row 1.
        QCOMPARE(list->itemData(1).toInt(), 2);
        QCOMPARE(list->itemText(1), QStringLiteral("IMAG0002 (8x8) no texture")); // an image without entries
        QCOMPARE(list->currentIndex(), 1);
        WhenDialogOpens([](QDialog* d) {
            d->findChild<QComboBox*>("dlVal")->setCurrentIndex(0);
            end(d, Ok);
        });
        QCOMPARE(dlg.Run(), 1);
        // OK stores the chosen row's element index, 0.
        QCOMPARE(variable, 0);
    }

    void imageListUnmatchedValue_data() {
        QTest::addColumn<int>("ending");
        QTest::newRow("ok") << int(Ok);
        QTest::newRow("cancel") << int(Cancel);
    }
    void imageListUnmatchedValue() {
        QFETCH(int, ending);
        GraphicDB db;
        QVERIFY(CatalogFixture::Load(db, {{"IMAG2000", {image(4, 4, 1, 0)}}}));
        int variable = 0x7777;
        ModifyImagDlg dlg(db, variable, "Image :");
        // 0x7777 matches no element, so nothing is selected, and neither OK nor Cancel changes the
        // variable.
        QCOMPARE(dlg.findChild<QComboBox*>("dlVal")->currentIndex(), -1);
        WhenDialogOpens([ending](QDialog* d) { end(d, Ending(ending)); });
        dlg.Run();
        QCOMPARE(variable, 0x7777);
    }

    void imageListWithoutImageSection() {
        GraphicDB db;
        QVERIFY(CatalogFixture::Load(db, {{"TXUR2000", {QByteArray(8, 'x')}}}));
        int variable = 1;
        ModifyImagDlg dlg(db, variable, "Image :");
        // Without an IMAG section the list is simply empty.
        QCOMPARE(dlg.findChild<QComboBox*>("dlVal")->count(), 0);
    }
};

} // namespace tst_ValueDialogs

VXG_TEST_MAIN(tst_ValueDialogs::TestValueDialogs)
#include "tst_ValueDialogs.moc"
