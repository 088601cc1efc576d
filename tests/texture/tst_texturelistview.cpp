/*
 * Exercises TextureListView through a FakeViewHost over a database holding four textures and three
 * images that use them. Before every slot, init builds a fresh host, view and temporary folder,
 * loads the fixtures, points the host's picture folder at the temporary folder and shows the view,
 * so each slot starts from the same unmodified database. Slots act as a user would: through the
 * host's table view, its context menu, keys, drops and model calls. The modal dialogs these
 * actions open are answered in advance with TestSupport::AnswerNextModal and MessageBoxCloser.
 * Slots then check the model, the database elements, the undo history and the texts of the boxes
 * shown.
 */
#include "TestRegistry.h"
#include "FakeViewHost.h"
#include "MessageBoxCloser.h"
#include "TestSupport.h"
#include "support/ImageFixtures.h"
#include "support/PixelHelpers.h"
#include "texture/MaskFile.h"
#include "texture/PictureFile.h"
#include "texture/TextureDecoder.h"
#include "texture/TextureListFormat.h"
#include "texture/TexturePicture.h"
#include "texture/TxurHeader.h"
#include "texture/gui/ModifyTXURDlg.h"
#include "texture/gui/TextureListView.h"
#include "gui/BatchProgress.h"

#include <QApplication>
#include <QFileDialog>
#include <QProgressDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QHeaderView>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_texturelistview {

using namespace ImageFixtures;

namespace {
// Returns true while any visible top-level window is a QProgressDialog. Slots use it to check that
// no progress window stands over an editor or an error box.
bool ProgressOnScreen() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QProgressDialog*>(w) && w->isVisible())
            return true;
    return false;
}

// Textures 0..3; 1 is 64x64 DXT5, 2 is 512x512; images 0..2: texture 3 is used by images 0 and 2.
QList<QByteArray> Textures() {
    return {Texture(TextureBmp32, Coordinates(32, 16)), Texture(TextureDxt5, Coordinates(64, 64)),
            Texture(TextureDxt1A, Coordinates(512, 512)), Texture(TextureBmp8_4, Coordinates(16, 16))};
}
// Image 1 uses texture 0. Textures 1 and 2 are used by no image, which is why row 1 shows "not
// used".
QList<QByteArray> Images() {
    return {Image(16, 16, {Entry(3, 0, 0, 15, 15)}), Image(8, 8, {Entry(0, 0, 0, 7, 7)}),
            Image(16, 16, {Entry(3, 0, 0, 7, 7), Entry(3, 8, 8, 15, 15)})};
}

// Answers the next file dialog with `path` (Cancel when empty).
void AnswerFileDialog(const QString& path) {
    // The path is captured by value because the answer runs later, when the dialog opens inside
    // the call under test. Closing the dialog stands for Cancel.
    TestSupport::AnswerNextModal([path](QWidget* w) {
        if (path.isEmpty())
            w->close();
        else
            TestSupport::AcceptFileDialog(w, path);
    });
}
} // namespace

class tst_TextureListView : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void listsEveryTexture();
    void menuFollowsSelection_data();
    void menuFollowsSelection();
    void gotoImageSelectsItsNode();
    void rowHeightRule_data();
    void rowHeightRule();
    void rowsFollowThePictureColumn();
    void thumbnailsDecodedOncePerChange();
    void lyingHeaderSizesNothing();
    void exportWritesPicturesAndMasks();
    void exportGoesOnPastATextureThatDecodesToNothing();
    void exportReportsFilesThatDidNotReachTheDisk();
    void sameSizeImportReencodesInPlace();
    void otherSizeImportOpensTheEditor();
    void batchImportIsOneUndoStep();
    void folderImportMatchesNamesAndMasks();
    void addNewCancelledLeavesSectionAsItWas();
    void addNewStoresTheChosenPicture();
    void deleteUnusedTextureRebuildsTree();
    void deleteKeyRefusesUsedTexture();
    void dropImportsIntoTheRow();
    void dropThatChangesTheTypeSaysSo();
    void dropOfAnotherSizeLeavesTheEditorFree();
    void folderWithoutPicturesReportsOverNoProgress();
    void sortingKeepsSelection();

  private:
    void selectRows(const QList<int>& rows);
    QString writePicture(const QString& name, const QImage& picture);

    // Owned here and replaced in init before each slot; assigning the new objects destroys the
    // previous ones.
    std::unique_ptr<FakeViewHost> m_host;
    std::unique_ptr<TextureListView> m_view;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// QtTest runs init before every slot. The fixtures are loaded before Show, so the view lists them
