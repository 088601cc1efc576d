#pragma once
#include "gui/SectionView.h"
#include "gui/ViewHost.h"
#include "catalog/FieldCell.h"
#include "catalog/FieldDesc.h"

#include <QByteArray>

class QMenu;
class QStandardItem;
class ViewParameter;

// Shows a section of a registered type in the shared list: for a section node
// the list of its elements, for an element node one row per field of the
// type's layout (offset, name, decoded value) and, when the type has one, the
// hexadecimal dump. Editable fields change through the value dialogs, and
// every change goes to the database as one undoable element store.
class GenericElementView : public SectionView {
  public:
    explicit GenericElementView(ViewParameter& type) : m_type(type) {}

    void Show(ViewHost& host, bool changed, int section, int element) override;

    void Modify();
    bool StoreField(int row);
    void BuildMenu(QMenu& menu);
    void SyncModify();
    void JumpToElement();
    // Index of the last field row (element mode) or the number of listed
    // elements (section mode); rows after it are dump rows. -1 until shown.
    int lastRow() const { return m_lastRow; }
    // The layout the element rows show.
    FieldTable layout() const { return m_fields; }

  private:
    void showSection();
    void showElement();
    void fillElementRows();
    void addDumpRows(const QByteArray& bytes);
    // The editable field of a list row, or null for read-only, dump and
    // missing rows and for fields that do not lie inside the element.
    const FieldDesc* editableField(int row) const;
    QStandardItem* valueItem(int row) const;
    FieldCell cellOf(int row) const;
    void setCell(int row, const FieldCell& cell);

    ViewParameter& m_type;
    ViewHost* m_host = nullptr;
    int m_section = -1;
    int m_element = -1;
    QByteArray m_sectionName;
    qsizetype m_elementSize = 0;
    FieldTable m_fields;
    int m_lastRow = -1;
};
