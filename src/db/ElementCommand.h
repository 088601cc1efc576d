#pragma once
#include "db/DbSection.h"

#include <QUndoCommand>

class GraphicDB;

// One undoable change of one element slot. The database validates indices
// before it creates a command, so redo/undo never fail.
class ElementCommand : public QUndoCommand {
public:
    enum Kind { Set, Insert, Remove };

    ElementCommand(GraphicDB& db, Kind kind, int section, int element, DbElement bytes);

    void redo() override;
    void undo() override;

private:
    GraphicDB& m_db;
    Kind m_kind;
    int m_section;
    int m_element;
    DbElement m_after;   // the slot's content after the change (Set, Insert)
    DbElement m_before;  // the slot's content before the change (Set, Remove)
    int m_countBefore = 0;
};
