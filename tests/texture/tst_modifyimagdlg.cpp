/*
 * Tests the image editor dialog against a graphic database that init fills with four textures and
 * three images, checking what the dialog shows, how it corrects or refuses row edits, and what
 * Store writes back. Qt Test calls init before every test function, so each test starts from the
 * same fresh database. m_section holds the image section's index so Stored can read back what
 * Store wrote. Tests reach the dialog through its named child widgets. They also queue the answer
 * to a modal message box, through AnswerNextModal or a MessageBoxCloser, before the call that
 * raises it.
 */
#include "TestRegistry.h"
#include "MessageBoxCloser.h"
#include "TestSupport.h"
#include "support/ImageFixtures.h"
#include "support/PixelHelpers.h"
#include "texture/ImagePicture.h"
#include "texture/gui/ImageEntryDelegate.h"
#include "texture/gui/ImageEditorDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStringListModel>
#include <QTableWidget>
#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_modifyimagdlg {

using namespace ImageFixtures;

class TestImageEditorDlg : public QObject {
    Q_OBJECT

    GraphicDB m_db;
    // Stays -1 until init runs, and Stored reads through it, so Stored is only meaningful inside a
    // test function.
    int m_section = -1;

    // Asserts that the widget exists, so a renamed objectName fails at the lookup in debug builds
    // rather than as a null dereference further on.
    template <class T> static T* Child(ImageEditorDlg& dialog, const char* name) {
        T* child = dialog.findChild<T*>(name);
        Q_ASSERT(child);
        return child;
    }
    // Writes through EditRole on the entry table so the dialog's own edit handling runs. The item
    // at row and column must exist, since item() returns null otherwise.
    static void SetCell(ImageEditorDlg& dialog, int row, int column, int value) {
        Child<QTableWidget>(dialog, "acTxur")->item(row, column)->setData(Qt::EditRole, value);
    }
    static int CellValue(ImageEditorDlg& dialog, int row, int column) {
        return Child<QTableWidget>(dialog, "acTxur")->item(row, column)->data(Qt::EditRole).toInt();
    }
    // Wraps the element bytes currently in the database, so it reflects the last Store and not the
    // dialog's state.
    ImageRecord Stored(int image) const { return ImageRecord(m_db.GetElement(m_section, image)); }

  private slots:
    void init() {
        // Textures: 0 is 256x64, 1 empty, 2 is 32x16 (DXT1A), 3 is 8x8.
        const QList<QByteArray> textures = {Texture(TextureBmp32, Coordinates(256, 64)), QByteArray(),
                                            Texture(TextureDxt1A, Solid(32, 16, qRgba(0, 0, 200, 255))),
                                            Texture(TextureBmp32, Solid(8, 8, qRgba(0, 0, 0, 255)))};
        // Entry takes texture, left, top, right and bottom, so this row cuts 10..20 by 0..9 from
        // the 256x64 texture 0. Its two extra bytes must survive a Store.
        ImageEntry shared = Entry(0, 10, 0, 20, 9);
        shared.extra = {0x12, 0x34};
        // Image 0 is 100x50 with three rows. The third names texture 0x77, which the database does
        // not have, for the missing-texture tests.
        ImageRecord slideShow(Image(100, 50, {shared, Entry(2, 0, 0, 31, 15), Entry(0x77, 0, 0, 4, 4)}));
        // These values show as "autostart" and "third" in showsTheImage. A vertical stretch of 7
        // is not among the three listed choices.
        slideShow.setFlags(2);
        slideShow.setTime(1500);
        slideShow.setHStretch(1);
        slideShow.setVStretch(7);
        // Image 1 has a single row, which is the case that disables time and flags.
        ImageRecord single(Image(64, 32, {Entry(0, 0, 0, 63, 31)}));
        single.setFlags(3);
        // Image 2 is 1000 wide, which sizesOutsideTheRangesStayAsStored needs to survive a Store
        // unchanged.
        const QList<QByteArray> images = {slideShow.bytes(), single.bytes(),
                                          Image(1000, 20, {Entry(3, 0, 0, 7, 7)})};
        // A failing load aborts the test here, before any dialog is built on a partial database.
        QVERIFY(Load(m_db, textures, &images));
        m_section = ImagePicture::ImageSection(m_db);
    }

