/*
 * Fills the host's shared table with either the elements of a raw-data section or the entries of
 * one element, and exports or imports the selected entries. Show picks the list and skips the
 * rebuild when nothing changed. PrepareList resets the model, buttons and host callbacks before
 * every build, so each list starts from a blank view. The entry list wires its selection, context
 * menu and buttons to Transfer. Transfer asks for a folder and RunJob hands the work to RawDataJob
 * under a progress dialog.
 */
#include "text/gui/RawDataView.h"
#include "db/GraphicDB.h"
#include "text/RawDataJob.h"
#include "text/RawDataRecord.h"
#include "gui/BatchProgress.h"
#include "gui/ElementRows.h"
#include "gui/ViewDialogs.h"

#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace {
constexpr int RawDataRowHeight = 20;
} // namespace

// State is recorded even when the list is kept, so later calls compare against the latest request.
void RawDataView::Show(ViewHost& host, bool changed, int section, int element) {
    const bool sameList =
        m_shown && !changed && m_host == &host && m_section == section && m_element == element;
    m_host = &host;
    m_section = section;
    m_element = element;
    m_shown = true;
    if (sameList)
        return;
    // A negative element means the section itself is shown, so its elements are listed.
    if (element < 0)
        BuildElementList();
    else
        BuildEntryList();
}

void RawDataView::PrepareList(const QStringList& headings, const QList<int>& widths, bool multiple) {
    QTableView* view = m_host->acView();
    QStandardItemModel* model = m_host->viewModel();
    // Replacing the context object destroys the old one, and Qt drops every connection made with
    // it; the previous list's selection handler cannot fire on the new list.
    m_connections = std::make_unique<QObject>();
    // Sorting is switched off before the model is cleared and refilled, so rows land in insertion
    // order with no sort indicator.
    view->setSortingEnabled(false);
    view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    model->clear();
    model->setHorizontalHeaderLabels(headings);
    m_host->setColumnWidths(widths);
    view->verticalHeader()->setDefaultSectionSize(RawDataRowHeight);
    view->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection
                                    : QAbstractItemView::SingleSelection);
    // Every button starts disabled and without an action; only the entry list gives them actions
    // again.
    for (QPushButton* b : {m_host->btExport(), m_host->btImport(), m_host->btModify(), m_host->btAdd()}) {
        b->setEnabled(false);
        m_host->setButtonAction(b, nullptr);
    }
    m_host->setCursorAction(nullptr);
    m_host->setMenuBuilder(nullptr);
    m_host->setDoubleClickAction(nullptr);
}

void RawDataView::BuildElementList() {
    PrepareList({QStringLiteral("# (hex)"), QStringLiteral("Description")}, {100, 900}, false);
    QStandardItemModel* model = m_host->viewModel();
    const int count = m_host->database().GetElementCount(m_section);
    for (int i = 0; i < count; ++i) {
        auto* index = new QStandardItem(QString::asprintf("%04X", i));
        // ElementRole on the index item tells the host which element a row names.
        index->setData(i, ElementRows::ElementRole);
        model->appendRow({index, new QStandardItem(QStringLiteral("RAWData parameter"))});
    }
    // A double-click asks the host to select the listed element's node.
    m_host->setDoubleClickAction([this] { m_host->SelectListedElementNode(); });
}

void RawDataView::BuildEntryList() {
    PrepareList({QStringLiteral("# (hex)"), QStringLiteral("name"), QStringLiteral("size")}, {100, 800, 100},
                true);
    QStandardItemModel* model = m_host->viewModel();
    const RawDataRecord record(m_host->database().GetElement(m_section, m_element));
    for (const RawDataEntry& entry : record.Entries()) {
        auto* index = new QStandardItem(QString::asprintf("%04X", entry.index));
        // EntryRole is set only in this list; ShowsEntries relies on it to tell the two lists
        // apart.
        index->setData(entry.index, EntryRole);
        index->setData(m_element, ElementRows::ElementRole);
        auto* size = new QStandardItem;
        // Stored as a number under DisplayRole so that sorting by size is numeric.
        size->setData(qulonglong(entry.size), Qt::DisplayRole);
        auto* name = new QStandardItem(entry.name);
        if (!entry.inRange)
            name->setToolTip(QStringLiteral("The data of this entry lies outside the element."));
        model->appendRow({index, name, size});
    }
    // Enabled only after all rows are in, so building does not re-sort on each append.
    m_host->acView()->setSortingEnabled(true);
    // Bound to m_connections so the next PrepareList cuts this connection.
    QObject::connect(m_host->acView()->selectionModel(), &QItemSelectionModel::selectionChanged,
                     m_connections.get(), [this] { EntrySelectionChanged(); });
    m_host->setMenuBuilder([this](QMenu& menu) { BuildMenu(menu); });
    m_host->setButtonAction(m_host->btExport(), [this] { Export(); });
    m_host->setButtonAction(m_host->btImport(), [this] { Import(); });
    // Modify only reports that it is under construction.
    m_host->setButtonAction(m_host->btModify(), [this] { UnderConstruction(); });
}

