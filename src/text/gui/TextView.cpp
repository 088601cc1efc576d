#include "text/gui/TextView.h"
#include "db/GraphicDB.h"
#include "text/TextFile.h"
#include "text/TextRecord.h"
#include "gui/ElementRows.h"
#include "gui/ListFilterProxy.h"
#include "text/gui/SearchTEXTDlg.h"
#include "gui/ViewDialogs.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>

namespace {
constexpr int IndexColumn = ElementRows::IndexColumn;
constexpr int TextColumn = 1;
constexpr int RowHeight = 25;
}  // namespace

// The model it watches is the window's and may outlive the view.
TextView::~TextView() { QObject::disconnect(m_itemChanged); }

void TextView::Show(ViewHost& host, bool changed, int section, int element) {
    m_host = &host;
    m_section = section;
    WatchModel(host.viewModel());
    if (changed)
        Build(element);
    else
        MoveCursor(element);
}

void TextView::WatchModel(QStandardItemModel* model) {
    if (m_watched == model)
        return;
    QObject::disconnect(m_itemChanged);
    m_watched = model;
    m_itemChanged = QObject::connect(model, &QStandardItemModel::itemChanged, model,
                                     [this](QStandardItem* item) { StoreEditedText(item); });
}

void TextView::Build(int element) {
    QStandardItemModel* model = m_host->viewModel();
    QTableView* view = m_host->acView();
    m_building = true;
    model->setHorizontalHeaderLabels({QStringLiteral("# (hex)"), QStringLiteral("Text")});
    m_host->setColumnWidths({30, 300});
    view->verticalHeader()->setDefaultSectionSize(RowHeight);
    // Typing on a row starts editing its text, as F2, Enter and a double click do.
    view->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    const GraphicDB& db = m_host->database();
    int selectRow = -1;
    for (int i = 0; i < db.GetElementCount(m_section); ++i) {
        const QByteArray record = db.GetElement(m_section, i);
        if (record.isEmpty())
            continue;
        auto* index = new QStandardItem(QString::asprintf("%04X", i));
        index->setData(i, Qt::UserRole);
        index->setEditable(false);
        auto* text = new QStandardItem(TextRecord::TextToHost(record));
        text->setData(m_section, SectionRole);
        if (i == element)
            selectRow = model->rowCount();
        model->appendRow({index, text});
    }
    m_building = false;
    view->setSortingEnabled(true);
    Connect();
    m_host->setCursorRow(selectRow);
}

void TextView::Connect() {
    ViewHost& host = *m_host;
    host.setCursorAction([this] {
        m_host->btModify()->setEnabled(m_host->cursorRow() >= 0);
        // The cursor stands on the row's text, so a key typed there edits it.
        QTableView* view = m_host->acView();
        const QModelIndex current = view->currentIndex();
        if (current.isValid() && current.column() != TextColumn)
            view->selectionModel()->setCurrentIndex(current.siblingAtColumn(TextColumn), QItemSelectionModel::NoUpdate);
    });
    host.setButtonAction(host.btModify(), [this] { Modify(); });
    host.setDoubleClickAction([this] { Modify(); });
    host.setMenuBuilder([this](QMenu& menu) {
        menu.addAction(QStringLiteral("Modify"), [this] { Modify(); })->setEnabled(m_host->cursorRow() >= 0);
        menu.addAction(QStringLiteral("Search/Replace"), [this] { SearchReplace(); });
    });
    host.setButtonAction(host.btExport(), [this] { ExportTexts(); });
    host.setButtonAction(host.btImport(), [this] { ImportTexts(); });
    host.btExport()->setEnabled(true);
    host.btImport()->setEnabled(true);
    host.btModify()->setEnabled(host.cursorRow() >= 0);
}

void TextView::MoveCursor(int element) {
    const int row = ElementRows::RowOf(m_host->viewModel(), element);
    if (row >= 0)
        m_host->setCursorRow(row);
}