    void showsTheImage() {
        ImageEditorDlg dialog(m_db, 0);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Modify IMAG0000"));
        QCOMPARE(Child<QSpinBox>(dialog, "eiW")->value(), 100);
        QCOMPARE(Child<QSpinBox>(dialog, "eiH")->value(), 50);
        QCOMPARE(Child<QSpinBox>(dialog, "eiW")->toolTip(), QStringLiteral("Image Width  in pixel"));
        QCOMPARE(Child<QSpinBox>(dialog, "eiTime")->value(), 1500);
        QCOMPARE(Child<QComboBox>(dialog, "dlFlag")->currentText(), QStringLiteral("autostart"));
        QCOMPARE(Child<QComboBox>(dialog, "dlStretchH")->currentText(), QStringLiteral("third"));
        // A stretch code the list does not offer shows nothing.
        QCOMPARE(Child<QComboBox>(dialog, "dlStretchV")->currentIndex(), -1);
        QCOMPARE(Child<QComboBox>(dialog, "dlStretchV")->count(), 3);
        auto* list = Child<QTableWidget>(dialog, "acTxur");
        QCOMPARE(list->rowCount(), 3);
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(list->horizontalHeaderItem(0)->text(), QStringLiteral("TXUR"));
        // The raw texture number is kept in the model even though the texture is missing.
        QCOMPARE(list->model()->index(2, 0).data(Qt::EditRole).toInt(), 0x77);
        // The dialog opens on row 0, and these are that row's stored left and right.
        QCOMPARE(CellValue(dialog, 0, ImageEditorDlg::LeftColumn), 10);
        QCOMPARE(CellValue(dialog, 0, ImageEditorDlg::RightColumn), 20);
        QVERIFY(Child<QSpinBox>(dialog, "eiTime")->isEnabled());
        QVERIFY(Child<QComboBox>(dialog, "dlFlag")->isEnabled());
        QVERIFY(Child<QPushButton>(dialog, "btOk")->isEnabled());
        // The preview: the cursor row over light grey in the preview's box.
        const QImage preview = dialog.Preview();
        QVERIFY(!preview.isNull());
        // The expected colour comes from the Coordinates fixture of texture 0 at the first row's
        // cut.
        QCOMPARE(At(preview, 0, 0), qRgba(10, 0, 77, 255));
    }

    void textureDropListHasEveryNonEmptyTexture() {
        ImageEditorDlg dialog(m_db, 0);
        auto* delegate =
            qobject_cast<ImageEntryDelegate*>(Child<QTableWidget>(dialog, "acTxur")->itemDelegate());
        QVERIFY(delegate);
        // Texture 1 is empty and left out. Each name gives the index, type and stored size.
        QCOMPARE(delegate->textures()->stringList(),
                 (QStringList{"0000 BMP32bit(256x64)", "0002 DXT1A(32x16)", "0003 BMP32bit(8x8)"}));
    }

    void singleEntryDisablesTimeAndFlags() {
        ImageEditorDlg dialog(m_db, 1);
        QVERIFY(!Child<QSpinBox>(dialog, "eiTime")->isEnabled());
        QVERIFY(!Child<QComboBox>(dialog, "dlFlag")->isEnabled());
        QVERIFY(Child<QPushButton>(dialog, "btOk")->isEnabled());
        // A second row makes a slide show: OK waits for a time.
        dialog.InsertRow();
        QVERIFY(Child<QSpinBox>(dialog, "eiTime")->isEnabled());
        QVERIFY(!Child<QPushButton>(dialog, "btOk")->isEnabled());
        Child<QSpinBox>(dialog, "eiTime")->setValue(250);
        QVERIFY(Child<QPushButton>(dialog, "btOk")->isEnabled());
    }

    void okWithOneRowWritesNoFlagsNorTime() {
        ImageEditorDlg dialog(m_db, 0);
        auto* list = Child<QTableWidget>(dialog, "acTxur");
        // Removal works on the selection, so rows 1 and 2 are selected, columns 0 to 4.
        list->selectRow(1);
        // The confirmation is modal, so its answer must be queued before RemoveSelectedRows.
        TestSupport::AnswerNextModal([](QWidget* w) { TestSupport::ClickMessageBox(w, QMessageBox::Ok); });
        list->setRangeSelected(QTableWidgetSelectionRange(1, 0, 2, 4), true);
        dialog.RemoveSelectedRows();
        QCOMPARE(list->rowCount(), 1);
        // The flag list still shows "autostart", yet a single-row Store must write zero flags and
        // zero time.
        QCOMPARE(Child<QComboBox>(dialog, "dlFlag")->currentText(), QStringLiteral("autostart"));
        dialog.Store();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const ImageRecord stored = Stored(0);
        QCOMPARE(stored.count(), 1);
        QCOMPARE(stored.bytes().size(), 36);
        QCOMPARE(stored.flags(), uint8_t(0));
        QCOMPARE(stored.time(), uint16_t(0));
        QCOMPARE(stored.nreloc(), uint16_t(2));
        // What the lists could not show is kept, and so are the entry's own bytes.
        QCOMPARE(stored.vStretch(), uint8_t(7));
        QCOMPARE(stored.entry(0)->extra, (std::array<uint8_t, 2>{0x12, 0x34}));
        // One Store adds exactly one history step.
        QCOMPARE(m_db.history()->count(), 1);
    }