// from the start.
void tst_TextureListView::init() {
    m_host = std::make_unique<FakeViewHost>();
    m_view = std::make_unique<TextureListView>();
    m_dir = std::make_unique<QTemporaryDir>();
    const QList<QByteArray> images = Images();
    QVERIFY(Load(m_host->database(), Textures(), &images));
    m_host->setPictureFolder(m_dir->path());
    m_view->Show(*m_host, true, 0, -1);
}

// Selects whole model rows of the host's table. Until a slot sorts, row i shows element i, so row
// 1 reads "0001".
void tst_TextureListView::selectRows(const QList<int>& rows) {
    QItemSelectionModel* selection = m_host->acView()->selectionModel();
    selection->clearSelection();
    for (int row : rows)
        selection->select(m_host->acView()->model()->index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// An empty string means the save failed; callers check for it or pass the path straight to a
// dialog.
QString tst_TextureListView::writePicture(const QString& name, const QImage& picture) {
    const QString path = m_dir->filePath(name);
    return PictureFile::SaveBmp32(path, picture) ? path : QString();
}

void tst_TextureListView::listsEveryTexture() {
    QAbstractItemModel* model = m_host->acView()->model();
    QCOMPARE(model, &m_view->model());
    // Five columns: index, type, size, picture, and the images that use the texture.
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(model->columnCount(), 5);
    QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Picture"));
    QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("0001"));
    QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("DXT5"));
    // Each dimension is right-aligned to three characters, so 64 x 64 reads " 64x 64". Wider
    // numbers, such as the 4000 in a later slot, are not cut.
    QCOMPARE(model->index(1, 2).data().toString(), QStringLiteral(" 64x 64"));
    QCOMPARE(model->index(1, 4).data().toString(), QStringLiteral("not used"));
    // Users are listed one per line, each with a leading dash.
    QCOMPARE(model->index(3, 4).data().toString(), QStringLiteral("-IMAG0000\n-IMAG0002"));
    QCOMPARE(m_host->columnWidths, QList<int>({100, 140, 140, 440, 180}));
    // Add needs no selection; Import and Modify stay off until rows are selected.
    QVERIFY(m_host->btAdd()->isEnabled());
    QVERIFY(!m_host->btImport()->isEnabled());
    QVERIFY(!m_host->btModify()->isEnabled());
}

void tst_TextureListView::menuFollowsSelection_data() {
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<bool>>("enabled");
    // Separators appear as "-". Their enabled flag is forced true below, so the lists judge only
    // real entries.
    const QStringList single{"Select all", "-", "Import", "Export", "-", "Modify", "Delete", "Add new"};
    // With nothing selected, only Select all and Add new are on.
    QTest::newRow("none") << QList<int>{} << single
                          << QList<bool>{true, true, false, false, true, false, false, true};
    // With one unused texture selected, every entry is on.
    QTest::newRow("one unused") << QList<int>{1} << single
                                << QList<bool>{true, true, true, true, true, true, true, true};
    // A used texture cannot be deleted, and the menu gains a Goto IMAG entry for its images.
    QTest::newRow("one used") << QList<int>{3} << (single + QStringList{"-", "Goto IMAG"})
                              << QList<bool>{true, true, true, true, true, true, false, true, true, true};
    // With two rows selected, Import and Export refer to the selection, and Modify, Delete and Add
    // new go off.
    QTest::newRow("two") << QList<int>{0, 1}
                         << QStringList{"Select all", "-",      "Import selection", "Export selection",
                                        "-",          "Modify", "Delete",           "Add new"}
                         << QList<bool>{true, true, true, true, true, false, false, false};
    // With every row selected, Select all goes off too.
    QTest::newRow("all") << QList<int>{0, 1, 2, 3}
                         << QStringList{"Select all", "-",      "Import selection", "Export selection",
                                        "-",          "Modify", "Delete",           "Add new"}
                         << QList<bool>{false, true, true, true, true, false, false, false};
}

