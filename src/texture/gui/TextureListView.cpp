/*
 * Runs the texture section's table. Show either does a full Rebuild (reload the model under a
 * progress dialog, then install the model, the thumbnail delegate, the columns and the actions) or
 * only moves the cursor. Each operation reads the selection through SelectedElements, which maps
 * filtered rows back to model rows. It then changes the database and refreshes only the rows it
 * touched, and KeepSelection selects them again. Imports go one picture at a time through
 * ImportOne: a picture of the texture's size is stored directly, otherwise the texture editor
 * opens, all inside a HistoryStep named by ImportName. m_selfMove marks cursor moves made by this
 * code, so Announce does not pass them on to the section tree.
 */
#include "texture/gui/TextureListView.h"

#include "db/GraphicDB.h"
#include "gui/Counted.h"
#include "gui/ViewDialogs.h"
#include "gui/ViewHost.h"
#include "texture/ImagePicture.h"
#include "texture/PictureFile.h"
#include "texture/PictureFolder.h"
#include "texture/TextureListFormat.h"
#include "texture/TextureSlots.h"
#include "texture/TextureTransfer.h"
#include "texture/TxurHeader.h"
#include "texture/gui/HistoryStep.h"
#include "texture/gui/ModifyTXURDlg.h"
#include "gui/BatchProgress.h"
#include "gui/ListFilterProxy.h"
#include "gui/ListRowHeights.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <algorithm>
#include <optional>

namespace {
// Widths of the five columns in Column order, given to the host on every rebuild.
const QList<int> ColumnWidths{100, 140, 140, 440, 180};
// The loading callback moves the dialog only at 0, 256, 512 and so on, so a section of thousands
// of textures does not update it for every element.
constexpr int LoadingStep = 256; // elements between progress updates while loading
} // namespace

// True only while the host's table shows this view's model through the filter proxy. Another view
// may have taken the table, so actions check this before touching it.
bool TextureListView::Shown() const {
    return m_host && ListFilterProxy::SourceModel(m_host->acView()) == &m_model;
}

void TextureListView::Show(ViewHost& host, bool changed, int section, int element) {
    // The host is compared first: a window closed since may have left its address behind.
    const bool same = m_host == &host && m_section == section && Shown();
    m_host = &host;
    m_section = section;
    // A changed database, another host or another section needs the model reloaded; otherwise only
    // the cursor moves to `element`.
    if (changed || !same)
        Rebuild(element);
    else
        MoveCursor(element);
}

void TextureListView::Rebuild(int element) {
    const GraphicDB& db = m_host->database();
    const int count = db.GetElementCount(m_section);
    {
        // An empty cancel text gives the dialog no cancel button, so loading always runs to the
        // end. The dialog appears only if loading takes over 500 ms, and its scope closes it
        // before the model is installed.
        QProgressDialog progress(QString(), QString(), 0, count, m_host->window());
        progress.setWindowTitle(QStringLiteral("Loading..."));
        progress.setMinimumDuration(500);
        m_model.Reload(db, m_section, [&progress](int done, int) {
            if (done % LoadingStep == 0)
                progress.setValue(done);
        });
    }
    m_host->setViewModel(&m_model);
    // A drop on a row passes that row's element and the dropped paths to ImportFiles.
    m_model.setDropHandler([this](int target, const QStringList& paths) { ImportFiles(target, paths); });
    QTableView* view = m_host->acView();
    view->setItemDelegateForColumn(TextureListModel::PictureColumn, &m_delegate);
    m_host->setColumnWidths(ColumnWidths);
    view->verticalHeader()->setDefaultSectionSize(TextureListFormat::DefaultLineHeight);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSortingEnabled(true);
    view->setDragDropMode(QAbstractItemView::DropOnly);
    view->setDropIndicatorShown(true);
    // Runs after the model is installed because it connects to the selection model the view has at
    // that moment. It also creates m_heights, which is applied next.
    BindActions();
    m_heights->apply();
    MoveCursor(element);
    UpdateButtons();
}

