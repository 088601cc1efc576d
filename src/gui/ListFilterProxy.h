#pragma once
#include <QSortFilterProxyModel>

class QTableView;

// The filter between a section view's model and the shared list: keeps the
// rows where any column's text contains the filter text (case-insensitive),
// in the order the view's own model sorts them. Sorting goes to that model,
// so a view's sort rules stay what they were.
class ListFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    // A model that keeps its rows' texts can answer this role on column 0
    // with all the row's cell texts in one string, each cell ended by
    // CellEnd: a keystroke then reads one string per row instead of making
    // every cell's text anew.
    static constexpr int RowTextRole = Qt::UserRole + 0x4654;
    static constexpr QChar CellEnd = u'\0';
    // Words a row stands for beyond its texts ("missing"): the model answers
    // this role with a QStringList on the header of column 0 (the words the
    // list knows) and on column 0 of each row (the words it carries). A
    // filter text that is one of the list's words, letter case ignored,
    // keeps exactly the rows that carry it.
    static constexpr int WordsRole = Qt::UserRole + 0x5744;

    explicit ListFilterProxy(QObject* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The index in the view's own model behind an index of a list (itself when
    // the list shows the model without a filter).
    static QModelIndex ToSource(const QModelIndex& index);
    // The model a list shows, behind its filter.
    static const QAbstractItemModel* SourceModel(const QTableView* list);
    // The list's index of a row of the view's own model; invalid when the
    // filter hides it.
    static QModelIndex FromSource(const QTableView* list, const QModelIndex& source);

  protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

  private:
    QString m_text;
};