void tst_TextureListView::menuFollowsSelection() {
    QFETCH(QList<int>, rows);
    QFETCH(QStringList, texts);
    QFETCH(QList<bool>, enabled);
    selectRows(rows);
    const auto entries = m_host->menuEntries();
    QStringList gotTexts;
    QList<bool> gotEnabled;
    for (const auto& entry : entries) {
        gotTexts.append(entry.first);
        gotEnabled.append(entry.first == "-" ? true : entry.second);
    }
    QCOMPARE(gotTexts, texts);
    QCOMPARE(gotEnabled, enabled);
    // Import and Export need any selection; Modify needs exactly one row.
    QCOMPARE(m_host->btImport()->isEnabled(), !rows.isEmpty());
    QCOMPARE(m_host->btExport()->isEnabled(), !rows.isEmpty());
    QCOMPARE(m_host->btModify()->isEnabled(), rows.size() == 1);
}

void tst_TextureListView::gotoImageSelectsItsNode() {
    selectRows({3});
    QMenu menu;
    // The entry must carry a submenu listing the images that use texture 3.
    QAction* go = m_host->menuAction(menu, QStringLiteral("Goto IMAG"));
    QVERIFY(go && go->menu());
    QStringList labels;
    for (QAction* a : go->menu()->actions())
        labels.append(a->text());
    QCOMPARE(labels, QStringList({"-IMAG0000", "-IMAG0002"}));
    // The entry's label reads "-IMAG0002", while the node selected in the host is named
    // "IMAG_0002".
    go->menu()->actions().at(1)->trigger();
    QCOMPARE(m_host->selectedNodes.last(), QStringLiteral("IMAG_0002"));
}

void tst_TextureListView::rowHeightRule_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("expected");
    // Columns: picture width and height, number of user lines, picture column width and expected
    // row height. A 512 x 512 picture in a 440 column gets 432, which is 8 less than the column.
    QTest::newRow("512x512 in 440") << 512 << 512 << 0 << 440 << 432;
    // A width of 100 fits within 432, so the height of 300 is kept.
    QTest::newRow("narrow keeps its height") << 100 << 300 << 0 << 440 << 300;
    // Two user lines need 30, more than the 16-pixel picture.
    QTest::newRow("two images") << 16 << 16 << 2 << 440 << 30;
    // 20 is the smallest height a row gets.
    QTest::newRow("small") << 4 << 4 << 0 << 440 << 20;
    // Scaled to 432 wide, the height becomes 256 x 432 / 1024 = 108.
    QTest::newRow("1024x256 in 440") << 1024 << 256 << 0 << 440 << 108;
    // A column of 4 leaves no room, so the row falls back to 20.
    QTest::newRow("no room") << 64 << 64 << 0 << 4 << 20;
}

void tst_TextureListView::rowHeightRule() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, lines);
    QFETCH(int, column);
    QFETCH(int, expected);
    QCOMPARE(TextureListFormat::RowHeight(width, height, lines, column), expected);
}

void tst_TextureListView::rowsFollowThePictureColumn() {
    QTableView* view = m_host->acView();
    // Changing the picture column's width must resize the rows; qWait gives the event loop a turn
    // before the sizes are read.
    view->setColumnWidth(TextureListModel::PictureColumn, 440);
    QTest::qWait(10);
    QHeaderView* rows = view->verticalHeader();
    QCOMPARE(rows->sectionSize(2), 432); // 512x512
    QCOMPARE(rows->sectionSize(3), 30);  // used by two images
    QCOMPARE(rows->sectionSize(0), 20);
    view->setColumnWidth(TextureListModel::PictureColumn, 264);
    QTest::qWait(10);
    // 264 - 8 = 256 for the 512 x 512 texture.
    QCOMPARE(rows->sectionSize(2), 256);
}

