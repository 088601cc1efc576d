/*
 * Drives a search-and-replace pass over the Text column of a table view that the dialog does not
 * own. The constructor records the row that is current when the dialog opens as the start row.
 * FindNext walks down from m_nextRow, puts the list's cursor on each hit and enables Replace and
 * Replace All. EndOfSearch sends both the cursor and the next row back to the start row and closes
 * the dialog. Replace edits the cursor row through the model's setData, and Replace All groups its
 * edits in one undo macro when an undo stack was given. Search and replacement texts go into
 * shared histories that refill the two combo boxes.
 */
#include "text/gui/SearchTEXTDlg.h"
#include "text/SearchHistory.h"
#include "text/TextSearch.h"
#include "ui_SearchTEXT.h"

#include <QMessageBox>
#include <QScreen>
#include <QSignalBlocker>
#include <QTableView>
#include <QUndoStack>

SearchTEXTDlg::SearchTEXTDlg(QTableView* list, QUndoStack* history, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::SearchTEXT>()), m_list(list), m_history(history) {
    ui->setupUi(this);
    const QModelIndex current = m_list->currentIndex();
    // An invalid current index gives -1, and FindNext then starts at row 0 through qMax.
    m_startRow = current.isValid() ? current.row() : -1;
    m_nextRow = m_startRow;
    // Search stays disabled until there is text to find, and both replace buttons stay disabled
    // until a search has put the cursor on a matching row.
    ui->btSearch->setEnabled(false);
    ui->btReplace->setEnabled(false);
    ui->btAll->setEnabled(false);
    for (QComboBox* field : {ui->esSearch, ui->esReplace}) {
        // What the user types stays as typed: no completion from the history
        // in another case, no entry added behind the history's back.
        field->setInsertPolicy(QComboBox::NoInsert);
        field->setCompleter(nullptr);
    }
    FillChoices(SearchHistory::Searches(), ui->esSearch);
    FillChoices(SearchHistory::Replacements(), ui->esReplace);
    connect(ui->esSearch, &QComboBox::editTextChanged, this, &SearchTEXTDlg::SearchTextChanged);
    connect(ui->btSearch, &QPushButton::clicked, this, &SearchTEXTDlg::Search);
    connect(ui->btReplace, &QPushButton::clicked, this, &SearchTEXTDlg::Replace);
    connect(ui->btAll, &QPushButton::clicked, this, &SearchTEXTDlg::ReplaceAll);
    connect(ui->btCancel, &QPushButton::clicked, this, &SearchTEXTDlg::reject);
}

SearchTEXTDlg::~SearchTEXTDlg() = default;

void SearchTEXTDlg::reject() {
    done(2);
}

void SearchTEXTDlg::SearchTextChanged() {
    // Any edit to the search text restarts from the start row and disables replacing, because the
    // cursor row may not match the new text.
    ui->btSearch->setEnabled(!ui->esSearch->currentText().isEmpty());
    ui->btReplace->setEnabled(false);
    ui->btAll->setEnabled(false);
    m_nextRow = m_startRow;
    SetCursor(m_startRow);
}

void SearchTEXTDlg::Search() {
    if (!FindNext())
        EndOfSearch();
}

bool SearchTEXTDlg::FindNext() {
    const QString needle = ui->esSearch->currentText();
    // Every search step records the needle, but the choices are refilled only when the history
    // reports that it changed.
    AddToHistory(needle, SearchHistory::Searches(), ui->esSearch);
    const int rows = m_list->model()->rowCount();
    // With no row selected at the start, the search begins at the top.
    for (int row = qMax(m_nextRow, 0); row < rows; ++row) {
        if (Find(needle, RowText(row)) < 0)
            continue;
        // The next step resumes one row below this hit, so repeated Search presses visit each
        // matching row once, even a row that holds several occurrences.
        m_nextRow = row + 1;
        SetCursor(row);
        ui->btReplace->setEnabled(true);
        ui->btAll->setEnabled(true);
        return true;
    }
    return false;
}

void SearchTEXTDlg::EndOfSearch(const QString& more) {
    ui->btReplace->setEnabled(false);
    // The cursor goes to the last row while the message is up, then back to the start row once it
    // is dismissed.
    SetCursor(m_list->model()->rowCount() - 1);
    const QString text = QStringLiteral("End of Search");
    QMessageBox::information(this, windowTitle(),
                             more.isEmpty() ? text : text + QStringLiteral("\n\n") + more, QMessageBox::Ok);
    m_nextRow = m_startRow;
    SetCursor(m_startRow);
    done(1);
}

