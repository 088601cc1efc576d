#pragma once
#include <QObject>
#include <QPointer>
#include <functional>

class QAbstractItemModel;
class QTableView;

// Keeps the heights of the shared list's rows in step with the rows it
// shows, which the filter renumbers and a sort reorders: each shown row gets
// the height a view's own model gives its source row. Rows that appear are
// sized at once; after removals, moves and resets all rows are checked when
// control returns to the event loop, once however many changes came.
// Only while the list shows `source`: the list is shared by every view.
class ListRowHeights : public QObject {
    Q_OBJECT
  public:
    using Height = std::function<int(int sourceRow)>;

    ListRowHeights(QTableView* list, const QAbstractItemModel* source, Height height,
                   QObject* parent = nullptr);

    // Sizes the list's rows first..last (all rows with last < 0) now.
    void apply(int first = 0, int last = -1);
    // A full pass on the next turn of the event loop.
    void schedule();

  private:
    bool active() const;

    QPointer<QTableView> m_list;
    const QAbstractItemModel* m_source;
    Height m_height;
    bool m_pending = false;
};