    // Each row sets one cell of row 0, which starts as left 10, top 0, right 20, bottom 9 on the
    // 256x64 texture 0. Right 500 and bottom 900 clamp to 255 and 63. A right of 5, before left
    // 10, moves left to 0. A top of 30, after bottom 9, is reset to 0. Left 20, equal to right, is
    // accepted.
    void rowCorrections_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("value");
        QTest::addColumn<QList<int>>("expected"); // left, top, right, bottom
        QTest::newRow("right beyond the texture")
            << int(ImageEditorDlg::RightColumn) << 500 << QList<int>{10, 0, 255, 9};
        QTest::newRow("right before left") << int(ImageEditorDlg::RightColumn) << 5 << QList<int>{0, 0, 5, 9};
        QTest::newRow("bottom beyond the texture")
            << int(ImageEditorDlg::BottomColumn) << 900 << QList<int>{10, 0, 20, 63};
        QTest::newRow("top after bottom") << int(ImageEditorDlg::TopColumn) << 30 << QList<int>{10, 0, 20, 9};
        QTest::newRow("left after right")
            << int(ImageEditorDlg::LeftColumn) << 20 << QList<int>{20, 0, 20, 9};
    }
    void rowCorrections() {
        QFETCH(int, column);
        QFETCH(int, value);
        QFETCH(QList<int>, expected);
        ImageEditorDlg dialog(m_db, 0);
        SetCell(dialog, 0, column, value);
        // Columns 1 to 4 hold left, top, right and bottom. Column 0 holds the texture.
        const auto row = [&dialog] {
            return QList<int>{CellValue(dialog, 0, 1), CellValue(dialog, 0, 2), CellValue(dialog, 0, 3),
                              CellValue(dialog, 0, 4)};
        };
        // The corrected numbers show at once, not only when the row is left.
        QCOMPARE(row(), expected);
        // Moving to row 1 must not change the corrected values, since the correction already
        // happened on the edit.
        Child<QTableWidget>(dialog, "acTxur")->setCurrentCell(1, 0);
        QCOMPARE(row(), expected);
    }

    void editOfARowOnAMissingTextureIsRefused() {
        ImageEditorDlg dialog(m_db, 0);
        MessageBoxCloser closer;
        // The rejected edit raises a message box with a 1-based row number: row index 2 is "Row
        // 3".
        SetCell(dialog, 2, ImageEditorDlg::RightColumn, 3); // row 2 names texture 0x77, which is missing
        QCOMPARE(closer.texts,
                 QStringList{"Row 3 names TXUR0077, which does not exist: choose a texture for it first."});
        // The cell falls back to its stored right of 4.
        QCOMPARE(CellValue(dialog, 2, ImageEditorDlg::RightColumn), 4);
        dialog.Store(); // the row is back as stored, so OK stores it as it was
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(*Stored(0).entry(2), Entry(0x77, 0, 0, 4, 4));
    }

    // Both textures are empty, so the row that InsertRow adds names texture 0, which does not
    // exist. Store shows the message and leaves the dialog open and the history empty.
    void okRefusesAnInsertedRowOnAMissingTexture() {
        // No texture to start an inserted row on: it names texture 0, which is missing.
        GraphicDB db;
        const QList<QByteArray> images = {Image(10, 10, {Entry(1, 0, 0, 4, 4)})};
        QVERIFY(Load(db, {QByteArray(), QByteArray()}, &images));
        ImageEditorDlg dialog(db, 0);
        dialog.InsertRow();
        MessageBoxCloser closer;
        dialog.Store();
        QCOMPARE(closer.texts,
                 QStringList{"Row 1 names TXUR0000, which does not exist: choose a texture for it first."});
        QCOMPARE(dialog.result(), 0); // still open
        QCOMPARE(db.history()->count(), 0);
    }

    void okAppliesCorrectionsOfTheEditedRow() {
        ImageEditorDlg dialog(m_db, 0);
        // The right of 500 is clamped on the edit, so Store writes 255.
        SetCell(dialog, 0, ImageEditorDlg::RightColumn, 500);
        dialog.Store();
        const ImageEntry e = *Stored(0).entry(0);
        QCOMPARE(int(e.right), 255);
        // Untouched rows stay as stored, even on a missing texture.
        QCOMPARE(int(Stored(0).entry(2)->texture), 0x77);
        // The image still has three rows, so flags and time are stored as they were.
        QCOMPARE(Stored(0).flags(), uint8_t(2));
        QCOMPARE(Stored(0).time(), uint16_t(1500));
    }

    void choosingATextureTakesItWhole() {
        ImageEditorDlg dialog(m_db, 0);
        // Choosing texture 2 (32x16) resets the cut to the whole texture, 0..31 by 0..15.
        SetCell(dialog, 0, ImageEditorDlg::TextureColumn, 2);
        QCOMPARE(CellValue(dialog, 0, ImageEditorDlg::LeftColumn), 0);
        QCOMPARE(CellValue(dialog, 0, ImageEditorDlg::TopColumn), 0);
        QCOMPARE(CellValue(dialog, 0, ImageEditorDlg::RightColumn), 31);
        QCOMPARE(CellValue(dialog, 0, ImageEditorDlg::BottomColumn), 15);
        QCOMPARE(qBlue(At(dialog.Preview(), 0, 0)),
                 206); // 200 stored in 5 bits (25), shown as 25 << 3 | 25 >> 2
    }

    void insertedRowStartsOnTheFirstTexture() {
        ImageEditorDlg dialog(m_db, 1);
        // On image 1 the new row lands at index 0, ahead of the stored row, covering all 256x64 of
        // texture 0 (right 255, bottom 63), and it becomes the current row.
        dialog.InsertRow();
        const QList<ImageEntry> entries = dialog.Entries();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0], Entry(0, 0, 0, 255, 63));
        QCOMPARE(Child<QTableWidget>(dialog, "acTxur")->currentRow(), 0);
    }

    void removeAsksAndKeepsOneRow() {
        ImageEditorDlg dialog(m_db, 0);
        auto* list = Child<QTableWidget>(dialog, "acTxur");
        auto menuState = [&] {
            QMenu menu;
            dialog.BuildMenu(menu);
            QStringList state;
            for (QAction* a : menu.actions())
                state.append(a->text() + (a->isEnabled() ? "+" : "-"));
            return state;
        };
        // With every row selected, Remove and Modify are disabled, since removing would leave no
        // row.
        list->selectAll();
        QCOMPARE(menuState(), (QStringList{"Insert+", "Remove-", "Modify-"}));
        list->clearSelection();
        list->selectRow(1);
        QCOMPARE(menuState(), (QStringList{"Insert+", "Remove+", "Modify+"}));
        // Cancel on the question leaves all three rows, and the question text is captured for
        // checking.
        QString question;
        TestSupport::AnswerNextModal(
            [&](QWidget* w) { TestSupport::ClickMessageBox(w, QMessageBox::Cancel, &question); });
        dialog.RemoveSelectedRows();
        QCOMPARE(question, QStringLiteral("Delete selected image ?"));
        QCOMPARE(list->rowCount(), 3);
        TestSupport::AnswerNextModal([](QWidget* w) { TestSupport::ClickMessageBox(w, QMessageBox::Ok); });
        dialog.RemoveSelectedRows();
        QCOMPARE(list->rowCount(), 2);
        // With row 1 gone, the former row 2, on texture 0x77, moves up to index 1.
        QCOMPARE(dialog.Entries()[1].texture, uint16_t(0x77));
    }

    void cancelStoresNothing() {
        // The bytes are taken before the dialog exists, so the comparison covers everything the
        // dialog could do.
        const QByteArray before = m_db.GetElement(m_section, 0);
        ImageEditorDlg dialog(m_db, 0);
        Child<QSpinBox>(dialog, "eiW")->setValue(300);
        // Both a header field and a row are edited before Cancel, yet neither the element nor the
        // history may change.
        SetCell(dialog, 0, ImageEditorDlg::TextureColumn, 3);
        Child<QPushButton>(dialog, "btCancel")->click();
        QCOMPARE(m_db.GetElement(m_section, 0), before);
        QCOMPARE(m_db.history()->count(), 0);
    }

    void sizesOutsideTheRangesStayAsStored() {
        // A width of 1000 shows unchanged and is written back as stored.
        ImageEditorDlg dialog(m_db, 2);
        QCOMPARE(Child<QSpinBox>(dialog, "eiW")->value(), 1000);
        dialog.Store();
        QCOMPARE(Stored(2).width(), uint16_t(1000));
    }
};

} // namespace tst_modifyimagdlg

VXG_TEST_MAIN(tst_modifyimagdlg::TestImageEditorDlg)
#include "tst_modifyimagdlg.moc"