void TextureListView::BindActions() {
    ViewHost& host = *m_host;
    QTableView* view = host.acView();
    // A fresh context object replaces the old one. Destroying the old one drops every connection
    // made with it and the ListRowHeights it owned, so rebuilding never doubles the handlers.
    m_connections = std::make_unique<QObject>();
    m_heights = new ListRowHeights(
        view, &m_model,
        [this, view](int row) {
            // Row heights depend on how wide the Picture column is. For that reason a resize of
            // that column, and of no other, reschedules them.
            return m_model.RowHeight(row, view->columnWidth(TextureListModel::PictureColumn));
        },
        m_connections.get());
    QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, m_connections.get(),
                     [this] { UpdateButtons(); });
    QObject::connect(view->horizontalHeader(), &QHeaderView::sectionResized, m_connections.get(),
                     [this](int column) {
                         if (column == TextureListModel::PictureColumn)
                             m_heights->schedule();
                     });
    host.setButtonAction(host.btAdd(), [this] { AddNewTexture(); });
    host.setButtonAction(host.btImport(), [this] { ImportSelection(); });
    host.setButtonAction(host.btExport(), [this] { ExportSelection(); });
    host.setButtonAction(host.btModify(), [this] { ModifySelected(); });
    host.setDoubleClickAction([this] { ModifySelected(); });
    host.setMenuBuilder([this](QMenu& menu) { BuildMenu(menu); });
    host.setCursorAction([this] { Announce(); });
    // The Delete shortcut is made again only when none exists or it belongs to another table
    // widget. If its widget is destroyed with it, the QPointer turns null.
    if (!m_deleteKey || m_deleteKey->parent() != view) {
        delete m_deleteKey;
        m_deleteKey =
            new QShortcut(QKeySequence::Delete, view, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        // The shortcut outlives rebinding and can fire while another view's model fills the table,
        // hence the Shown check.
        QObject::connect(m_deleteKey, &QShortcut::activated, view, [this] {
            if (Shown())
                DeleteSelected();
        });
    }
}

void TextureListView::MoveCursor(int element) {
    // An element with no row (an empty texture, or -1) leaves the cursor where it is.
    const int row = m_model.RowOf(element);
    if (row < 0)
        return;
    // Flagged so that an Announce caused by this move does not select a node in the section tree.
    m_selfMove = true;
    m_host->setCursorRow(row);
    m_selfMove = false;
}

void TextureListView::Announce() {
    UpdateButtons();
    // The buttons are always updated, but the tree hears only about cursor moves the user made.
    if (m_selfMove || !Shown())
        return;
    const int row = m_host->cursorRow();
    // With several rows selected, the tree is left alone so the multi-selection is not disturbed.
    if (row < 0 || SelectedElements().size() > 1)
        return;
    m_host->SelectElementNode(m_host->database().GetSectionName(m_section), m_model.ElementAt(row));
}

QList<int> TextureListView::SelectedElements() const {
    QList<int> elements;
    if (!Shown())
        return elements;
    QModelIndexList rows = m_host->acView()->selectionModel()->selectedRows(TextureListModel::IndexColumn);
    // selectedRows gives the order of selecting. Sorting by the displayed row gives on-screen
    // order, which after sorting the list need not be element order.
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& row : rows)
        elements.append(m_model.ElementAt(ListFilterProxy::ToSource(row).row()));
    return elements;
}

void TextureListView::UpdateButtons() {
    if (!Shown())
        return;
    const qsizetype selected = SelectedElements().size();
    // Add is always on, Import and Export need a selection, and Modify needs exactly one row.
    m_host->btAdd()->setEnabled(true);
    m_host->btImport()->setEnabled(selected > 0);
    m_host->btExport()->setEnabled(selected > 0);
    m_host->btModify()->setEnabled(selected == 1);
}