void tst_TextureListView::thumbnailsDecodedOncePerChange() {
    TextureListModel& model = m_view->model();
    const QRect cell(0, 0, 440, 100);
    // decodeCount counts the model's decodes of texture pictures. A second Thumbnail call for the
    // same element decodes nothing.
    const QImage first = model.Thumbnail(2, cell);
    QCOMPARE(first.size(), QSize(98, 98)); // shrunk into the cell minus its frame
    model.Thumbnail(2, cell);
    QCOMPARE(model.decodeCount(), 1);
    // A rebuild and an edit of another texture keep the thumbnail; an edit
    // of the texture, its undo and its redo each make it anew.
    GraphicDB& db = m_host->database();
    m_view->Show(*m_host, true, 0, -1);
    model.Thumbnail(2, cell);
    QCOMPARE(model.decodeCount(), 1);
    // This edits texture 1, so texture 2's thumbnail must survive the rebuild.
    QVERIFY(TexturePicture::ReplaceTexturePicture(db, 1, Solid(64, 64, 0xff00ff00)));
    m_view->Show(*m_host, true, 0, -1);
    model.Thumbnail(2, cell);
    QCOMPARE(model.decodeCount(), 1);
    QVERIFY(TexturePicture::ReplaceTexturePicture(db, 2, Solid(8, 8, 0xff0000ff)));
    // Tells the model that element 2 changed, so the next Thumbnail call decodes it again.
    model.RefreshElement(2);
    const QImage edited = model.Thumbnail(2, cell);
    QVERIFY(edited != first);
    QCOMPARE(model.decodeCount(), 2);
    db.history()->undo();
    m_view->Show(*m_host, true, 0, -1);
    // After the undo, the thumbnail equals the first one, but it counts as a fresh decode.
    QCOMPARE(model.Thumbnail(2, cell), first);
    QCOMPARE(model.decodeCount(), 3);
    db.history()->redo();
    m_view->Show(*m_host, true, 0, -1);
    QCOMPARE(model.Thumbnail(2, cell), edited);
    model.Thumbnail(2, cell);
    // The call after the redo's decode comes from the cache, so the count stays at 4.
    QCOMPARE(model.decodeCount(), 4);
}

void tst_TextureListView::lyingHeaderSizesNothing() {
    QByteArray liar = Texture(TextureDxt5, Coordinates(16, 16));
    TxurHeader header = *TxurHeader::FromElement(liar);
    header.height = 4000; // the data holds 16 rows
    header.WriteTo(liar);
    FakeViewHost host;
    QVERIFY(Load(host.database(), {liar}, nullptr));
    TextureListView view;
    view.Show(host, true, 0, -1);
    // The size column shows what the header claims.
    QCOMPARE(view.model().index(0, 2).data().toString(), QStringLiteral(" 16x4000"));
    // The row height ignores the claimed 4000 rows and stays at the minimum of 20.
    QCOMPARE(view.model().RowHeight(0, 440), 20);
    view.model().Thumbnail(0, QRect(0, 0, 440, 20)); // decoded safely, whatever it holds
}

void tst_TextureListView::exportWritesPicturesAndMasks() {
    MessageBoxCloser boxes;
    // ExportTo takes element numbers, not rows. Each texture yields a picture and a mask ending in
    // _TM, both named with the index in four hex digits.
    m_view->ExportTo(m_dir->path(), {1, 3});
    QCOMPARE(boxes.texts, QStringList({"Export Done."}));
    for (const char* name : {"TXUR0001.BMP", "TXUR0001_TM.BMP", "TXUR0003.BMP", "TXUR0003_TM.BMP"})
        QVERIFY2(QFile::exists(m_dir->filePath(name)), name);
    // The exported picture has the texture's own size.
    QCOMPARE(PictureFile::Load(m_dir->filePath("TXUR0001.BMP")).size(), QSize(64, 64));
}

// A texture whose header claims more rows than any picture may have: present, but no picture.
static QByteArray Undecodable() {
    QByteArray element = Texture(TextureBmp32, Coordinates(16, 16));
    TxurHeader header = *TxurHeader::FromElement(element);
    header.height = 9000;
    header.WriteTo(element);
    return element;
}

void tst_TextureListView::exportGoesOnPastATextureThatDecodesToNothing() {
    FakeViewHost host;
    QVERIFY(Load(host.database(), {Undecodable(), Texture(TextureBmp32, Coordinates(16, 16))}, nullptr));
    TextureListView view;
    view.Show(host, true, 0, -1);
    MessageBoxCloser boxes;
    view.ExportTo(m_dir->path(), {0, 1});
    // Each texture that cannot be decoded gets its own box, and the final box counts the failures:
    // 1 of 2.
    QCOMPARE(boxes.texts, QStringList({"TXUR0000 holds no picture that can be decoded; it was not exported.",
                                       "Export Done.\n1 of 2 textures could not be exported."}));
    QVERIFY(!QFile::exists(m_dir->filePath("TXUR0000.BMP")));
    QVERIFY(QFile::exists(m_dir->filePath("TXUR0001.BMP")));
}

