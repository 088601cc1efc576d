#pragma once

class QStandardItemModel;

// The text views list one element per row; the first column's item carries
// the element index (Qt::UserRole), which survives sorting the table.
class ElementRows {
public:
    static constexpr int IndexColumn = 0;

    // The element shown in `row`.
    static int ElementAt(const QStandardItemModel* model, int row);
    // The row showing `element`, or -1 when none does.
    static int RowOf(const QStandardItemModel* model, int element);
};
