/*
 * Reads each row's element from the Qt::UserRole data of its IndexColumn item. RowOf scans the
 * rows in order and returns the first match, so its cost grows with the row count.
 */
#include "gui/ElementRows.h"

#include <QStandardItemModel>

int ElementRows::ElementAt(const QStandardItemModel* model, int row) {
    return model->item(row, IndexColumn)->data(Qt::UserRole).toInt();
}

int ElementRows::RowOf(const QStandardItemModel* model, int element) {
    for (int row = 0; row < model->rowCount(); ++row)
        if (ElementAt(model, row) == element)
            return row;
    return -1;
}
