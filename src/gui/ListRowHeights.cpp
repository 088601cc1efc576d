/*
 * Listens to the model the list shows at construction: inserted and changed rows are sized right
 * away, while removals, layout changes and resets queue one full pass. Each pass maps a shown row
 * through the filter to its source row and asks the height callback. Nothing happens while the
 * shared list shows another view's model.
 */
#include "gui/ListRowHeights.h"

#include "gui/ListFilterProxy.h"

#include <QHeaderView>
#include <QTableView>
#include <QTimer>
#include <algorithm>

ListRowHeights::ListRowHeights(QTableView* list, const QAbstractItemModel* source, Height height,
                               QObject* parent)
    : QObject(parent), m_list(list), m_source(source), m_height(std::move(height)) {
    const QAbstractItemModel* shown = list->model();
    connect(shown, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { apply(first, last); });
    connect(shown, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) { apply(from.row(), to.row()); });
    connect(shown, &QAbstractItemModel::rowsRemoved, this, &ListRowHeights::schedule);
    connect(shown, &QAbstractItemModel::layoutChanged, this, &ListRowHeights::schedule);
    connect(shown, &QAbstractItemModel::modelReset, this, &ListRowHeights::schedule);
}

bool ListRowHeights::active() const {
    return m_list && ListFilterProxy::SourceModel(m_list) == m_source;
}

void ListRowHeights::apply(int first, int last) {
    if (!active())
        return;
    const QAbstractItemModel* shown = m_list->model();
    QHeaderView* rows = m_list->verticalHeader();
    // With 5 shown rows, a last of -1 or of 10 both become 4; a negative first starts at 0.
    last = last < 0 ? shown->rowCount() - 1 : std::min(last, shown->rowCount() - 1);
    // Each resize of a shown header recounts every row's position to repaint
    // what moved, which makes a pass over thousands of rows quadratic; with
    // updates off the header only records the sizes, and the list repaints once.
    const bool updates = rows->updatesEnabled();
    rows->setUpdatesEnabled(false);
    for (int row = std::max(0, first); row <= last; ++row) {
        const int height = m_height(ListFilterProxy::ToSource(shown->index(row, 0)).row());
        // Rows already at their height are left untouched.
        if (rows->sectionSize(row) != height)
            rows->resizeSection(row, height);
    }
    rows->setUpdatesEnabled(updates);
    m_list->viewport()->update();
}

void ListRowHeights::schedule() {
    if (m_pending)
        return;
    m_pending = true;
    // Several changes before the event loop runs share one pass. The timer is tied to this object,
    // so it does not fire after the object is destroyed.
    QTimer::singleShot(0, this, [this] {
        m_pending = false;
        apply();
    });
}
