#pragma once
#include <QDialog>
#include <memory>

namespace Ui {
class SearchTEXT;
}
class QComboBox;
class QTableView;
class QUndoStack;
class SearchHistory;

// Searches the Text column (1) of the text list from the row selected when
// the dialog opened down to the last row, and replaces the first occurrence
// in a found row. A replacement is written into the row's Text cell, so the
// list stores it exactly like a text edited by hand. exec() returns 1 after
// "End of Search", 2 when cancelled.
class SearchTEXTDlg : public QDialog {
    Q_OBJECT
  public:
    static constexpr int TextColumn = 1;

    // `history` groups the changes of Replace All into one undoable step.
    SearchTEXTDlg(QTableView* list, QUndoStack* history, QWidget* parent = nullptr);
    ~SearchTEXTDlg() override;

    void Search();
    // True when the cursor row's text was changed.
    bool Replace();
    void ReplaceAll();

    void reject() override;

  private:
    void SearchTextChanged();
    // One search step from the next row; false when it ran past the last row.
    bool FindNext();
    // "End of Search" (with what Replace All changed), cursor back to the
    // start row, dialog closed with 1.
    void EndOfSearch(const QString& more = {});
    // Moves the dialog off the list row it just selected.
    void KeepRowVisible(int row);
    qsizetype Find(const QString& needle, const QString& haystack) const;
    QString RowText(int row) const;
    void SetCursor(int row);
    void AddToHistory(const QString& text, SearchHistory& history, QComboBox* field);
    static void FillChoices(const SearchHistory& history, QComboBox* field);

    std::unique_ptr<Ui::SearchTEXT> ui;
    QTableView* m_list;
    QUndoStack* m_history;
    int m_startRow;
    int m_nextRow;
};
