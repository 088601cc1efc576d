/*
 * Qt Test cases for the tool dialogs and the launcher that opens them. Each test builds a
 * GraphicDB from fixture image sizes, creates a dialog or launcher on it, drives its named child
 * widgets through Find, and then checks widget states, clamped values, and what OK writes into the
 * TXUR section and the undo history. File choosers are given lambdas that return PNGs saved into a
 * temporary directory owned by the test object. Cancelling or closing a dialog is checked to leave
 * the database unmodified. The preview tests check that pictures are kept, previews appear in the
 * file dialog, and zoom keys act in place.
 */
#include "TestRegistry.h"
#include "FakeViewHost.h"
#include "TestSupport.h"
#include "ToolFixtures.h"
#include "app/gui/ToolLauncher.h"
#include "gui/ImagePreview.h"
#include "gui/PictureFileDialog.h"
#include "gui/ZoomPictureView.h"
#include "texture/ImagePicture.h"
#include "texture/PictureFile.h"
#include "texture/gui/ModifyTXURDlg.h"
#include "tools/gui/CarShapeDlg.h"
#include "tools/gui/CompassDlg.h"
#include "gui/Counted.h"
#include "tools/gui/MainPageBkgDlg.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyleFactory>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_tooldialogs {

using namespace ToolFixtures;

