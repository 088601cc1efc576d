/*
 * Fills the host's shared list for a section of one registered type. Show stores the host, section
 * and element and picks a layout. It then builds either one row per element or, for an element,
 * one row per layout field followed by optional dump rows. m_lastRow divides field rows from dump
 * rows. An edit reads the chosen row's cell, runs a dialog for the field's kind, and writes the
 * result into the cell. It then stores the cell through FieldStore and rebuilds the rows from the
 * database.
 */
#include "catalog/gui/GenericElementView.h"
#include "catalog/FieldRange.h"
#include "catalog/FieldStore.h"
#include "catalog/FieldValue.h"
#include "catalog/HexDump.h"
#include "catalog/ViewParameter.h"
#include "gui/ModifyColDlg.h"
#include "catalog/gui/ModifyImagDlg.h"
#include "catalog/gui/ModifyIntDlg.h"
#include "catalog/gui/ModifyTxtDlg.h"
#include "gui/mColorDisplay.h"
#include "db/ByteBuffer.h"
#include "db/GraphicDB.h"

#include <QFontDatabase>
#include <QHash>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <memory>

namespace {
// The column that holds decoded values and dump text, with the colour delegate installed on it.
constexpr int ValueColumn = 2;
// The dump header row shows this number, FFFF, in the offset column.
constexpr int DumpHeaderOffset = 0xFFFF;

QStandardItem* item(const QString& text) {
    auto* it = new QStandardItem(text);
    // List cells are read-only, so every change goes through Modify and its dialogs.
    it->setEditable(false);
    return it;
}

// Column 0 shows a number through "%04X" and keeps the number itself.
QStandardItem* numberItem(int value) {
    QStandardItem* it = item(QString::asprintf("%04X", value));
    it->setData(value, Qt::UserRole);
    return it;
}
} // namespace

void GenericElementView::Show(ViewHost& host, bool, int section, int element) {
    m_host = &host;
    m_section = section;
    m_element = element;
    m_sectionName = host.database().GetSectionName(section);
    // A version the type does not list keeps the layout this view used last
    // for the type (the default until another was shown).
    if (const FieldTable* listed = m_type.ListedLayout(m_sectionName))
        m_fields = *listed;
    else if (m_fields.empty())
        m_fields = m_type.DefaultLayout();
    host.ResetView();
    host.acView()->verticalHeader()->setDefaultSectionSize(20);
    if (element < 0)
        showSection();
    else
        showElement();
}

void GenericElementView::showSection() {
    QStandardItemModel* model = m_host->viewModel();
    model->setHorizontalHeaderLabels({QStringLiteral("# (hex)"), QStringLiteral("Description")});
    m_host->setColumnWidths({100, 900});
    m_host->setDoubleClickAction([this] { JumpToElement(); });
    // A negative element count lists nothing.
    const int count = qMax(0, m_host->database().GetElementCount(m_section));
    for (int i = 0; i < count; ++i)
        model->appendRow({numberItem(i), item(m_type.description())});
    // In section mode this is the number of rows, and JumpToElement accepts only rows below it.
    m_lastRow = count;
}

void GenericElementView::showElement() {
    QStandardItemModel* model = m_host->viewModel();
    model->setHorizontalHeaderLabels(
        {QStringLiteral("offset (hex)"), QStringLiteral("Description"), QStringLiteral("Value")});
    m_host->setColumnWidths({100, 700, 200});
    // The delegate draws the colour kept under ColourRole in the value column.
    m_host->acView()->setItemDelegateForColumn(ValueColumn, mColorDisplay::instance());
    m_host->setDoubleClickAction([this] { Modify(); });
    m_host->setMenuBuilder([this](QMenu& menu) { BuildMenu(menu); });
    m_host->setCursorAction([this] { SyncModify(); });
    m_host->setButtonAction(m_host->btModify(), [this] { Modify(); });
    fillElementRows();
}

void GenericElementView::fillElementRows() {
    QStandardItemModel* model = m_host->viewModel();
    model->removeRows(0, model->rowCount());
    // A value of -1 makes editableField refuse every row while the rows are rebuilt, and for an
    // empty element.
    m_lastRow = -1;
    const QByteArray bytes = m_host->database().GetElement(m_section, m_element);
    // The size is set before the empty check, so Fits also judges fields against an empty element.
    m_elementSize = bytes.size();
    if (bytes.isEmpty())
        return;
    const ByteBuffer element(bytes);
    // Rows are appended in layout order, so row i shows m_fields[i], which editableField relies
    // on.
    for (const FieldDesc& field : m_fields) {
        const FieldCell cell = FieldValue::Decode(field, element);
        QStandardItem* value = item(cell.text);
        if (field.valueKind() == KindColour)
            value->setData(QVariant::fromValue(cell.colour), mColorDisplay::ColourRole);
        model->appendRow({numberItem(field.offset), item(QString::fromLatin1(field.name)), value});
    }
    // Dump rows follow this last field row.
    m_lastRow = model->rowCount() - 1;
    if (m_type.hexDump())
        addDumpRows(bytes);
}

