/*
 * Shows a section's images in the host's table and keeps its cursor in step with the tree. Show
 * either rebuilds the model or just moves the cursor. Build makes a new model behind a delayed
 * progress window and sets row heights, the picture delegate, column widths and sorting. It then
 * connects the host's cursor, button, double-click and menu actions. m_movingCursor marks cursor
 * moves made from here, so CursorMoved does not select the tree node back. Modify opens the editor
 * and refreshes only the edited element.
 */
#include "texture/gui/ImageView.h"

#include "db/GraphicDB.h"
#include "gui/ListRowHeights.h"
#include "gui/ViewHost.h"
#include "texture/ImagePicture.h"
#include "texture/ImageRecord.h"
#include "texture/gui/ImageListModel.h"
#include "texture/gui/ImagePictureDelegate.h"
#include "texture/gui/ImageEditorDlg.h"

#include <QHeaderView>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>

namespace {
// The progress window appears only when counting the elements takes longer than this.
constexpr int ProgressDelayMs = 500;
} // namespace

ImageView::ImageView() = default;
ImageView::~ImageView() = default;

void ImageView::Show(ViewHost& host, bool changed, int section, int element) {
    // Anything but a move within the same section on the same host with unchanged data rebuilds.
    const bool rebuild = changed || m_host != &host || !m_model || m_model->section() != section;
    m_host = &host;
    if (rebuild)
        Build(section, element);
    else
        MoveCursor(element);
}

void ImageView::Build(int section, int element) {
    ViewHost& host = *m_host;
    // A fresh model each rebuild: the old one stays attached to the list until the new one takes over.
    auto model = std::make_unique<ImageListModel>(host.database());
    // The range is the element count, not the row count, because Rebuild reports progress by
    // element index.
    QProgressDialog progress(QString(), QString(), 0, qMax(host.database().GetElementCount(section), 0),
                             host.window());
    progress.setWindowTitle(QStringLiteral("Loading..."));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(ProgressDelayMs);
    model->Rebuild(section, [&](int done, int) { progress.setValue(done); });
    progress.reset();
    // The old model is released only when m_model is replaced below, after the host already uses
    // the new one.
    host.setViewModel(model.get());
    // Heights belong to elements, so they follow the rows when the list is sorted or filtered.
    ImageListModel* rows = model.get();
    // Heights come from the entry count: a row with 3 entries is 15 × 3 + 10 = 55 pixels.
    auto* heights = new ListRowHeights(
        host.acView(), rows, [rows](int row) { return rows->RowHeight(row); }, rows);
    m_model = std::move(model);
    QTableView* view = host.acView();
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setWordWrap(false);
    // One static delegate serves every list and lives for the whole program;
    // setItemDelegateForColumn does not take ownership of it.
    static ImagePictureDelegate pictures;
    view->setItemDelegateForColumn(ImageListModel::PictureColumn, &pictures);
    // Interactive mode lets rows keep the differing heights that apply sets.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    heights->apply();
    // After the picture delegate, whose thumbnails the last column must have room for.
    host.setColumnWidths({30, 35, 20, 25, 25, 25, 35, 35, 100});
    // Enabling sorting sorts at once by the header's sort indicator, so the cursor is placed only
    // afterwards, from the element's row after sorting.
    view->setSortingEnabled(true);
    Connect();
    PlaceCursor(m_model->RowOf(element));
}

void ImageView::Connect() {
    ViewHost& host = *m_host;
    host.setCursorAction([this] { CursorMoved(); });
    host.setButtonAction(host.btModify(), [this] { Modify(); });
    host.setDoubleClickAction([this] { Modify(); });
    host.setMenuBuilder([this](QMenu& menu) { BuildMenu(menu); });
    host.btModify()->setEnabled(host.cursorRow() >= 0);
}

// Returns one texture per entry, in entry order, with duplicates kept; the list is empty when
// there is no cursor row.
QList<int> ImageView::CursorTextures() const {
    QList<int> textures;
    if (!m_host || !m_model)
        return textures;
    const int element = m_model->ElementAt(m_host->cursorRow());
    if (element < 0)
        return textures;
    const ImageRecord record(m_host->database().GetElement(m_model->section(), element));
    for (const ImageEntry& entry : record.entries())
        textures.append(entry.texture);
    return textures;
}

void ImageView::BuildMenu(QMenu& menu) {
    // Modify is always in the menu, disabled when no row has the cursor.
    menu.addAction(QStringLiteral("Modify"), [this] { Modify(); })->setEnabled(m_host->cursorRow() >= 0);
    const QList<int> textures = CursorTextures();
    if (textures.isEmpty())
        return;
    menu.addSeparator();
    QMenu* go = menu.addMenu(QStringLiteral("Goto TXUR"));
    ViewHost* host = m_host;
    // Texture 0x1A, for example, gives the item "-TXUR001A".
    for (int texture : textures)
        go->addAction(QString::asprintf("-TXUR%04X", texture),
                      [host, texture] { host->SelectElementNode(QByteArrayLiteral("TXUR"), texture); });
}

void ImageView::CursorMoved() {
    const int row = m_host->cursorRow();
    m_host->btModify()->setEnabled(row >= 0);
    // A cursor placed by PlaceCursor, or a cursor with no row, does not select the tree node.
    if (row < 0 || m_movingCursor)
        return;
    m_host->SelectElementNode(QByteArrayLiteral("IMAG"), m_model->ElementAt(row));
}

void ImageView::MoveCursor(int element) {
    const int row = m_model->RowOf(element);
    if (row >= 0)
        PlaceCursor(row);
}

void ImageView::PlaceCursor(int row) {
    // Placed by the tree or by the rebuild: no need to select the tree node back.
    m_movingCursor = true;
    m_host->setCursorRow(row);
    m_movingCursor = false;
    m_host->btModify()->setEnabled(m_host->cursorRow() >= 0);
}

void ImageView::Modify() {
    const int row = m_host->cursorRow();
    const int element = m_model->ElementAt(row);
    // Without a cursor row there is nothing to edit.
    if (element < 0)
        return;
    ImageEditorDlg dialog(m_host->database(), element, m_host->window());
    // Run returns 1 only for OK; on Cancel nothing was stored, so the row is left as it is.
    if (dialog.Run() != 1)
        return;
    m_model->RefreshElement(element); // its row takes its new height from the change
}
