/*
 * Shows the texts of one text section in the host's shared table: the element index, the editable
 * text, and the FONT elements that can draw the whole text, with a TextPreview pane below the list
 * for the cursor row. Edits in a Text cell reach the database through the model's itemChanged
 * signal. Every move of the database's undo history re-checks the fonts of all rows and refreshes
 * the preview. Export and Import choose between a plain text file and a PO file by the file's
 * name; imports report counts in the status line and then rebuild the list. m_building stops
 * storing and refreshing while rows are being filled.
 */
#include "text/gui/TextView.h"
#include "check/TextsCheck.h"
#include "db/GraphicDB.h"
#include "text/PoFile.h"
#include "text/TextFile.h"
#include "text/TextRecord.h"
#include "text/gui/TextPreview.h"
#include "gui/ElementRows.h"
#include "gui/ListFilterProxy.h"
#include "text/gui/SearchTEXTDlg.h"
#include "gui/ViewDialogs.h"

#include <QDateTime>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QUndoStack>

namespace {
constexpr int TextColumn = 1;
constexpr int TextRowHeight = 25;

// The texts an import changed: its one history step's parts.
int ChangedBy(QUndoStack* history, int before) {
    // A history index above the one recorded before the import means the import pushed a step; its
    // child count is the number of texts changed, and a step with no children counts as one. From
    // index 4 to 5 with a macro of 12 children, the result is 12.
    const QUndoCommand* step = history->index() > before ? history->command(history->index() - 1) : nullptr;
    return step ? qMax(step->childCount(), 1) : 0;
}

QString Plural(int count, const char* one, const char* many) {
    // Plural(1, "text", "texts") gives "1 text", and Plural(3, "text", "texts") gives "3 texts".
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}
} // namespace

// The model and history it watches are the window's and may outlive the view.
TextView::~TextView() {
    // Both connections are dropped so a model or history that outlives the view never calls into a
    // destroyed view.
    QObject::disconnect(m_itemChanged);
    QObject::disconnect(m_historyChanged);
    // The preview was created without a parent, and the view deletes it itself.
    delete m_preview;
}

void TextView::Show(ViewHost& host, bool changed, int section, int element) {
    m_host = &host;
    m_section = section;
    // The host's model is reconnected only when it differs from the one already watched.
    WatchModel(host.viewModel());
    if (!m_preview)
        m_preview = new TextPreview;
    if (!m_historyChanged) {
        // Any change (an edit, an undo, glyphs added to a base font) may
        // change which fonts draw which texts.
        QUndoStack* history = host.database().history();
        // Connected only once, with the history as the context object.
        m_historyChanged =
            QObject::connect(history, &QUndoStack::indexChanged, history, [this] { RefreshFonts(); });
    }
    if (changed) {
        // The preview's choices are refilled before the rows are built, since the database may
        // have changed with the section.
        m_preview->setDatabase(host.database());
        Build(element);
    } else {
        MoveCursor(element);
    }
    // The pane is put back under the list on every Show, and the preview follows the cursor row
    // even when only the cursor moved.
    host.setPaneBelowList(m_preview);
    ShowPreview();
}

void TextView::WatchModel(QStandardItemModel* model) {
    // Keeping an already watched model prevents itemChanged from being connected twice.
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
    // While this flag is set, StoreEditedText ignores item changes and RefreshFonts does nothing,
    // so filling the rows writes nothing back to the database.
    m_building = true;
    model->setHorizontalHeaderLabels(
        {QStringLiteral("# (hex)"), QStringLiteral("Text"), QStringLiteral("Drawn by FONT")});
    // The index column's header lists MissingWord under the filter's words role, the same word
    // MarkFonts puts on rows that some FONT element cannot draw.
    model->setHeaderData(ElementRows::IndexColumn, Qt::Horizontal, QStringList{MissingWord},
                         ListFilterProxy::WordsRole);
    model->setHeaderData(
        FontsColumn, Qt::Horizontal,
        QStringLiteral("The FONT elements (hex) that have a glyph for every character of the text"),
        Qt::ToolTipRole);
    m_host->setColumnWidths({30, 300, 80});
    // The fonts are loaded before the rows because MarkFonts reads m_fonts and m_layouts.
    LoadFonts();
    view->verticalHeader()->setDefaultSectionSize(TextRowHeight);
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
        // SectionRole marks this cell as a stored text and names its section for StoreEditedText.
        text->setData(m_section, SectionRole);
        auto* fonts = new QStandardItem;
        fonts->setEditable(false);
        if (i == element)
            selectRow = model->rowCount();
        model->appendRow({index, text, fonts});
        // rowCount() - 1 is the row just appended, since sorting is not yet enabled.
        MarkFonts(model->rowCount() - 1);
    }
    m_building = false;
    view->setSortingEnabled(true);
    Connect();
    // The cursor is -1 when the requested element got no row.
    m_host->setCursorRow(selectRow);
}

