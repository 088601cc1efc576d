#pragma once
#include "db/DbSection.h"

#include <QUndoCommand>
#include <utility>

class GraphicDB;

// One undoable change of one element slot. The database validates indices
// before it creates a command, so redo/undo never fail.
class ElementCommand : public QUndoCommand {
  public:
    enum Kind { Set, Insert, Remove };

    // `what` names the change for the Undo and Redo commands; without it the
    // change is named after the element's tree node ("Change BKGD_0000").
    ElementCommand(GraphicDB& db, Kind kind, int section, int element, DbElement bytes,
                   const QString& what = {});

    void redo() override;
    void undo() override;

    int section() const { return m_section; }
    int element() const { return m_element; }
    // The first element a history entry (a single change or a group of them)
    // touches: {section, element}, or {-1, -1} when it touches none.
    static std::pair<int, int> FirstChanged(const QUndoCommand* command);
    // "BKGD_0000": the tree node name of an element.
    static QString NodeName(const QByteArray& sectionName, int element);

  private:
    GraphicDB& m_db;
    Kind m_kind;
    int m_section;
    int m_element;
    DbElement m_after;  // the slot's content after the change (Set, Insert)
    DbElement m_before; // the slot's content before the change (Set, Remove)
    int m_countBefore = 0;
};
