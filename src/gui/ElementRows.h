#pragma once
#include <QtCore/qnamespace.h>

class QStandardItemModel;

// The views list one element per row; the first column's item carries the
// element index in ElementRole, which survives sorting the table. The tree's
// nodes and the comparison's rows carry their element in the same role.
class ElementRows {
  public:
    static constexpr int IndexColumn = 0;
    static constexpr int ElementRole = Qt::UserRole;

    // The element shown in `row`.
    static int ElementAt(const QStandardItemModel* model, int row);
    // The row showing `element`, or -1 when none does.
    static int RowOf(const QStandardItemModel* model, int element);
};