void TextureListView::BuildMenu(QMenu& menu) {
    const QList<int> selected = SelectedElements();
    const qsizetype count = selected.size();
    const QString suffix = count > 1 ? QStringLiteral(" selection") : QString();
    // The users are looked up only for a single selection. Delete is enabled only when that
    // texture has no users, and the Goto submenu is built only when it has some.
    const QList<int> users = count == 1 ? m_model.UsedBy(m_model.RowOf(selected.first())) : QList<int>();
    menu.addAction(QStringLiteral("Select all"), [this] { SelectAll(); })
        ->setEnabled(count < m_model.rowCount());
    menu.addSeparator();
    menu.addAction(QStringLiteral("Import") + suffix, [this] { ImportSelection(); })->setEnabled(count > 0);
    menu.addAction(QStringLiteral("Export") + suffix, [this] { ExportSelection(); })->setEnabled(count > 0);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Modify"), [this] { ModifySelected(); })->setEnabled(count == 1);
    menu.addAction(QStringLiteral("Delete"), [this] { DeleteSelected(); })
        ->setEnabled(count == 1 && users.isEmpty());
    menu.addAction(QStringLiteral("Add new"), [this] { AddNewTexture(); })->setEnabled(count <= 1);
    if (users.isEmpty())
        return;
    menu.addSeparator();
    QMenu* go = menu.addMenu(QStringLiteral("Goto IMAG"));
    // Each entry jumps to the IMAG node with that index; image 26 is shown as "-IMAG001A".
    for (int image : users)
        go->addAction(QString::asprintf("-IMAG%04X", image),
                      [this, image] { m_host->SelectElementNode(QByteArrayLiteral("IMAG"), image); });
}

void TextureListView::SelectAll() {
    if (Shown())
        m_host->acView()->selectAll();
}

void TextureListView::ExportSelection() {
    const QList<int> elements = SelectedElements();
    if (elements.isEmpty())
        return;
    const QString folder =
        ViewDialogs::ChooseFolder(*m_host, QStringLiteral("Select folder to export images"));
    // A cancelled folder dialog returns an empty folder and nothing is exported.
    if (!folder.isEmpty())
        ExportTo(folder, elements);
}

void TextureListView::ExportTo(const QString& folder, const QList<int>& elements) {
    TextureTransfer::BatchResult result;
    {
        // The progress window lives in this scope, so it is closed before the status and messages
        // below.
        BatchProgress progress(m_host->window(), QStringLiteral("Export..."), int(elements.size()));
        TextureTransfer::Observer observer;
        observer.step = [&progress](int done, const QString& text) { return progress.Step(done, text); };
        observer.message = [this](const QString& text) { ViewDialogs::Message(*m_host, text); };
        result = TextureTransfer::ExportTextures(m_host->database(), elements, folder, observer);
    }
    // The status shows the count actually exported, even when the batch stopped.
    m_host->showStatus(BatchStatus(QStringLiteral("Exported"), result.done, int(elements.size())));
    // A batch whose files did not reach the disk has said so: it is not done.
    if (!result.completed)
        ViewDialogs::Message(*m_host, TextureTransfer::StoppedAfter(result.done, int(elements.size())));
    else if (result.synced && result.skipped > 0)
        ViewDialogs::Message(*m_host, QStringLiteral("Export Done.\n%1 of %2 textures could not be exported.")
                                          .arg(result.skipped)
                                          .arg(elements.size()));
    else if (result.synced)
        ViewDialogs::Message(*m_host, QStringLiteral("Export Done."));
}

void TextureListView::ImportSelection() {
    const QList<int> elements = SelectedElements();
    if (elements.isEmpty())
        return;
    const bool done = ImportTextures(elements);
    // "Import Done." appears only when every selected texture was imported.
    if (done)
        ViewDialogs::Message(*m_host, QStringLiteral("Import Done."));
}

