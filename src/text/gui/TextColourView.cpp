/*
 * Lists the elements of one colour section in the host's shared table and lets the user change a
 * colour in place. Show rebuilds the rows when the section changed and otherwise only moves the
 * cursor. The Modify button, a double click and the context menu all lead to ModifyColour, which
 * runs the colour dialog and hands the result to StoreColour. StoreColour writes the record back
 * into the database and shows the colour read back from it. m_movingCursor stops cursor moves made
 * for the tree from selecting the tree node again.
 */
#include "text/gui/TextColourView.h"
#include "gui/ModifyColDlg.h"
#include "gui/mColorDisplay.h"
#include "db/GraphicDB.h"
#include "text/TextColourRecord.h"
#include "text/TextColourRole.h"
#include "gui/ElementRows.h"

#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace {
constexpr int ColourColumn = 2;
constexpr int ColourRowHeight = 25;
} // namespace

void TextColourView::Show(ViewHost& host, bool changed, int section, int element) {
    m_host = &host;
    m_section = section;
    if (changed)
        Build(element);
    else
        MoveCursor(element);
}

void TextColourView::Build(int element) {
    QStandardItemModel* model = m_host->viewModel();
    QTableView* view = m_host->acView();
    model->setHorizontalHeaderLabels(
        {QStringLiteral("# (hex)"), QStringLiteral("Description"), QStringLiteral("Color")});
    m_host->setColumnWidths({100, 500, 400});
    view->verticalHeader()->setDefaultSectionSize(ColourRowHeight);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setItemDelegateForColumn(ColourColumn, mColorDisplay::instance());
    const GraphicDB& db = m_host->database();
    // Stays -1 when the element is not listed, because its record is empty or its index is out of
    // range, so no row becomes current.
    int selectRow = -1;
    for (int i = 0; i < db.GetElementCount(m_section); ++i) {
        const QByteArray record = db.GetElement(m_section, i);
        // Empty records get no row, so row numbers and element indices can differ; column 0 keeps
        // the element index under Qt::UserRole.
        if (record.isEmpty())
            continue;
        // The index is shown as four hex digits, so element 26 is shown as "001A".
        auto* index = new QStandardItem(QString::asprintf("%04X", i));
        index->setData(i, Qt::UserRole);
        auto* colour = new QStandardItem;
        ShowColour(colour, TextColourRecord::ReadColour(record));
        // The row count before appendRow is the number the new row will get.
        if (i == element)
            selectRow = model->rowCount();
        model->appendRow({index, new QStandardItem(TextColourRole::Description(i)), colour});
    }
    view->setSortingEnabled(true);
    Connect();
    PlaceCursor(selectRow);
}

void TextColourView::ShowColour(QStandardItem* item, const QColor& colour) {
    // "#RRGGBB" sorts like the colour's value; no colour sorts first and,
    // having no colour data, is painted as an empty cell without a swatch.
    item->setText(TextColourRecord::ColourText(colour));
    item->setData(colour.isValid() ? QVariant(colour) : QVariant(), mColorDisplay::ColourRole);
}

void TextColourView::Connect() {
    ViewHost& host = *m_host;
    host.setCursorAction([this] { CursorMoved(); });
    host.setButtonAction(host.btModify(), [this] { ModifyColour(); });
    host.setDoubleClickAction([this] { ModifyColour(); });
    host.setMenuBuilder([this](QMenu& menu) {
        menu.addAction(QStringLiteral("Modify"), [this] { ModifyColour(); })
            ->setEnabled(m_host->cursorRow() >= 0);
    });
    // The button starts out matching the cursor that the host already has.
    host.btModify()->setEnabled(host.cursorRow() >= 0);
}

void TextColourView::CursorMoved() {
    const int row = m_host->cursorRow();
    m_host->btModify()->setEnabled(row >= 0);
    // The button follows the cursor even during a move made for the tree; only the notification
    // back to the tree is suppressed.
    if (row < 0 || m_movingCursor)
        return;
    const int element = ElementRows::ElementAt(m_host->viewModel(), row);
    m_host->SelectElementNode(QByteArrayLiteral("TXCO"), element);
}

void TextColourView::MoveCursor(int element) {
    const int row = ElementRows::RowOf(m_host->viewModel(), element);
    if (row >= 0)
        PlaceCursor(row);
}

void TextColourView::PlaceCursor(int row) {
    // Placed by the tree: no need to select the tree node back.
    m_movingCursor = true;
    m_host->setCursorRow(row);
    m_movingCursor = false;
}

void TextColourView::ModifyColour() {
    const int row = m_host->cursorRow();
    if (row < 0)
        return;
    QStandardItemModel* model = m_host->viewModel();
    const int element = ElementRows::ElementAt(model, row);
    // The starting colour comes from the row's colour data, not from the database; a row with no
    // colour gives an invalid QColor.
    QColor colour = model->item(row, ColourColumn)->data(mColorDisplay::ColourRole).value<QColor>();
    ModifyColDlg dialog(colour, QString::asprintf("Modify color %04X", element), m_host->window());
    // Only a dialog result of 1 stores the colour; any other result leaves the element untouched.
    if (dialog.Run() == 1)
        StoreColour(row, colour);
}

bool TextColourView::StoreColour(int row, const QColor& colour) {
    QStandardItemModel* model = m_host->viewModel();
    if (row < 0 || row >= model->rowCount())
        return false;
    const int element = ElementRows::ElementAt(model, row);
    // The section on display, not merely the first TXCO section of the file.
    QByteArray record = m_host->database().GetElement(m_section, element);
    // An empty record, or one that WriteColour refuses, returns false before anything is written.
    if (record.isEmpty() || !TextColourRecord::WriteColour(record, colour))
        return false;
    // A nonzero result from SetElement counts as failure, and the row keeps its old swatch.
    if (m_host->database().SetElement(m_section, element, record) != 0)
        return false;
    // The colour is read back from the record just written, so the row shows what the element now
    // holds.
    ShowColour(model->item(row, ColourColumn), TextColourRecord::ReadColour(record));
    return true;
}