namespace {

// A widget of a tool dialog by its name in the layout.
template <typename T> T* Find(QWidget& dialog, const char* name) {
    // findChild searches the whole widget tree by objectName. A wrong name calls qFatal, which
    // aborts the whole run instead of failing one test, so renaming a widget in a dialog's layout
    // stops every test after it.
    T* widget = dialog.findChild<T*>(QLatin1String(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

// Merges the three fixture maps so that one database holds the car, main page and compass images.
// QMap::insert of a whole map overwrites clashing keys, so for an image index present in more than
// one fixture, the later fixture's size wins.
QMap<int, QSize> Everything() {
    QMap<int, QSize> sizes = SmallCarShape();
    sizes.insert(MainPageVariant1());
    sizes.insert(Compasses({48, 48}));
    return sizes;
}

} // namespace

class TestToolDialogs : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Saves the image as a PNG in the test's temporary directory and returns its path, or an empty
    // string if saving fails. Files live until the test object and m_dir are destroyed, so names
    // must differ between tests that need different pictures.
    QString picture(const QString& name, const QImage& image) {
        const QString path = m_dir.filePath(name);
        return PictureFile::SavePng(path, image) ? path : QString();
    }

  private slots:
    // Each row lists the image indices present in the database and the launcher entries expected
    // after the "Tools" heading. With 791 removed, "1-Car shape" disappears; with only image 5,
    // just the recolour entry remains, so the tools depend on specific images existing.
    void toolListFollowsTheDatabase_data() {
        QTest::addColumn<QList<int>>("images");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("all three") << QList<int>{0, 434, 791}
                                   << QStringList{"1-Car shape", "2-Main page background", "3-Compass",
                                                  "4-Recolour theme..."};
        QTest::newRow("no car") << QList<int>{0, 434}
                                << QStringList{"2-Main page background", "3-Compass", "4-Recolour theme..."};
        QTest::newRow("textures only") << QList<int>{5} << QStringList{"4-Recolour theme..."};
    }
    // Only the presence of each image matters here, so every listed image gets a dummy 8x8 size.
    void toolListFollowsTheDatabase() {
        QFETCH(QList<int>, images);
        QFETCH(QStringList, entries);
        QMap<int, QSize> sizes;
        for (int image : images)
            sizes[image] = QSize(8, 8);
        FakeViewHost host;
        QVERIFY(Build(host.database(), sizes));
        QComboBox box;
        ToolLauncher launcher(&box, host);
        // The count is one more than the entries because index 0 always holds the "Tools" heading.
        QCOMPARE(box.count(), entries.size() + 1);
        QCOMPARE(box.itemText(0), QStringLiteral("Tools"));
        for (int i = 0; i < entries.size(); ++i)
            QCOMPARE(box.itemText(i + 1), entries[i]);
        // Every data row has at least the recolour entry, so this checks the box is enabled. The
        // disabled case is covered by noImageSectionNoTools.
        QCOMPARE(box.isEnabled(), !entries.isEmpty());
    }

    // Loads a database with no textures and a null image list, so there is no image section at
    // all. The launcher must then disable its box and refuse to run even the heading.
    void noImageSectionNoTools() {
        FakeViewHost host;
        QVERIFY(ImageFixtures::Load(host.database(), {}, nullptr));
        QComboBox box;
        ToolLauncher launcher(&box, host);
        QVERIFY(!box.isEnabled());
        QVERIFY(!launcher.runTool(QStringLiteral("Tools")));
    }

    // Opens each of the three dialog tools through the launcher and cancels it. The hook is used
    // to record each dialog's title and the combo's text while the dialog is open.
    void eachToolOpensAndCancelWritesNothing() {
        FakeViewHost host;
        QVERIFY(Build(host.database(), Everything()));
        QComboBox box;
        ToolLauncher launcher(&box, host);
        QStringList titles;
        QStringList shown;
        launcher.setDialogHook([&](ToolDialog& dialog) {
            // The zero-delay timer runs only once the dialog's own event loop is running, so the
            // title and combo text are read from an open dialog. Using &dialog as the context
            // drops the call if the dialog is destroyed first.
            QTimer::singleShot(0, &dialog, [&dialog, &titles, &shown, &box] {
                titles << dialog.windowTitle();
                shown << box.currentText();
                dialog.reject();
            });
        });
        host.treeSection = 7;
        for (const QString& entry : QStringList{"1-Car shape", "2-Main page background", "3-Compass"}) {
            box.setCurrentIndex(box.findText(entry));
            QVERIFY(launcher.runTool(entry));
            QCOMPARE(box.currentText(), QStringLiteral("Tools"));
        }
        QCOMPARE(titles,
                 (QStringList{"Tool : Set Car Shape", "Tool : Main Page Background", "Tool : Compass"}));
        QCOMPARE(shown, QStringList(3, QStringLiteral("Tools")));
        QCOMPARE(host.treeSection, -1);
        QVERIFY(!host.database().IsModified());
        QCOMPARE(host.database().history()->count(), 0);
    }

    // The button keeps its width in the bar; the list dropping from it shows
    // every entry uncut, with styles that size the list to the button too.
    void popupFitsTheLongestEntry_data() {
        QTest::addColumn<QString>("styleName");
        QTest::newRow("fusion") << QStringLiteral("Fusion");
        QTest::newRow("windows") << QStringLiteral("Windows");
    }
    // Opens the popup under two styles with a fixed 122-pixel button. It checks that the button
    // keeps its width, that no entry is drawn narrower than its size hint, and that the list is
    // wider than both the button and the longest text.
    void popupFitsTheLongestEntry() {
        QFETCH(QString, styleName);
        // Declared before the combo box, so it is destroyed after it. The box holds a raw pointer
        // to this style and must not outlive it.
        const std::unique_ptr<QStyle> style(QStyleFactory::create(styleName));
        QVERIFY(style);
        FakeViewHost host;
        QVERIFY(Build(host.database(), Everything()));
        QComboBox box;
        box.setStyle(style.get());
        box.setFixedSize(122, 30);
        ToolLauncher launcher(&box, host);
        box.show();
        // The box must be exposed before showPopup, or the popup geometry is not computed against
        // a real window.
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.showPopup();
        QAbstractItemView* list = box.view();
        // The popup can become visible asynchronously under some styles, so this polls instead of
        // checking once.
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(box.width(), 122);
        const QFontMetrics metrics(list->font());
        QString longest;
        for (int i = 0; i < box.count(); ++i) {
            const QModelIndex index = list->model()->index(i, 0);
            // If a visual rect is narrower than its hint, that entry's text would be cut. The
            // failure message names the entry.
            QVERIFY2(list->visualRect(index).width() >= list->sizeHintForIndex(index).width(),
                     qPrintable(box.itemText(i)));
            if (box.itemText(i).size() > longest.size())
                longest = box.itemText(i);
        }
        QCOMPARE(longest, QStringLiteral("2-Main page background"));
        QVERIFY(list->viewport()->width() > metrics.horizontalAdvance(longest));
        QVERIFY(list->viewport()->width() > box.width());
        box.hidePopup();
    }

    // Covers the main page background dialog. Before a picture is loaded, position fields are
    // disabled and the crop size equals the 480x234 page. Loading a 640x480 photo enables them,
    // and setting the crop position clamps the values. With frame index 1 selected, OK writes the
    // four page pieces as a single undo step.
    void mainPageDialog() {
        GraphicDB db;
        QVERIFY(Build(db, MainPageVariant1()));
        MainPageBkgDlg dialog(db);
        QCOMPARE(Find<QComboBox>(dialog, "dlFrame")->count(), 5);
        // The text is compared exactly as the dialog spells it.
        QCOMPARE(Find<QComboBox>(dialog, "dlFrame")->itemText(2), QStringLiteral("rectagle"));
        QVERIFY(!Find<QPushButton>(dialog, "ccCol")->isEnabled());
        QVERIFY(!Find<QSpinBox>(dialog, "xSI")->isEnabled());
        QCOMPARE(Find<QSpinBox>(dialog, "cxSI")->value(), 480);
        QCOMPARE(Find<QSpinBox>(dialog, "cySI")->value(), 234);
        QCOMPARE(dialog.composed().size(), QSize(480, 234));
        Find<QComboBox>(dialog, "dlFrame")->setCurrentIndex(1);
        QVERIFY(Find<QPushButton>(dialog, "ccCol")->isEnabled());
        Find<QComboBox>(dialog, "dlFrame")->setCurrentIndex(0);
        QVERIFY(!Find<QPushButton>(dialog, "ccCol")->isEnabled());

        const QString photo = picture("photo.png", Solid(640, 480, qRgba(0, 0, 200, 255)));
        dialog.setFileChooser([&](const QString& title) {
            // Returns the photo only for the expected title, so a chooser opened with any other
            // title gets an empty path.
            return title == QLatin1String("Select Main Page Background Image") ? photo : QString();
        });
        Find<QPushButton>(dialog, "btLoad")->click();
        QVERIFY(Find<QSpinBox>(dialog, "xSI")->isEnabled());
        QCOMPARE(Find<QSpinBox>(dialog, "cxSI")->value(), 640);
        Find<QSpinBox>(dialog, "xSI")->setValue(-5);
        Find<QSpinBox>(dialog, "ySI")->setValue(500);
        // The position is clamped into the picture: -5 becomes 0, and 500 becomes 479, the last
        // row of the 480-pixel-high photo.
        QCOMPARE(Find<QSpinBox>(dialog, "xSI")->value(), 0);
        QCOMPARE(Find<QSpinBox>(dialog, "ySI")->value(), 479);
        // With the y position at 479 of 480 rows, the height shrinks from 234 to the 1 row that
        // remains.
        QCOMPARE(Find<QSpinBox>(dialog, "cySI")->value(), 1);
        QVERIFY(!db.IsModified()); // recomputing never writes
        Find<QComboBox>(dialog, "dlFrame")->setCurrentIndex(1);
        dialog.setColour(QColor()); // no colour is not a colour the decoration can take
        // An invalid QColor is rejected, so the colour stays white.
        QCOMPARE(dialog.colour(), QColor(255, 255, 255));
        const QList<QByteArray> textures = Elements(db, "TXUR");
        Find<QPushButton>(dialog, "btOK")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Images 0, 70, 420 and 707 are the four pieces of variant 1. Sorting makes the check
        // independent of write order.
        QCOMPARE(Sorted(ChangedImages(db, textures, Elements(db, "TXUR"))), (QList<int>{0, 70, 420, 707}));
        QCOMPARE(db.history()->count(), 1);
        // Counted nouns agree with their numbers ("1 texture" in the window's status bar).
        QCOMPARE(Counted::Of(1, QStringLiteral("texture")), QStringLiteral("1 texture"));
        QCOMPARE(dialog.report(), QStringLiteral("Main page background wrote 4 images in 4 textures"));
        QCOMPARE(db.history()->undoText(), QStringLiteral("Main page background: 4 images"));
    }

    // Each row either gives a piece a size that cannot fit or, with an empty QSize, removes the
    // piece. A left piece 480 wide leaves no room in a 480-wide page.
    void mainPageDialogSaysWhyItCannotCompose_data() {
        QTest::addColumn<int>("piece");
        QTest::addColumn<QSize>("size"); // empty: the piece is missing
        QTest::addColumn<QString>("reason");
        QTest::newRow("left piece as wide as the page")
            << 70 << QSize(480, 199) << "its left piece IMAG_0046 is 480 pixels wide";
        QTest::newRow("right piece missing")
            << 0 << QSize() << "without its top strip, left piece and right piece";
    }
    void mainPageDialogSaysWhyItCannotCompose() {
        QFETCH(int, piece);
        QFETCH(QSize, size);
        QFETCH(QString, reason);
        QMap<int, QSize> sizes = MainPageVariant1();
        // An empty size means the piece is removed from the fixture rather than resized.
        if (size.isEmpty())
            sizes.remove(piece);
        else
            sizes[piece] = size;
        GraphicDB db;
        QVERIFY(Build(db, sizes));
        MainPageBkgDlg dialog(db);
        // An unusable page disables both OK and Load, and explains why in lbMissing. isVisibleTo
        // works without showing the dialog.
        QVERIFY(!Find<QPushButton>(dialog, "btOK")->isEnabled());
        QVERIFY(!Find<QPushButton>(dialog, "btLoad")->isEnabled());
        QLabel* why = Find<QLabel>(dialog, "lbMissing");
        QVERIFY(why->isVisibleTo(&dialog));
        QVERIFY2(why->text().contains(reason), qPrintable(why->text()));
    }

    // Covers the compass dialog with 48x48 frames. Controls for compass 1 stay disabled until a
    // turning picture is loaded. The size spin box clamps values to 2 through 200. Unchecking
    // compass 1 restores its frames from the database. With only compass 2 checked, OK writes
    // exactly compass 2's frame images.
    void compassDialog() {
        GraphicDB db;
        QVERIFY(Build(db, Compasses({48, 48})));
        CompassDlg dialog(db);
        QVERIFY(!Find<QCheckBox>(dialog, "oC1")->isEnabled());
        QVERIFY(!Find<QCheckBox>(dialog, "oC2")->isEnabled());
        QVERIFY(!Find<QPushButton>(dialog, "btLoadFix")->isEnabled());
        QVERIFY(!Find<QSpinBox>(dialog, "xTI")->isEnabled());
        QCOMPARE(Find<QSpinBox>(dialog, "sTC1")->value(), 100);
        QVERIFY(Find<QCheckBox>(dialog, "oFotC1")->isChecked());
        // A maximum of 16 gives one slider step for each of the 17 frames counted in
        // tst_toolwrites.
        QCOMPARE(Find<QSlider>(dialog, "scC1")->maximum(), 16);

        const QString rose = picture("rose.png", Solid(30, 30, qRgba(255, 255, 255, 255)));
        // The chooser ignores the title, so any load button receives the same white 30x30 picture.
        dialog.setFileChooser([&](const QString&) { return rose; });
        Find<QPushButton>(dialog, "btLoadTurn")->click();
        QVERIFY(Find<QCheckBox>(dialog, "oC1")->isEnabled());
        QVERIFY(Find<QPushButton>(dialog, "btLoadFix")->isEnabled());
        QVERIFY(Find<QSpinBox>(dialog, "xTI")->isEnabled());
        // The fixed picture's position stays disabled because only the turning picture has been
        // loaded.
        QVERIFY(!Find<QSpinBox>(dialog, "xFI")->isEnabled());
        Find<QCheckBox>(dialog, "oC1")->setChecked(true);
        QVERIFY(Find<QSpinBox>(dialog, "xTC1")->isEnabled());
        QVERIFY(!Find<QSpinBox>(dialog, "xFC1")->isEnabled()); // no fixed picture
        QVERIFY(!Find<QCheckBox>(dialog, "oFotC1")->isEnabled());
        Find<QSpinBox>(dialog, "sTC1")->setValue(1);
        QCOMPARE(Find<QSpinBox>(dialog, "sTC1")->value(), 2);
        Find<QSpinBox>(dialog, "sTC1")->setValue(500);
        QCOMPARE(Find<QSpinBox>(dialog, "sTC1")->value(), 200);
        // With a white picture composed, frame 16 of compass 1 shows mid grey (128,128,128) at
        // pixel (10,10).
        QCOMPARE(At(dialog.frames(1)[16], 10, 10), qRgba(128, 128, 128, 255));
        // Unchecking brings back the database's frames.
        Find<QCheckBox>(dialog, "oC1")->setChecked(false);
        QVERIFY(dialog.frames(1)[0] == ImagePicture::LoadImagePicture(db, 438, 0));
        Find<QCheckBox>(dialog, "oC2")->setChecked(true);
        const QList<QByteArray> textures = Elements(db, "TXUR");
        Find<QPushButton>(dialog, "btOK")->click();
        // Compass 1 was unchecked before OK, so only compass 2's frame images may change.
        QCOMPARE(Sorted(ChangedImages(db, textures, Elements(db, "TXUR"))),
                 Sorted(CompassCompose::FrameImages(2)));
        QCOMPARE(db.history()->count(), 1);
    }

    // Erases the texture under frame 0 of image 438 after the dialog has read its frames. OK must
    // then report that element by name in a message box and still write the other 16 frames.
    void compassFailedWriteIsReported() {
        GraphicDB db;
        QVERIFY(Build(db, Compasses({48, 48})));
        CompassDlg dialog(db);
        // After the dialog read its frames, frame 0's texture disappears.
        const int txur = db.FindSection("TXUR");
        const int texture = ImagePicture::LoadImageRecord(db, 438).entry(0)->texture;
        QVERIFY(db.SetElement(txur, texture, QByteArray()) >= 0);
        const QString rose = picture("rose2.png", Solid(30, 30, qRgba(255, 0, 0, 255)));
        dialog.setFileChooser([&](const QString&) { return rose; });
        Find<QPushButton>(dialog, "btLoadTurn")->click();
        Find<QCheckBox>(dialog, "oC1")->setChecked(true);
        QString text;
        // Answers the next modal box by recording its text and clicking Ok, so the click on OK
        // below does not block the test.
        TestSupport::AnswerNextModal([&](QWidget* box) {
            text = qobject_cast<QMessageBox*>(box)->text();
            TestSupport::ClickMessageBox(box, QMessageBox::Ok);
        });
        const QList<QByteArray> before = Elements(db, "TXUR");
        Find<QPushButton>(dialog, "btOK")->click();
        // Element names are IMAG_ followed by the index as four hex digits, so 438 appears as
        // IMAG_01B6.
        QCOMPARE(text, QStringLiteral("These image elements could not be written:\nIMAG_01B6"));
        QCOMPARE(ChangedImages(db, before, Elements(db, "TXUR")).size(), 16);
    }

    // Covers the car shape dialog. Targets and their positions stay disabled until a source
    // picture is loaded. The crop width can drop to 0. The tire target's x is clamped to -58, the
    // negative width of the small layout's 58-pixel tire canvas, and its width to at least 29.
    // Doors with the station wagon option then write 16 tiles in one undo step.
    void carShapeDialog() {
        GraphicDB db;
        QVERIFY(Build(db, SmallCarShape()));
        CarShapeDlg dialog(db);
        QVERIFY(!Find<QCheckBox>(dialog, "oTD")->isEnabled());
        QVERIFY(!Find<QSpinBox>(dialog, "xSI")->isEnabled());
        QVERIFY(!Find<QSpinBox>(dialog, "xDD")->isEnabled());
        QVERIFY(!Find<QCheckBox>(dialog, "oDDSW")->isEnabled());
        QCOMPARE(Find<QSpinBox>(dialog, "xTD")->value(), 13);
        QCOMPARE(Find<QSpinBox>(dialog, "cyPA")->value(), 60);
        QVERIFY(!Find<QLabel>(dialog, "lbMissing")->isVisibleTo(&dialog));

        const QString car = picture("car.png", Solid(40, 80, qRgba(0, 160, 0, 255)));
        dialog.setFileChooser([&](const QString& title) {
            // Only the source-image chooser gets the file. Any other title returns an empty path.
            return title == QLatin1String("Select Car Shape Source Image") ? car : QString();
        });
        Find<QPushButton>(dialog, "btLoad")->click();
        QVERIFY(Find<QCheckBox>(dialog, "oTD")->isEnabled());
        QCOMPARE(Find<QSpinBox>(dialog, "cxSI")->value(), 40);
        Find<QSpinBox>(dialog, "cxSI")->setValue(0); // no lower bound: the used part is empty
        QCOMPARE(Find<QSpinBox>(dialog, "cxSI")->value(), 0);
        Find<QSpinBox>(dialog, "cxSI")->setValue(40);
        Find<QCheckBox>(dialog, "oTD")->setChecked(true);
        QVERIFY(Find<QSpinBox>(dialog, "xTD")->isEnabled());
        Find<QSpinBox>(dialog, "xTD")->setValue(-100);
        // -100 is raised to -58, which matches the 58-pixel tire canvas width reported in
        // tst_toolwrites.
        QCOMPARE(Find<QSpinBox>(dialog, "xTD")->value(), -58);
        Find<QSpinBox>(dialog, "cxTD")->setValue(10);
        // A width of 10 is raised to the minimum of 29.
        QCOMPARE(Find<QSpinBox>(dialog, "cxTD")->value(), 29);
        Find<QCheckBox>(dialog, "oTD")->setChecked(false);
        Find<QCheckBox>(dialog, "oDD")->setChecked(true);
        // The station wagon option becomes available only once the doors target is checked.
        QVERIFY(Find<QCheckBox>(dialog, "oDDSW")->isEnabled());
        Find<QCheckBox>(dialog, "oDDSW")->setChecked(true);
        const QList<QByteArray> textures = Elements(db, "TXUR");
        QVERIFY(!db.IsModified());
        Find<QPushButton>(dialog, "btOK")->click();
        QCOMPARE(ChangedImages(db, textures, Elements(db, "TXUR")).size(), 16);
        QCOMPARE(db.history()->count(), 1);
    }

    // Checks that the dialog and the command-line tool agree on a zero-width crop for the doors
    // target. The database is saved and run through the command with crop 0,0,0,80. The same crop
    // is then applied in the dialog, and the TXUR sections must match byte for byte.
    void carShapeEmptyCropWritesWhatTheCommandWrites() {
        GraphicDB db;
        QVERIFY(Build(db, SmallCarShape()));
        const QString file = m_dir.filePath("car-empty.vxg");
        QCOMPARE(db.Save(file), DbOk);
        const QString car = picture("car-empty.png", Solid(40, 80, qRgba(0, 160, 0, 255)));
        QCOMPARE(TestSupport::RunTool({"car-shape", file, car, "--crop", "0,0,0,80", "--target", "doors",
                                       "-o", m_dir.filePath("car-empty-cli.vxg")}),
                 0);
        GraphicDB byCommand;
        QCOMPARE(byCommand.Load(m_dir.filePath("car-empty-cli.vxg")), DbOk);

        CarShapeDlg dialog(db);
        dialog.setFileChooser([&](const QString&) { return car; });
        Find<QPushButton>(dialog, "btLoad")->click();
        Find<QSpinBox>(dialog, "cxSI")->setValue(0);
        Find<QCheckBox>(dialog, "oDD")->setChecked(true);
        const QList<QByteArray> before = Elements(db, "TXUR");
        Find<QPushButton>(dialog, "btOK")->click();
        QCOMPARE(ChangedImages(db, before, Elements(db, "TXUR")).size(), 16);
        QCOMPARE(Elements(db, "TXUR"), Elements(byCommand, "TXUR"));
    }

    // Removing image 616 must name it in lbMissing as IMAG_0268, its index in hex.
    void carShapeShowsMissingElements() {
        QMap<int, QSize> sizes = SmallCarShape();
        sizes.remove(616);
        GraphicDB db;
        QVERIFY(Build(db, sizes));
        CarShapeDlg dialog(db);
        QVERIFY(Find<QLabel>(dialog, "lbMissing")->isVisibleTo(&dialog));
        QVERIFY(Find<QLabel>(dialog, "lbMissing")->text().contains(QStringLiteral("IMAG_0268")));
    }

    // close() on a shown dialog must count as Rejected and write nothing, just like Cancel.
    void closeBoxWritesNothing() {
        GraphicDB db;
        QVERIFY(Build(db, MainPageVariant1()));
        MainPageBkgDlg dialog(db);
        dialog.show();
        dialog.close();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!db.IsModified());
    }

    // A file that is not a picture must leave the previous picture and its pixmap in place rather
    // than blank the preview.
    void previewKeepsTheLastPicture() {
        ImagePreview preview;
        preview.resize(200, 200);
        const QString red = picture("red.png", Solid(20, 10, qRgba(255, 0, 0, 255)));
        preview.SetData(red);
        QCOMPARE(preview.picture().size(), QSize(20, 10));
        const QString text = m_dir.filePath("notes.txt");
        QVERIFY(TestSupport::WriteFile(text, "not a picture"));
        preview.SetData(text);
        QCOMPARE(preview.picture().size(), QSize(20, 10));
        QVERIFY(!preview.pixmap().isNull());
    }

    // The picture file dialog uses Qt's own dialog, so its preview widget exists. Its first filter
    // lists image types, and emitting currentChanged feeds the highlighted file to the preview.
    void pictureDialogHasItsPreview() {
        PictureFileDialog dialog(nullptr, QStringLiteral("Select"), m_dir.path());
        QVERIFY(dialog.preview());
        QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
        QVERIFY(dialog.nameFilters().first().startsWith(QStringLiteral("Image files (*.bmp")));
        const QString red = picture("red2.png", Solid(20, 10, qRgba(255, 0, 0, 255)));
        emit dialog.currentChanged(red);
        QCOMPARE(dialog.preview()->picture().size(), QSize(20, 10));
    }

    // Every picture preview zooms where it is: Ctrl++ enlarges, Ctrl+1 shows
    // it 1:1, Ctrl+0 fits it to the pane again, and the wheel zooms with Ctrl.
    void previewsZoomInPlace_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("pane");
        QTest::newRow("texture editor, new") << "texture"
                                             << "icNew";
        QTest::newRow("texture editor, actual") << "texture"
                                                << "icActual";
        QTest::newRow("car shape") << "car"
                                   << "icTD";
        QTest::newRow("main page background") << "page"
                                              << "icPreview";
        QTest::newRow("compass") << "compass"
                                 << "icC1";
    }
    // Each row names a dialog and the object name of one of its ZoomPictureView panes. The pane
    // must start fitted. Ctrl++ zooms in, Ctrl+1 gives 1.0, and Ctrl+0 returns to the exact fitted
    // zoom. A Ctrl wheel notch also zooms in, and replacing the picture with a same-size copy
    // keeps the zoom.
    void previewsZoomInPlace() {
        QFETCH(QString, dialog);
        QFETCH(QString, pane);
        GraphicDB db;
        QVERIFY(Build(db, Everything()));
        // The texture editor works on the first TXUR element's bytes rather than on the database.
        QByteArray texture = db.GetElement(db.FindSection("TXUR"), 0);
        std::unique_ptr<QDialog> window;
        if (dialog == "texture")
            window = std::make_unique<ModifyTXURDlg>(texture, "TXUR2000", QImage(), QString());
        else if (dialog == "car")
            window = std::make_unique<CarShapeDlg>(db);
        else if (dialog == "page")
            window = std::make_unique<MainPageBkgDlg>(db);
        else
            window = std::make_unique<CompassDlg>(db);
        window->show();
        window->activateWindow();
        // Key clicks need an active window, so the test waits for activation before sending keys.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        auto* view = window->findChild<ZoomPictureView*>(pane);
        QVERIFY(view);
        QVERIFY(!view->picture().isNull());
        QVERIFY(view->fitting());
        const double fitted = view->zoom();
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
        QVERIFY(!view->fitting());
        QVERIFY2(view->zoom() > fitted, qPrintable(QStringLiteral("%1 -> %2").arg(fitted).arg(view->zoom())));
        QTest::keyClick(view, Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(view->zoom(), 1.0);
        QTest::keyClick(view, Qt::Key_0, Qt::ControlModifier);
        QVERIFY(view->fitting());
        QCOMPARE(view->zoom(), fitted);
        // An angle delta of (0,120) is one wheel notch away from the user. It is sent with Ctrl
        // held and positioned at the viewport centre.
        QWheelEvent wheel(QPointF(view->viewport()->rect().center()),
                          view->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view->viewport(), &wheel);
        QVERIFY(view->zoom() > fitted);
        // A zoomed preview keeps its zoom when the picture behind it is made again at the same size.
        const double zoomed = view->zoom();
        view->setPicture(view->picture().copy());
        QCOMPARE(view->zoom(), zoomed);
    }

  private:
    // Takes the list by value, so the caller's list is left unchanged. Sorting lets sets of images
    // be compared regardless of write order.
    static QList<int> Sorted(QList<int> list) {
        std::sort(list.begin(), list.end());
        return list;
    }
};

} // namespace tst_tooldialogs

VXG_TEST_MAIN(tst_tooldialogs::TestToolDialogs)
#include "tst_tooldialogs.moc"