QString TextureListView::ChoosePicture(int element) {
    return ViewDialogs::ChoosePictureFile(*m_host, QString::asprintf("Select import image TXUR%04X", element),
                                          QString::asprintf("TXUR%04X.BMP", element));
}

bool TextureListView::ImportTextures(const QList<int>& elements) {
    if (elements.isEmpty())
        return false;
    QString folder;
    // Several textures take their pictures from one chosen folder, found by the name TXURxxxx. A
    // single texture asks for a file through ChoosePicture instead.
    if (elements.size() > 1) {
        folder = ViewDialogs::ChooseFolder(*m_host, QStringLiteral("Select folder to import images from"));
        if (folder.isEmpty())
            return false;
    }
    GraphicDB& db = m_host->database();
    // All stores of the batch happen inside this step. finish is reached whether or not the loop
    // ran to the end, so textures already imported stay imported.
    HistoryStep step(db.history(), ImportName(elements));
    // A single texture has no progress window: it would pop up over the file selector.
    std::optional<BatchProgress> progress;
    if (elements.size() > 1)
        progress.emplace(m_host->window(), QStringLiteral("Import..."), int(elements.size()));
    std::optional<PictureFolder> pictures; // the folder listed once for the whole batch
    if (!folder.isEmpty())
        pictures.emplace(folder);
    int done = 0;
    // The loop stops at the first cancelled dialog, missing picture or failed import. For example,
    // with five textures and no file for the third, done is 2, and only the first two are
    // refreshed and reselected.
    for (int element : elements) {
        QString path;
        if (!progress) {
            path = ChoosePicture(element);
            if (path.isEmpty())
                break;
        } else {
            path = pictures->Find(QString::asprintf("TXUR%04X", element));
            // A false Step stops the batch before this texture is touched.
            if (!progress->Step(done, QStringLiteral("Importing: ") +
                                          (path.isEmpty() ? QString::asprintf("TXUR%04X", element) : path)))
                break;
            if (path.isEmpty()) {
                // Said with the names it looked for, so a file named otherwise can be renamed.
                ViewDialogs::Message(*m_host, TextureTransfer::NoPictureFor(folder, element));
                break;
            }
        }
        if (!ImportOne(element, path))
            break;
        ++done;
    }
    // The progress window is closed before the history step ends and before any message appears.
    progress.reset();
    step.finish();
    Refresh(elements.mid(0, done));
    KeepSelection(elements.mid(0, done));
    m_host->showStatus(BatchStatus(QStringLiteral("Imported"), done, int(elements.size())));
    const bool complete = done == elements.size();
    // A single texture stays silent when its file dialog is cancelled or its import fails.
    if (!complete && elements.size() > 1)
        ViewDialogs::Message(*m_host, TextureTransfer::StoppedAfter(done, int(elements.size())));
    return complete;
}

bool TextureListView::ImportOne(int element, const QString& path) {
    QImage picture;
    QString why;
    // A picture that fails to load stops the import. A missing mask is reported, but the picture
    // is still imported.
    switch (TextureTransfer::LoadPicture(path, picture, &why)) {
    case TextureTransfer::PictureStatus::LoadFailed:
        ViewDialogs::Message(*m_host, TextureTransfer::ErrorLoading(path, why));
        return false;
    case TextureTransfer::PictureStatus::MaskNotApplied:
        ViewDialogs::Message(*m_host, TextureTransfer::ErrorReadingMask(path));
        break;
    case TextureTransfer::PictureStatus::Ok:
        break;
    }
    // A direct store is tried first. A different size, or a type the encoder cannot write, opens
    // the editor with the picture, and the editor's result decides.
    switch (TextureTransfer::StoreSameSize(m_host->database(), element, picture)) {
    case TextureTransfer::StoreStatus::Stored:
        return true;
    case TextureTransfer::StoreStatus::SizeDiffers:
    case TextureTransfer::StoreStatus::EncodeFailed: // a type the encoder cannot write: the editor offers one
        return ModifyTexture(element, picture, QString::asprintf("Import TXUR%04X", element));
    case TextureTransfer::StoreStatus::NoElement:
    case TextureTransfer::StoreStatus::StoreFailed:
        return false;
    }
    // Reached only by a status outside the cases above.
    return false;
}

