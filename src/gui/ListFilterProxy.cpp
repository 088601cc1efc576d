/*
 * Filters a shared table's rows by a trimmed text, trying three kinds of match in turn, and leaves
 * sorting to the source model. The static helpers map indexes and models through one proxy level,
 * or pass them through when the list has no proxy.
 */
#include "gui/ListFilterProxy.h"

#include <QTableView>

ListFilterProxy::ListFilterProxy(QObject* parent) : QSortFilterProxyModel(parent) {
    // With dynamic filtering off, changes in the source do not re-sort or refilter on their own;
    // setText refilters explicitly.
    setDynamicSortFilter(false);
}

void ListFilterProxy::setText(const QString& text) {
    const QString trimmed = text.trimmed();
    // The same text again, or one that differs only in outer spaces, skips a refilter.
    if (trimmed == m_text)
        return;
    m_text = trimmed;
    invalidateRowsFilter();
}

void ListFilterProxy::sort(int column, Qt::SortOrder order) {
    if (sourceModel())
        sourceModel()->sort(column, order);
}

bool ListFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (m_text.isEmpty())
        return true;
    const QAbstractItemModel* model = sourceModel();
    // A word match compares whole entries, not substrings. With list words {"missing"}, the text
    // "Missing" keeps only the rows that carry it, while "miss" falls through to the text search.
    if (const QStringList words = model->headerData(0, Qt::Horizontal, WordsRole).toStringList();
        words.contains(m_text, Qt::CaseInsensitive))
        return model->index(sourceRow, 0, sourceParent)
            .data(WordsRole)
            .toStringList()
            .contains(m_text, Qt::CaseInsensitive);
    if (const QVariant whole = model->index(sourceRow, 0, sourceParent).data(RowTextRole); whole.isValid())
        return whole.toString().contains(m_text, Qt::CaseInsensitive);
    const int columns = model->columnCount(sourceParent);
    for (int c = 0; c < columns; ++c) {
        const QVariant value = model->index(sourceRow, c, sourceParent).data(Qt::DisplayRole);
        if (value.isValid() && value.toString().contains(m_text, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QModelIndex ListFilterProxy::ToSource(const QModelIndex& index) {
    const auto* proxy = qobject_cast<const QAbstractProxyModel*>(index.model());
    return proxy ? proxy->mapToSource(index) : index;
}

QModelIndex ListFilterProxy::FromSource(const QTableView* list, const QModelIndex& source) {
    const auto* proxy = qobject_cast<const QAbstractProxyModel*>(list->model());
    // An index from another model is returned unchanged.
    return proxy && source.model() == proxy->sourceModel() ? proxy->mapFromSource(source) : source;
}

const QAbstractItemModel* ListFilterProxy::SourceModel(const QTableView* list) {
    const auto* proxy = qobject_cast<const QAbstractProxyModel*>(list->model());
    return proxy ? proxy->sourceModel() : list->model();
}