void TextView::Modify() {
    const int row = m_host->cursorRow();
    if (row < 0)
        return;
    QTableView* view = m_host->acView();
    // The list shows the rows through its filter: the editor opens on the
    // list's own index of the cell, never on the model's.
    const QModelIndex cell = ListFilterProxy::FromSource(view, m_host->viewModel()->index(row, TextColumn));
    if (!cell.isValid())
        return;
    view->setCurrentIndex(cell);
    // Opened on the next turn of the event loop: a context menu or a button
    // that asked for it hands the keyboard focus back first, and an editor
    // that lost the focus to them would close at once.
    const QPersistentModelIndex target(cell);
    QTimer::singleShot(0, view, [view, target] {
        if (target.isValid() && view->model() == target.model())
            view->edit(target);
    });
}

void TextView::StoreEditedText(QStandardItem* item) {
    if (m_building || !m_host || item->column() != TextColumn || !item->data(SectionRole).isValid())
        return;
    const QStandardItem* index = item->model()->item(item->row(), IndexColumn);
    if (!index)
        return;
    // The cell names its own section: a second TEXT section stays apart.
    const int section = item->data(SectionRole).toInt();
    m_host->database().SetElement(section, index->data(Qt::UserRole).toInt(), TextRecord::TextToFile(item->text()));
}

void TextView::SearchReplace() {
    SearchTEXTDlg dialog(m_host->acView(), m_host->database().history(), m_host->window());
    dialog.exec();
}

void TextView::ExportTexts() {
    const QString path = ViewDialogs::ChooseTextFile(*m_host, QStringLiteral("Select file to export texts"), true);
    if (path.isEmpty())
        return;
    // Named before anything is written, so the user can mend them first.
    const QStringList uncarried = TextFile::Uncarried(m_host->database(), m_section);
    if (!uncarried.isEmpty() &&
        !ViewDialogs::AskOkCancel(*m_host, TextFile::UncarriedMessage(uncarried) + QStringLiteral("\n\nExport anyway?")))
        return;
    QString error;
    ViewDialogs::Message(*m_host, TextFile::Export(m_host->database(), m_section, path, error) ? TextFile::Done
                                                                                                  : error);
}

void TextView::ImportTexts() {
    const QString path = ViewDialogs::ChooseTextFile(*m_host, QStringLiteral("Select file to import texts"), false);
    if (path.isEmpty())
        return;
    QString error;
    TextFile::Problems problems;
    QUndoStack* history = m_host->database().history();
    const int before = history->index();
    if (!TextFile::Import(m_host->database(), m_section, path, error, &problems)) {
        ViewDialogs::Message(*m_host, error);
        return;
    }
    // The import is one history step; its parts are the texts it changed.
    const QUndoCommand* step = history->index() > before ? history->command(history->index() - 1) : nullptr;
    const int changed = step ? qMax(step->childCount(), 1) : 0;
    m_host->showStatus(QStringLiteral("Text import: %1 text%2 changed, %3 line%4 with problems")
                           .arg(changed)
                           .arg(changed == 1 ? "" : "s")
                           .arg(problems.size())
                           .arg(problems.size() == 1 ? "" : "s"));
    const int row = m_host->cursorRow();
    const int element = row >= 0 ? ElementRows::ElementAt(m_host->viewModel(), row) : -1;
    m_host->viewModel()->removeRows(0, m_host->viewModel()->rowCount());
    m_host->acView()->setSortingEnabled(false);
    Build(element);
    if (!problems.isEmpty())
        ViewDialogs::Message(*m_host, ProblemSummary(path, problems));
}

QString TextView::ProblemSummary(const QString& path, const QStringList& problems) {
    // One message for the whole import; a long list is cut so the box still fits the screen.
    constexpr int Shown = 15;
    QString text = QStringLiteral("Some lines of %1 were not imported as written:\n").arg(path);
    text += problems.mid(0, Shown).join(u'\n');
    if (problems.size() > Shown)
        text += QStringLiteral("\n... and %1 more.").arg(problems.size() - Shown);
    return text;
}