void TextureListView::ImportFiles(int element, const QStringList& paths) {
    const int first = m_model.RowOf(element);
    if (first < 0 || paths.isEmpty())
        return;
    QList<int> elements;
    // Files go into consecutive model rows from the drop row on, and files beyond the last row are
    // dropped. Three files dropped on the second-to-last row fill two textures.
    for (int i = 0; i < paths.size() && first + i < m_model.rowCount(); ++i)
        elements.append(m_model.ElementAt(first + i));
    int done = 0;
    // A picture that leaves transparent parts may take another type than the
    // texture had (DXT1A becomes DXT1B): the user is told which.
    QStringList retyped;
    const auto typeOf = [this](int element) {
        const auto header = TxurHeader::FromElement(m_host->database().GetElement(m_section, element));
        // A texture without a readable header gives an empty type name.
        return header ? header->typeName() : QString();
    };
    {
        // The step and the progress window close with this scope, before the refresh and the final
        // message.
        HistoryStep step(m_host->database().history(), ImportName(elements));
        BatchProgress progress(m_host->window(), QStringLiteral("Import..."), int(elements.size()));
        for (int i = 0; i < elements.size(); ++i) {
            const QString before = typeOf(elements[i]);
            if (!progress.Step(done, QStringLiteral("Importing: ") + paths[i]) ||
                !ImportOne(elements[i], paths[i]))
                break;
            const QString after = typeOf(elements[i]);
            if (after != before)
                retyped.append(QString::asprintf("TXUR%04X: ", elements[i]) + before +
                               QStringLiteral(" -> ") + after);
            ++done;
        }
    }
    Refresh(elements.mid(0, done));
    KeepSelection(elements.mid(0, done));
    m_host->showStatus(BatchStatus(QStringLiteral("Imported"), done, int(elements.size())));
    // The count is compared with paths.size(), so files left over past the last row count as not
    // done. Two of three would read as stopped after 2.
    QString outcome = done == paths.size() ? QStringLiteral("Import Done.")
                                           : TextureTransfer::StoppedAfter(done, int(paths.size()));
    if (!retyped.isEmpty())
        outcome += QStringLiteral("\nThe picture changed the type of %1:\n")
                       .arg(Counted::Of(retyped.size(), QStringLiteral("texture"))) +
                   retyped.join(u'\n');
    ViewDialogs::Message(*m_host, outcome);
}

QString TextureListView::ImportName(const QList<int>& elements) {
    // {1} gives "Import TXUR0001"; {1, 2, 3} gives "Import 3 textures".
    return elements.size() == 1 ? QString::asprintf("Import TXUR%04X", elements.first())
                                : QStringLiteral("Import %1 textures").arg(elements.size());
}

QString TextureListView::BatchStatus(const QString& verb, int done, int total) {
    const QString text = QStringLiteral("%1 %2 texture%3").arg(verb).arg(done).arg(done == 1 ? "" : "s");
    // Imported, 2 of 3 gives "Imported 2 textures (1 failed or not done)"; 1 of 1 gives "Imported
    // 1 texture".
    return done == total ? text : text + QStringLiteral(" (%1 failed or not done)").arg(total - done);
}