bool SearchTEXTDlg::Replace() {
    const QString replacement = ui->esReplace->currentText();
    AddToHistory(replacement, SearchHistory::Replacements(), ui->esReplace);
    const QModelIndex current = m_list->currentIndex();
    if (!current.isValid())
        return false;
    const QString needle = ui->esSearch->currentText();
    const QString text = RowText(current.row());
    const qsizetype at = Find(needle, text);
    if (at < 0)
        return false;
    // Only the first occurrence is replaced: with needle "ab", replacement "x" and text "abab", at
    // is 0 and the cell becomes "" + "x" + "ab" = "xab".
    const QString changed = text.left(at) + replacement + text.mid(at + needle.size());
    QAbstractItemModel* model = m_list->model();
    // Returns setData's own result, so an edit the model rejects counts as no change.
    return model->setData(model->index(current.row(), TextColumn), changed, Qt::EditRole);
}

void SearchTEXTDlg::ReplaceAll() {
    // Each Search continues below the replaced row, so a replacement that
    // contains the search text cannot make this loop forever.
    if (m_history)
        m_history->beginMacro(QStringLiteral("Replace all"));
    bool found = true;
    int changed = 0;
    while (found) {
        // A row whose Replace fails still lets the loop advance, because FindNext resumes from
        // m_nextRow and not from the cursor.
        changed += Replace() ? 1 : 0;
        found = FindNext();
    }
    if (m_history)
        m_history->endMacro();
    // Yields, for example, "Replace All changed 1 text." or "Replace All changed 4 texts." under
    // the "End of Search" line.
    EndOfSearch(changed == 1 ? QStringLiteral("Replace All changed 1 text.")
                             : QStringLiteral("Replace All changed %1 texts.").arg(changed));
}

qsizetype SearchTEXTDlg::Find(const QString& needle, const QString& haystack) const {
    return ui->oCase->isChecked() ? TextSearch::FindTextNoCase(needle, haystack)
                                  : TextSearch::FindText(needle, haystack);
}

QString SearchTEXTDlg::RowText(int row) const {
    const QAbstractItemModel* model = m_list->model();
    return model->data(model->index(row, TextColumn), Qt::DisplayRole).toString();
}

void SearchTEXTDlg::SetCursor(int row) {
    QAbstractItemModel* model = m_list->model();
    // An out-of-range row, including -1 for "no start row", clears both the selection and the
    // current index.
    if (row < 0 || row >= model->rowCount()) {
        m_list->clearSelection();
        m_list->setCurrentIndex(QModelIndex());
        return;
    }
    m_list->setCurrentIndex(model->index(row, 0));
    m_list->scrollTo(model->index(row, 0));
    KeepRowVisible(row);
}

void SearchTEXTDlg::KeepRowVisible(int row) {
    if (!isVisible())
        return;
    const QRect cell = m_list->visualRect(m_list->model()->index(row, TextColumn));
    const QRect rowOnScreen(m_list->viewport()->mapToGlobal(QPoint(0, cell.top())),
                            QSize(m_list->viewport()->width(), cell.height()));
    QRect frame = frameGeometry();
    // The dialog is moved only when its frame covers the selected row.
    if (!frame.intersects(rowOnScreen))
        return;
    // With no screen the rectangle is empty and its bottom is -1, so the test below fails and the
    // dialog goes above the row; either way an 8-pixel gap is left.
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
    // Below the row if the dialog fits there, else above it.
    if (rowOnScreen.bottom() + frame.height() < screen.bottom())
        frame.moveTop(rowOnScreen.bottom() + 8);
    else
        frame.moveBottom(rowOnScreen.top() - 8);
    move(frame.topLeft());
}

void SearchTEXTDlg::AddToHistory(const QString& text, SearchHistory& history, QComboBox* field) {
    if (history.Add(text))
        FillChoices(history, field);
}

void SearchTEXTDlg::FillChoices(const SearchHistory& history, QComboBox* field) {
    // Signals are blocked so that clearing and refilling do not fire editTextChanged, which would
    // reset the search through SearchTextChanged.
    const QSignalBlocker block(field);
    const QString text = field->currentText();
    field->clear();
    field->addItems(history.Entries());
    // Index -1 followed by setEditText keeps the text the user typed instead of showing the first
    // history entry.
    field->setCurrentIndex(-1);
    field->setEditText(text);
}
