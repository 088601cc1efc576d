#include "text/gui/SearchTEXTDlg.h"
#include "text/SearchHistory.h"
#include "text/TextSearch.h"
#include "ui_SearchTEXT.h"

#include <QMessageBox>
#include <QSignalBlocker>
#include <QTableView>
#include <QUndoStack>

SearchTEXTDlg::SearchTEXTDlg(QTableView* list, QUndoStack* history, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::SearchTEXT>()), m_list(list), m_history(history) {
    ui->setupUi(this);
    const QModelIndex current = m_list->currentIndex();
    m_startRow = current.isValid() ? current.row() : -1;
    m_nextRow = m_startRow;
    ui->btSearch->setEnabled(false);
    ui->btReplace->setEnabled(false);
    ui->btAll->setEnabled(false);
    FillChoices(SearchHistory::Searches(), ui->esSearch);
    FillChoices(SearchHistory::Replacements(), ui->esReplace);
    connect(ui->esSearch, &QComboBox::editTextChanged, this, &SearchTEXTDlg::SearchTextChanged);
    connect(ui->btSearch, &QPushButton::clicked, this, &SearchTEXTDlg::Search);
    connect(ui->btReplace, &QPushButton::clicked, this, &SearchTEXTDlg::Replace);
    connect(ui->btAll, &QPushButton::clicked, this, &SearchTEXTDlg::ReplaceAll);
    connect(ui->btCancel, &QPushButton::clicked, this, &SearchTEXTDlg::reject);
}

SearchTEXTDlg::~SearchTEXTDlg() = default;

void SearchTEXTDlg::reject() { done(2); }

void SearchTEXTDlg::SearchTextChanged() {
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
    AddToHistory(needle, SearchHistory::Searches(), ui->esSearch);
    const int rows = m_list->model()->rowCount();
    // With no row selected at the start, the search begins at the top.
    for (int row = qMax(m_nextRow, 0); row < rows; ++row) {
        if (Find(needle, RowText(row)) < 0)
            continue;
        m_nextRow = row + 1;
        SetCursor(row);
        ui->btReplace->setEnabled(true);
        ui->btAll->setEnabled(true);
        return true;
    }
    return false;
}

void SearchTEXTDlg::EndOfSearch() {
    ui->btReplace->setEnabled(false);
    SetCursor(m_list->model()->rowCount() - 1);
    QMessageBox::information(this, windowTitle(), QStringLiteral("End of Search"), QMessageBox::Ok);
    m_nextRow = m_startRow;
    SetCursor(m_startRow);
    done(1);
}

void SearchTEXTDlg::Replace() {
    const QString replacement = ui->esReplace->currentText();
    AddToHistory(replacement, SearchHistory::Replacements(), ui->esReplace);
    const QModelIndex current = m_list->currentIndex();
    if (!current.isValid())
        return;
    const QString needle = ui->esSearch->currentText();
    const QString text = RowText(current.row());
    const qsizetype at = Find(needle, text);
    if (at < 0)
        return;
    const QString changed = text.left(at) + replacement + text.mid(at + needle.size());
    QAbstractItemModel* model = m_list->model();
    model->setData(model->index(current.row(), TextColumn), changed, Qt::EditRole);
}

void SearchTEXTDlg::ReplaceAll() {
    // Each Search continues below the replaced row, so a replacement that
    // contains the search text cannot make this loop forever.
    if (m_history)
        m_history->beginMacro(QStringLiteral("Replace all"));
    bool found = true;
    while (found) {
        Replace();
        found = FindNext();
    }
    if (m_history)
        m_history->endMacro();
    EndOfSearch();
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
    if (row < 0 || row >= model->rowCount()) {
        m_list->clearSelection();
        m_list->setCurrentIndex(QModelIndex());
        return;
    }
    m_list->setCurrentIndex(model->index(row, 0));
    m_list->scrollTo(model->index(row, 0));
}

void SearchTEXTDlg::AddToHistory(const QString& text, SearchHistory& history, QComboBox* field) {
    if (history.Add(text))
        FillChoices(history, field);
}

void SearchTEXTDlg::FillChoices(const SearchHistory& history, QComboBox* field) {
    const QSignalBlocker block(field);
    const QString text = field->currentText();
    field->clear();
    field->addItems(history.Entries());
    field->setCurrentIndex(-1);
    field->setEditText(text);
}