void tst_TextureListView::exportReportsFilesThatDidNotReachTheDisk() {
#ifdef VXG_PORTABLE_FALLBACK
    QSKIP("The portable branch has no flush of a whole file system, so none can fail.");
#endif
    FakeViewHost host;
    QVERIFY(Load(host.database(), {Texture(TextureBmp32, Coordinates(16, 16)), Undecodable()}, nullptr));
    TextureListView view;
    view.Show(host, true, 0, -1);
    const QString folder = m_dir->filePath("gone");
    QVERIFY(QDir().mkpath(folder));
    MessageBoxCloser boxes;
    // The folder disappears after the first file was written into it, so the
    // final flush to disk cannot reach it.
    boxes.whileShown = [&folder] { QDir(folder).removeRecursively(); };
    // Texture 0 is written first. The box for texture 1 then runs whileShown, which removes the
    // folder before the final flush.
    view.ExportTo(folder, {0, 1});
    // The final box reports the write error, with the folder's path, in place of "Export Done.".
    QCOMPARE(boxes.texts, QStringList({"TXUR0001 holds no picture that can be decoded; it was not exported.",
                                       "Error writing the exported files to disk in " + folder}));
}

void tst_TextureListView::sameSizeImportReencodesInPlace() {
    // 64 x 64 matches texture 1, so the picture is re-encoded without the editor and the type
    // stays DXT5.
    const QString path = writePicture("pic.bmp", Solid(64, 64, 0xff20c040));
    AnswerFileDialog(path);
    QVERIFY(m_view->ImportTextures({1}));
    const QByteArray element = m_host->database().GetElement(0, 1);
    QCOMPARE(TxurHeader::FromElement(element)->type, uint32_t(TextureDxt5));
    const QImage stored = TextureDecoder::DecodeTexture(element);
    QCOMPARE(stored.size(), QSize(64, 64));
    QCOMPARE(qGreen(At(stored, 10, 10)), 0xc3); // 6 bits 110000, their top bits repeated below
}

void tst_TextureListView::otherSizeImportOpensTheEditor() {
    // 100 x 50 differs from texture 1's 64 x 64, so the import goes through the ModifyTXURDlg
    // editor.
    const QString path = writePicture("wide.bmp", Solid(100, 50, 0xffff0000));
    QString title, caption;
    // The editor is answered only once the file selector was: never the other way round.
    TestSupport::AnswerNextModal([&](QWidget* w) {
        if (!TestSupport::AcceptFileDialog(w, path))
            return;
        TestSupport::AnswerNextModal([&](QWidget* w) {
            auto* editor = qobject_cast<ModifyTXURDlg*>(w);
            // Any other modal is closed, so the slot cannot wait on it forever.
            if (!editor) {
                w->close();
                return;
            }
            title = editor->windowTitle();
            caption = editor->findChild<QGroupBox*>("lbNew")->title();
            editor->findChild<QPushButton*>("btOk")->click();
        });
    });
    QVERIFY(m_view->ImportTextures({1}));
    QCOMPARE(title, QStringLiteral("Import TXUR0001"));
    // The caption pads the height the same way as the size column: 50 becomes " 50".
    QCOMPARE(caption, QStringLiteral("New [100x 50]"));
    const QImage stored = TexturePicture::LoadTexturePicture(m_host->database(), 1);
    QCOMPARE(stored.size(), QSize(64, 64));
    QCOMPARE(qAlpha(At(stored, 32, 2)), 0);  // fitted 64x32 in the middle: top stays transparent
    QCOMPARE(qRed(At(stored, 32, 32)), 255); // 5 bits of red, all set: full red
}