// The rows the user imported into stay selected, whatever the refresh did.
void TextureListView::KeepSelection(const QList<int>& elements) {
    if (!Shown() || elements.isEmpty())
        return;
    QTableView* view = m_host->acView();
    QItemSelection rows;
    for (int element : elements) {
        const int row = m_model.RowOf(element);
        // Rows that are gone, or hidden by the filter, have no shown index and are left out of the
        // selection.
        const QModelIndex shown =
            row >= 0 ? ListFilterProxy::FromSource(view, m_model.index(row, 0)) : QModelIndex();
        if (shown.isValid())
            rows.select(shown, shown.siblingAtColumn(m_model.columnCount() - 1));
    }
    m_selfMove = true;
    m_host->setCursorRow(m_model.RowOf(elements.first()));
    // Selecting after the cursor is set makes this the final state of the selection. The
    // m_selfMove flag keeps both changes away from the tree.
    view->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_selfMove = false;
}

void TextureListView::Refresh(const QList<int>& elements) {
    m_model.RefreshElements(elements);
}

bool TextureListView::ModifyTexture(int element, const QImage& picture, const QString& title) {
    GraphicDB& db = m_host->database();
    QByteArray bytes = db.GetElement(m_section, element);
    // An empty element has nothing to edit, so it counts as not stored.
    if (bytes.isEmpty())
        return false;
    const QByteArray before = bytes;
    ModifyTXURDlg dialog(bytes, db.GetSectionName(m_section), picture,
                         title.isEmpty() ? QString::asprintf("Modify TXUR%04X", element) : title,
                         m_host->window());
    dialog.setTextureUses(ImagePicture::TextureUses(db, element));
    // The dialog edits `bytes` itself. Any result but 1 counts as cancelled.
    if (dialog.Run() != 1)
        return false;
    if (bytes == before)
        return true; // nothing changed: no store, no undo step, the file stays unmodified
    // Only a DbOk store counts as stored.
    return db.SetElement(m_section, element, bytes, QString::asprintf("Modify TXUR%04X", element)) == DbOk;
}

void TextureListView::ModifySelected() {
    const QList<int> selected = SelectedElements();
    // With nothing selected, the cursor row is used. An element below 0 (no row) does nothing, and
    // so does a multi-selection.
    const int element = selected.size() == 1 ? selected.first() : m_model.ElementAt(m_host->cursorRow());
    if (selected.size() > 1 || element < 0)
        return;
    if (ModifyTexture(element))
        m_model.RefreshElement(element);
}

void TextureListView::DeleteSelected() {
    const QList<int> selected = SelectedElements();
    if (selected.size() != 1)
        return;
    const int element = selected.first();
    const QList<int>& users = m_model.UsedBy(m_model.RowOf(element));
    // The model's users list gives an early refusal. DeleteTexture can still refuse and name
    // users; its other failures stay silent here.
    if (!users.isEmpty()) {
        ViewDialogs::Message(*m_host, TextureSlots::UsedMessage(element, users));
        return;
    }
    if (!ViewDialogs::AskOkCancel(*m_host, QString::asprintf("Confirm delete of texture %04X ?", element)))
        return;
    const TextureSlots::DeleteResult result = TextureSlots::DeleteTexture(m_host->database(), element);
    if (!result.ok) {
        if (!result.usedBy.isEmpty())
            ViewDialogs::Message(*m_host, TextureSlots::UsedMessage(element, result.usedBy));
        return;
    }
    // The row disappears and the section tree is rebuilt to match the database.
    m_model.RefreshElement(element);
    m_host->BuildSectionTree(m_section);
}

void TextureListView::AddNewTexture() {
    GraphicDB& db = m_host->database();
    int element = -1;
    {
        // The step is named by the first free index, read before AddTexture runs.
        HistoryStep step(db.history(), QString::asprintf("Add TXUR%04X", db.FirstFreeElement(m_section)));
        element = TextureSlots::AddTexture(db, TextureSlots::NewTextureDefaults());
        // A failed add, or an import not completed (such as a cancelled file dialog), discards the
        // whole step, including the new texture.
        if (element < 0 || !ImportTextures({element})) {
            step.discard();
            return;
        }
    }
    m_model.RefreshElement(element);
    MoveCursor(element);
    m_host->BuildSectionTree(m_section);
}