void TextView::Connect() {
    ViewHost& host = *m_host;
    host.setCursorAction([this] {
        m_host->btModify()->setEnabled(m_host->cursorRow() >= 0);
        // The cursor stands on the row's text, so a key typed there edits it.
        QTableView* view = m_host->acView();
        const QModelIndex current = view->currentIndex();
        // A current cell in another column is moved to the Text cell of the same row with
        // NoUpdate, so the selection itself stays as it is.
        if (current.isValid() && current.column() != TextColumn)
            view->selectionModel()->setCurrentIndex(current.siblingAtColumn(TextColumn),
                                                    QItemSelectionModel::NoUpdate);
        ShowPreview();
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

void TextView::LoadFonts() {
    const GraphicDB& db = m_host->database();
    m_fonts.clear();
    m_layouts.clear();
    const int section = db.FindSection("FONT");
    // m_fonts and m_layouts are appended together, so index k in one matches index k in the other.
    for (int i = 0; section >= 0 && i < db.GetElementCount(section); ++i)
        if (db.HasElement(section, i)) {
            m_fonts.append(i);
            m_layouts.append(TextLayout(db, i));
        }
}

// The row's FONT elements that draw its whole text, and the filter word
// when some FONT element cannot.
void TextView::MarkFonts(int row) {
    QStandardItemModel* model = m_host->viewModel();
    QStandardItem* index = model->item(row, ElementRows::IndexColumn);
    QStandardItem* fonts = model->item(row, FontsColumn);
    if (!index || !fonts)
        return;
    const QString stored = TextRecord::StoredText(
        m_host->database().GetElement(m_section, index->data(ElementRows::ElementRole).toInt()));
    QStringList drawing;
    // With FONT elements 2 and 0x1B where only 0x1B draws the text, the cell reads "1B" and the
    // row gets MissingWord because 1 < 2.
    for (int k = 0; k < m_fonts.size(); ++k)
        if (m_layouts[k].lay(stored).drawable())
            drawing.append(QString::number(m_fonts[k], 16).toUpper());
    fonts->setText(drawing.isEmpty() ? QStringLiteral("none") : drawing.join(QStringLiteral(", ")));
    // A text that no font can draw reads "none" in red.
    fonts->setForeground(drawing.isEmpty() ? QBrush(Qt::red) : QBrush());
    // With no FONT elements at all, both sizes are 0 and no row gets the word.
    index->setData(drawing.size() < m_fonts.size() ? QStringList{MissingWord} : QStringList(),
                   ListFilterProxy::WordsRole);
}

void TextView::RefreshFonts() {
    // Only while the list is this view's: the pane goes with ResetView().
    if (!m_host || !m_preview || !m_preview->parentWidget() || m_building)
        return;
    LoadFonts();
    m_building = true;
    for (int row = 0; row < m_host->viewModel()->rowCount(); ++row)
        MarkFonts(row);
    m_building = false;
    // The choices are refilled because the change may have added or removed FONT or TXCO elements.
    m_preview->setDatabase(m_host->database());
    ShowPreview();
}

void TextView::ShowPreview() {
    if (!m_preview)
        return;
    const int row = m_host->cursorRow();
    if (row < 0) {
        m_preview->clear();
        return;
    }
    const GraphicDB& db = m_host->database();
    // The row is turned into an element through column 0, since sorting makes row numbers differ
    // from element indices.
    const int element = ElementRows::ElementAt(m_host->viewModel(), row);
    // Widgets name texts of the first TEXT section only.
    const int widgetFont = m_section == db.FindSection("TEXT") ? TextsCheck::FontOfText(db, element) : -1;
    m_preview->showText(TextRecord::StoredText(db.GetElement(m_section, element)), widgetFont);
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
    // Changes in other columns, such as the fonts cell that MarkFonts sets, and cells without
    // SectionRole are ignored.
    if (m_building || !m_host || item->column() != TextColumn || !item->data(SectionRole).isValid())
        return;
    const QStandardItem* index = item->model()->item(item->row(), ElementRows::IndexColumn);
    if (!index)
        return;
    // The cell names its own section: a second TEXT section stays apart.
    const int section = item->data(SectionRole).toInt();
    // The element index comes from column 0's Qt::UserRole, set by Build, and the cell's host-side
    // text is turned back into record form by TextToFile.
    m_host->database().SetElement(section, index->data(Qt::UserRole).toInt(),
                                  TextRecord::TextToFile(item->text()));
}

void TextView::SearchReplace() {
    // The dialog works on the list directly; its replacements reach the database through setData
    // and itemChanged like hand edits, and Replace All groups them in the database history.
    SearchTEXTDlg dialog(m_host->acView(), m_host->database().history(), m_host->window());
    dialog.exec();
}

void TextView::ExportTexts() {
    const QString path =
        ViewDialogs::ChooseTextFile(*m_host, QStringLiteral("Select file to export texts"), true);
    if (path.isEmpty())
        return;
    // A PO file is recognised by its name; anything else is treated as a plain text file of this
    // section.
    if (PoFile::IsPoName(path)) {
        ExportPo(path);
        return;
    }
    // Named before anything is written, so the user can mend them first.
    const QStringList uncarried = TextFile::Uncarried(m_host->database(), m_section);
    if (!uncarried.isEmpty() && !ViewDialogs::AskOkCancel(*m_host, TextFile::UncarriedMessage(uncarried) +
                                                                       QStringLiteral("\n\nExport anyway?")))
        return;
    QString error;
    // On success the message is TextFile::Done; otherwise it is the error that Export filled in.
    ViewDialogs::Message(
        *m_host, TextFile::Export(m_host->database(), m_section, path, error) ? TextFile::Done : error);
}

void TextView::ImportTexts() {
    const QString path =
        ViewDialogs::ChooseTextFile(*m_host, QStringLiteral("Select file to import texts"), false);
    if (path.isEmpty())
        return;
    if (PoFile::IsPoName(path)) {
        ImportPo(path);
        return;
    }
    RunImport(
        [this, &path](QString& error, QStringList& problems) {
            return TextFile::Import(m_host->database(), m_section, path, error, &problems);
        },
        {"Text", "line", "lines", "with problems"},
        QStringLiteral("Some lines of %1 were not imported as written:").arg(path));
}

void TextView::RunImport(const std::function<bool(QString&, QStringList&)>& import, const ImportWords& words,
                         const QString& heading) {
    QUndoStack* history = m_host->database().history();
    // The history index is recorded before the import so ChangedBy can count what the import
    // pushed.
    const int before = history->index();
    QString error;
    QStringList problems;
    // A failed import shows only its error: no status line and no rebuild.
    if (!import(error, problems)) {
        ViewDialogs::Message(*m_host, error);
        return;
    }
    // Gives, for example, "Text import: 3 texts changed, 1 line with problems".
    m_host->showStatus(
        QStringLiteral("%1 import: %2 changed, %3 %4")
            .arg(QLatin1String(words.kind), Plural(ChangedBy(history, before), "text", "texts"),
                 Plural(int(problems.size()), words.one, words.many), QLatin1String(words.problems)));
    // The list is rebuilt so its rows show the imported texts.
    Rebuild();
    if (!problems.isEmpty())
        ViewDialogs::Message(*m_host, ProblemSummary(heading, problems));
}

// The PO file carries the texts widgets name: those of the first TEXT section.
bool TextView::CarriesPo() {
    // Only the section that FindSection returns for "TEXT" qualifies; any other shows the message
    // and returns false.
    if (m_section == m_host->database().FindSection("TEXT"))
        return true;
    ViewDialogs::Message(*m_host,
                         QStringLiteral("A PO file carries the texts of the first TEXT section only."));
    return false;
}

void TextView::ExportPo(const QString& path) {
    if (!CarriesPo())
        return;
    const GraphicDB& db = m_host->database();
    const QStringList uncarried = PoFile::Uncarried(db);
    if (!uncarried.isEmpty() && !ViewDialogs::AskOkCancel(*m_host, PoFile::UncarriedMessage(uncarried) +
                                                                       QStringLiteral("\n\nExport anyway?")))
        return;
    QStringList notes;
    QString error;
    if (!PoFile::Export(db, nullptr, {QString(), QDateTime::currentDateTimeUtc()}, path, &notes, error)) {
        ViewDialogs::Message(*m_host, error);
        return;
    }
    // With no notes the plain done message is shown; otherwise the notes are listed through
    // ProblemSummary.
    ViewDialogs::Message(*m_host, notes.isEmpty()
                                      ? TextFile::Done
                                      : ProblemSummary(QStringLiteral("Written, with these notes:"), notes));
}

void TextView::ImportPo(const QString& path) {
    if (!CarriesPo())
        return;
    RunImport(
        [this, &path](QString& error, QStringList& problems) {
            return PoFile::Import(m_host->database(), path, error, &problems);
        },
        {"PO", "entry", "entries", "skipped"},
        QStringLiteral("Some entries of %1 were not imported:").arg(path));
}

void TextView::Rebuild() {
    const int row = m_host->cursorRow();
    // The element is remembered, not the row, so the cursor returns to the same text after the
    // rows are rebuilt.
    const int element = row >= 0 ? ElementRows::ElementAt(m_host->viewModel(), row) : -1;
    m_host->viewModel()->removeRows(0, m_host->viewModel()->rowCount());
    // Sorting is turned off while the rows are appended, and Build turns it back on after the last
    // row.
    m_host->acView()->setSortingEnabled(false);
    Build(element);
}

QString TextView::ProblemSummary(const QString& heading, const QStringList& problems) {
    // One message for the whole import; a long list is cut so the box still fits the screen.
    constexpr int Shown = 15;
    QString text = heading + u'\n';
    text += problems.mid(0, Shown).join(u'\n');
    // Twenty problems show the first 15 followed by "... and 5 more.".
    if (problems.size() > Shown)
        text += QStringLiteral("\n... and %1 more.").arg(problems.size() - Shown);
    return text;
}