void tst_TextureListView::batchImportIsOneUndoStep() {
    // Each file is named TXUR followed by the index in four upper-case hex digits and has the
    // texture's current size, so no editor opens during the batch.
    for (int i : {0, 1, 3}) {
        const QSize size = TexturePicture::LoadTexturePicture(m_host->database(), i).size();
        QVERIFY(!writePicture(QString::asprintf("TXUR%04X.BMP", i),
                              Solid(size.width(), size.height(), 0xff112233))
                     .isEmpty());
    }
    const int before = m_host->database().history()->count();
    // Accepting the dialog with its directory set picks that folder for the batch.
    TestSupport::AnswerNextModal([this](QWidget* w) {
        if (auto* dialog = qobject_cast<QFileDialog*>(w)) {
            dialog->setDirectory(m_dir->path());
            static_cast<QDialog*>(dialog)->accept();
        }
    });
    selectRows({0, 1, 3});
    MessageBoxCloser boxes;
    m_view->ImportSelection();
    QCOMPARE(boxes.texts.join('|'), QStringLiteral("Import Done."));
    // Three textures are re-encoded, yet the history gains only one entry.
    QCOMPARE(m_host->database().history()->count(), before + 1);
    // Blue 0x33 comes back exact from texture 3, a BMP8.4 palette texture.
    QCOMPARE(qBlue(At(TexturePicture::LoadTexturePicture(m_host->database(), 3), 0, 0)), 0x33);
    m_host->database().history()->undo();
    // Undoing that single entry returns the database to unmodified.
    QVERIFY(!m_host->database().IsModified());
}

void tst_TextureListView::folderImportMatchesNamesAndMasks() {
    // Texture 0 from a lower-case file whose mask clears the left half.
    const QImage red = Solid(32, 16, 0xffff0000);
    const QString red0 = writePicture("txur0000.bmp", red);
    QImage cleared = red.copy();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            cleared.setPixel(x, y, 0);
    // The mask is saved beside txur0000.bmp. Its source has the left 16 x 16 cleared to
    // transparent.
    QVERIFY(MaskFile::SaveMaskFile(red0, cleared));
    // Texture 3 has two candidates: the first by name (upper case first) wins.
    QVERIFY(!writePicture("txur0003.bmp", Solid(16, 16, 0xff00ff00)).isEmpty());
    QVERIFY(!writePicture("TXUR0003.Png", Solid(16, 16, 0xff0000ff)).isEmpty());
    TestSupport::AnswerNextModal([this](QWidget* w) {
        if (auto* dialog = qobject_cast<QFileDialog*>(w)) {
            dialog->setDirectory(m_dir->path());
            static_cast<QDialog*>(dialog)->accept();
        }
    });
    selectRows({0, 3});
    MessageBoxCloser boxes;
    m_view->ImportSelection();
    QCOMPARE(boxes.texts.join('|'), QStringLiteral("Import Done."));
    const QImage t0 = TexturePicture::LoadTexturePicture(m_host->database(), 0);
    // The left half, cleared by the mask, is transparent; the right half stays opaque red.
    QCOMPARE(qAlpha(At(t0, 2, 2)), 0);
    QCOMPARE(At(t0, 20, 8), qRgba(255, 0, 0, 255));
    const QImage t3 = TexturePicture::LoadTexturePicture(m_host->database(), 3);
    // The pixel is blue, so TXUR0003.Png was chosen over txur0003.bmp.
    QCOMPARE(qBlue(At(t3, 4, 4)), 255);
    QCOMPARE(qGreen(At(t3, 4, 4)), 0);
    // The rows were refreshed and still name the images that use the texture.
    QCOMPARE(m_view->model().index(3, 4).data().toString(), QStringLiteral("-IMAG0000\n-IMAG0002"));
    QCOMPARE(m_view->model().index(0, 4).data().toString(), QStringLiteral("-IMAG0001"));
}

void tst_TextureListView::addNewCancelledLeavesSectionAsItWas() {
    GraphicDB& db = m_host->database();
    const int count = db.GetElementCount(0);
    // An empty path closes the file dialog, which counts as Cancel.
    AnswerFileDialog({});
    m_view->AddNewTexture();
    QCOMPARE(db.GetElementCount(0), count);
    QVERIFY(!db.IsModified());
    // The cancelled add records nothing in the history.
    QCOMPARE(db.history()->count(), 0);
    QCOMPARE(m_view->model().rowCount(), count);
}