void GenericElementView::addDumpRows(const QByteArray& bytes) {
    QStandardItemModel* model = m_host->viewModel();
    // In dump rows the hex goes in the Description column and the text in the Value column.
    model->appendRow(
        {numberItem(DumpHeaderOffset), item(QStringLiteral("--- Hexadecimal Dump ---")), item({})});
    // Fixed-pitch so the byte columns line up from row to row.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (const HexDumpRow& row : HexDump::Rows(bytes)) {
        QStandardItem* hex = item(row.hex);
        QStandardItem* text = item(row.text);
        hex->setFont(fixed);
        text->setFont(fixed);
        model->appendRow({numberItem(row.offset), hex, text});
    }
}

const FieldDesc* GenericElementView::editableField(int row) const {
    // Section mode has m_element < 0, and rows after m_lastRow are dump rows, so none of these
    // rows yield a field.
    if (!m_host || m_element < 0 || row < 0 || row > m_lastRow || row >= int(m_fields.size()))
        return nullptr;
    const FieldDesc& field = m_fields[row];
    if (!field.editable() || !FieldValue::Fits(field, m_elementSize))
        return nullptr;
    return &field;
}

QStandardItem* GenericElementView::valueItem(int row) const {
    return m_host->viewModel()->item(row, ValueColumn);
}

FieldCell GenericElementView::cellOf(int row) const {
    const QStandardItem* value = valueItem(row);
    // The colour is read from ColourRole, which only colour rows have.
    return value ? FieldCell{value->text(), value->data(mColorDisplay::ColourRole).value<QColor>()}
                 : FieldCell{};
}

void GenericElementView::setCell(int row, const FieldCell& cell) {
    if (QStandardItem* value = valueItem(row)) {
        value->setText(cell.text);
        if (value->data(mColorDisplay::ColourRole).isValid())
            value->setData(QVariant::fromValue(cell.colour), mColorDisplay::ColourRole);
    }
}

void GenericElementView::SyncModify() {
    if (!m_host)
        return;
    // Modify is enabled only on a row that editableField would accept.
    m_host->btModify()->setEnabled(editableField(m_host->cursorRow()) != nullptr);
}

void GenericElementView::BuildMenu(QMenu& menu) {
    if (m_host && editableField(m_host->cursorRow()))
        menu.addAction(QStringLiteral("Modify"), [this] { Modify(); });
}

void GenericElementView::Modify() {
    if (!m_host)
        return;
    const int row = m_host->cursorRow();
    const FieldDesc* field = editableField(row);
    if (!field)
        return;
    const QString label = QStringLiteral("%1 :").arg(QLatin1String(field->name));
    const FieldCell current = cellOf(row);
    QWidget* parent = m_host->window();
    FieldCell chosen;
    // Each dialog edits its local copy in place and returns 1 for OK. Any other result leaves both
    // the cell and the database unchanged.
    switch (field->valueKind()) {
    case KindInteger:
    case KindImage: {
        // A value that does not read back with the field's format is offered as 0.
        int value = FieldValue::ScanCell(*field, current.text).value_or(0);
        int result = 0;
        if (field->valueKind() == KindImage) {
            // The image dialog lists only the non-empty elements of "IMAG".
            result = ModifyImagDlg(m_host->database(), value, label, parent).Run();
        } else {
            ModifyIntDlg dialog(value, label, parent);
            // Limits the arrows and the accepted value to the field's range.
            dialog.SetRange(FieldRange::Of(*field));
            result = dialog.Run();
        }
        if (result != 1)
            return;
        // The value has been changed in place by whichever dialog ran.
        chosen = FieldValue::FromInteger(*field, value);
        break;
    }
    case KindColour: {
        QColor colour = current.colour;
        if (ModifyColDlg(colour, label, parent).Run() != 1)
            return;
        chosen = FieldValue::FromColour(colour);
        break;
    }
    case KindText: {
        QString text = current.text;
        if (ModifyTxtDlg(text, label, field->size, parent).Run() != 1)
            return;
        chosen = FieldValue::FromText(text);
        break;
    }
    default:
        return;
    }
    // The new value goes into the cell first, because StoreField reads what it stores from the
    // cell.
    setCell(row, chosen);
    StoreField(row);
}

bool GenericElementView::StoreField(int row) {
    const FieldDesc* field = editableField(row);
    if (!field)
        return false;
    const FieldStore::Result result =
        FieldStore::Store(m_host->database(), m_section, m_element, *field, cellOf(row));
    if (result != FieldStore::Stored) {
        QMessageBox::information(m_host->window(), m_type.description(),
                                 FieldStore::Message(result, *field, cellOf(row)));
        return false;
    }
    // Show what is now stored, dump included, and stay on the edited row.
    fillElementRows();
    m_host->setCursorRow(row);
    return true;
}

void GenericElementView::JumpToElement() {
    if (!m_host)
        return;
    const int row = m_host->cursorRow();
    const QStandardItem* number = m_host->viewModel()->item(row, 0);
    // Only element rows are accepted, and the element index is read from the number kept under
    // Qt::UserRole rather than from the hex text.
    if (row < 0 || row >= m_lastRow || !number)
        return;
    m_host->SelectElementNode(m_sectionName, number->data(Qt::UserRole).toInt());
}