// True only when the first row's index item carries EntryRole. An empty model or the element list
// gives false.
bool RawDataView::ShowsEntries() const {
    const QStandardItemModel* model = m_host ? m_host->viewModel() : nullptr;
    return model && model->rowCount() > 0 && model->item(0, 0) &&
           model->item(0, 0)->data(EntryRole).isValid();
}

void RawDataView::EntrySelectionChanged() {
    if (!ShowsEntries())
        return;
    // Export and import need any selection, Modify exactly one entry.
    const qsizetype selected = SelectedEntries().size();
    m_host->btExport()->setEnabled(selected > 0);
    m_host->btImport()->setEnabled(selected > 0);
    m_host->btModify()->setEnabled(selected == 1);
}

QList<int> RawDataView::SelectedEntries() const {
    QList<int> entries;
    if (!ShowsEntries())
        return entries;
    // Rows selected in the index column; they are sorted by row so entries follow the order shown,
    // whatever the column sort.
    QModelIndexList rows = m_host->acView()->selectionModel()->selectedRows(0);
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& row : rows)
        entries.append(row.data(EntryRole).toInt());
    return entries;
}

void RawDataView::SelectAll() {
    m_host->acView()->selectAll();
}

void RawDataView::BuildMenu(QMenu& menu) {
    const qsizetype selected = SelectedEntries().size();
    const bool several = selected > 1;
    // The suffix, " selection", is added to Import and Export only when more than one entry is
    // selected.
    const QString suffix = several ? QStringLiteral(" selection") : QString();
    menu.addAction(QStringLiteral("Select all"), [this] { SelectAll(); })
        ->setEnabled(selected < m_host->viewModel()->rowCount());
    menu.addSeparator();
    menu.addAction(QStringLiteral("Import") + suffix, [this] { Import(); })->setEnabled(selected > 0);
    menu.addAction(QStringLiteral("Export") + suffix, [this] { Export(); })->setEnabled(selected > 0);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Modify"), [this] { UnderConstruction(); })->setEnabled(selected == 1);
}

void RawDataView::UnderConstruction() {
    ViewDialogs::Message(*m_host, QStringLiteral("Under construction"));
}

void RawDataView::Export() {
    Transfer(true);
}

void RawDataView::Import() {
    Transfer(false);
}

void RawDataView::ExportTo(const QString& folder, const QList<int>& entries) {
    RunJob(true, folder, entries);
}

void RawDataView::ImportFrom(const QString& folder, const QList<int>& entries) {
    RunJob(false, folder, entries);
}

void RawDataView::Transfer(bool exporting) {
    const QList<int> entries = SelectedEntries();
    // Without selected entries no folder is asked for.
    if (entries.isEmpty())
        return;
    const QString folder = ViewDialogs::ChooseFolder(
        *m_host, exporting ? QStringLiteral("Select folder to export RAWD elements")
                           : QStringLiteral("Select folder to import RAWD elements"));
    // An empty folder name means the choice was cancelled.
    if (!folder.isEmpty())
        RunJob(exporting, folder, entries);
}

void RawDataView::RunJob(bool exporting, const QString& folder, const QList<int>& entries) {
    // On a failing file the user is asked; the answer is passed back to the job.
    const auto askOnFailure = [this](const QString& message) {
        return ViewDialogs::AskOkCancel(*m_host, message);
    };
    RawDataJob::Result result;
    {
        BatchProgress progress(m_host->window(),
                               exporting ? QStringLiteral("Export...") : QStringLiteral("Import..."),
                               int(entries.size()), false);
        const auto onProgress = [&progress](int done, const QString& text) { progress.Step(done, text); };
        GraphicDB& db = m_host->database();
        result =
            exporting
                ? RawDataJob::Export(db, m_section, m_element, entries, folder, askOnFailure, onProgress)
                : RawDataJob::Import(db, m_section, m_element, entries, folder, askOnFailure, onProgress);
    }
    // No summary when the element was missing or the job was stopped.
    if (!result.noElement && !result.stopped)
        ViewDialogs::Message(*m_host, DoneMessage(exporting, result));
}

QString RawDataView::DoneMessage(bool exporting, const RawDataJob::Result& result) {
    const QString done = exporting ? QStringLiteral("Export done.") : QStringLiteral("Import done.");
    if (result.failures == 0)
        return done;
    // Entries the user chose to skip are not done: the message must not read as if they were.
    return done + QStringLiteral(" %1 of %2 files %3; %4 skipped.")
                      .arg(result.done)
                      .arg(result.done + result.failures)
                      .arg(exporting ? QStringLiteral("exported") : QStringLiteral("imported"))
                      .arg(result.failures);
}