void tst_TextureListView::addNewStoresTheChosenPicture() {
    GraphicDB& db = m_host->database();
    const QString path = writePicture("new.bmp", Solid(480, 234, 0xff0000ff));
    AnswerFileDialog(path);
    m_view->AddNewTexture();
    // The new texture is appended as element 4.
    QCOMPARE(db.GetElementCount(0), 5);
    const auto header = TxurHeader::FromElement(db.GetElement(0, 4));
    QVERIFY(header);
    QCOMPARE(header->type, uint32_t(TextureBmp32));
    // It is stored as BMP32bit at the picture's own 480 x 234, without rounding.
    QCOMPARE(QSize(header->width, header->height), QSize(480, 234));
    QCOMPARE(m_view->model().rowCount(), 5);
    // The cursor moves to the new row, and the tree is rebuilt for section 0.
    QCOMPARE(m_host->cursorRow(), 4);
    QCOMPARE(m_host->treeSection, 0);
    QCOMPARE(db.history()->count(), 1);
}

void tst_TextureListView::deleteUnusedTextureRebuildsTree() {
    selectRows({1});
    // The confirmation box is answered with Ok.
    MessageBoxCloser boxes({QMessageBox::Ok});
    m_view->DeleteSelected();
    QCOMPARE(boxes.texts, QStringList({"Confirm delete of texture 0001 ?"}));
    QVERIFY(!m_host->database().HasElement(0, 1));
    QCOMPARE(m_view->model().rowCount(), 3);
    // Elements keep their numbers: row 1 now holds element 2, which leaves a gap at 1.
    QCOMPARE(m_view->model().ElementAt(1), 2);
    QCOMPARE(m_host->treeSection, 0);
}

void tst_TextureListView::deleteKeyRefusesUsedTexture() {
    // The window must be shown and active for key clicks to reach the table.
    m_host->window()->show();
    m_host->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_host->window()));
    selectRows({3});
    m_host->acView()->setFocus();
    MessageBoxCloser boxes;
    QTest::keyClick(m_host->acView(), Qt::Key_Delete);
    // QTRY_COMPARE waits for the box, which may come up after keyClick returns.
    QTRY_COMPARE(boxes.texts.size(), 1);
    // Here the users are listed without dashes and separated by commas, and the texture stays in
    // the database.
    QCOMPARE(boxes.texts.first(), QStringLiteral("Texture 0003 is used by IMAG0000, IMAG0002"));
    QVERIFY(m_host->database().HasElement(0, 3));
    // Ctrl+A selects every row.
    QTest::keyClick(m_host->acView(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(m_view->SelectedElements(), QList<int>({0, 1, 2, 3}));
}

void tst_TextureListView::dropImportsIntoTheRow() {
    const QString path = writePicture("drop.bmp", Solid(16, 16, 0xff00ff00));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    TextureListModel& model = m_view->model();
    // Row and column -1 with a parent index mean a drop onto row 3 itself.
    QVERIFY(model.canDropMimeData(&data, Qt::CopyAction, -1, -1, model.index(3, 0)));
    MessageBoxCloser boxes;
    // 16 x 16 matches texture 3, so the drop imports without the editor and makes one history
    // entry.
    QVERIFY(model.dropMimeData(&data, Qt::CopyAction, -1, -1, model.index(3, 0)));
    QCOMPARE(boxes.texts, QStringList({"Import Done."}));
    QCOMPARE(qGreen(At(TexturePicture::LoadTexturePicture(m_host->database(), 3), 5, 5)), 0xff);
    QCOMPARE(m_host->database().history()->count(), 1);
    QMimeData other;
    // theme.vxg was never written here, and a drop of it on the same row is refused.
    other.setUrls({QUrl::fromLocalFile(m_dir->filePath("theme.vxg"))});
    QVERIFY(!model.canDropMimeData(&other, Qt::CopyAction, -1, -1, model.index(3, 0)));
}

// A picture of another size opens the editor; no progress window may come up
// over it however long the user takes, and the editor's own buttons answer.
// A picture fitted into a texture with transparent bars may change its type
// (DXT1A has no transparency, DXT1B does): the message after the import says so.
void tst_TextureListView::dropThatChangesTheTypeSaysSo() {
    const QString path = writePicture("wide2.bmp", Solid(100, 50, 0xff00ff00));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // Clicks Ok in the editor; any other modal is closed.
    TestSupport::AnswerNextModal([&](QWidget* w) {
        if (auto* editor = qobject_cast<ModifyTXURDlg*>(w))
            editor->findChild<QPushButton*>("btOk")->click();
        else
            w->close();
    });
    MessageBoxCloser boxes;
    // Texture 2 is a 512 x 512 DXT1A texture. A 100 x 50 picture fitted into it leaves transparent
    // bars.
    QVERIFY(m_view->model().dropMimeData(&data, Qt::CopyAction, -1, -1, m_view->model().index(2, 0)));
    const auto header = TxurHeader::FromElement(m_host->database().GetElement(0, 2));
    QVERIFY(header);
    QCOMPARE(header->typeName(), QStringLiteral("DXT1B"));
    QCOMPARE(
        boxes.texts,
        QStringList({"Import Done.\nThe picture changed the type of 1 texture:\nTXUR0002: DXT1A -> DXT1B"}));
}

void tst_TextureListView::dropOfAnotherSizeLeavesTheEditorFree() {
    const QString path = writePicture("wide.bmp", Solid(100, 50, 0xffff0000));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    bool progressOverEditor = false;
    bool editorAnswered = false;
    TestSupport::AnswerNextModal([&](QWidget* w) {
        auto* editor = qobject_cast<ModifyTXURDlg*>(w);
        if (!editor) {
            w->close();
            return;
        }
        // Waits inside the editor for twice the progress window's delay, long enough for a
        // progress window to appear if one were due.
        QTest::qWait(BatchProgress::ShowAfterMs * 2);
        // The editor must still be the active modal widget, and no progress window may be visible.
        progressOverEditor = ProgressOnScreen() || QApplication::activeModalWidget() != editor;
        editor->findChild<QPushButton*>("btOk")->click();
        editorAnswered = true;
    });
    MessageBoxCloser boxes;
    QVERIFY(m_view->model().dropMimeData(&data, Qt::CopyAction, -1, -1, m_view->model().index(1, 0)));
    QVERIFY(editorAnswered);
    QVERIFY(!progressOverEditor);
    QCOMPARE(boxes.texts, QStringList({"Import Done."}));
    QCOMPARE(m_host->database().history()->count(), 1);
}

// Three textures from a folder that has none of their files: the error comes
// up as the one window that takes clicks, with no progress window left.
void tst_TextureListView::folderWithoutPicturesReportsOverNoProgress() {
    // The empty folder holds none of the files the import looks for.
    QTemporaryDir empty;
    TestSupport::AnswerNextModal([&](QWidget* w) {
        if (auto* dialog = qobject_cast<QFileDialog*>(w)) {
            dialog->setDirectory(empty.path());
            static_cast<QDialog*>(dialog)->accept();
        }
    });
    selectRows({0, 1, 3});
    QList<bool> progressWithBox;
    MessageBoxCloser boxes;
    // Records, for each box shown, whether a progress window is visible at that moment.
    boxes.whileShown = [&] { progressWithBox.append(ProgressOnScreen()); };
    m_view->ImportSelection();
    // The three textures produce exactly two boxes.
    QCOMPARE(boxes.texts.size(), 2);
    // The box names the files it looked for, so a picture named otherwise can be renamed.
    QVERIFY2(boxes.texts[0].startsWith("No picture for TXUR0000 in "), qPrintable(boxes.texts[0]));
    // The box lists the names it tried, one per picture extension, starting with .bmp and then
    // .gif.
    QVERIFY2(boxes.texts[0].contains("TXUR0000.bmp, TXUR0000.gif"), qPrintable(boxes.texts[0]));
    QCOMPARE(progressWithBox, QList<bool>({false, false}));
    // Nothing was imported, so the database stays unmodified.
    QVERIFY(!m_host->database().IsModified());
}

void tst_TextureListView::sortingKeepsSelection() {
    selectRows({2});
    // Sorting by type in ascending order puts BMP32bit, texture 0, first.
    m_host->acView()->sortByColumn(TextureListModel::TypeColumn, Qt::AscendingOrder);
    QCOMPARE(m_view->model().index(0, 1).data().toString(), QStringLiteral("BMP32bit"));
    // SelectedElements returns element numbers, so element 2 stays selected whichever row it has
    // moved to.
    QCOMPARE(m_view->SelectedElements(), QList<int>({2}));
    m_host->acView()->sortByColumn(TextureListModel::IndexColumn, Qt::DescendingOrder);
    // Sorting by index in descending order puts element 3 on top.
    QCOMPARE(m_view->model().ElementAt(0), 3);
}

} // namespace tst_texturelistview

VXG_TEST_MAIN(tst_texturelistview::tst_TextureListView)
#include "tst_texturelistview.moc"
