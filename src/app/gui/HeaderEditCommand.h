#pragma once
#include "db/DbHeader.h"

#include <QUndoCommand>
#include <functional>

class GraphicDB;

// A change of the database header made in the window's header fields (the
// internal name or the date): one undo step like any element change, so it
// marks the database modified and exit and load ask to save it. Successive
// edits of the same field while it is being edited merge into one step.
class HeaderEditCommand : public QUndoCommand {
  public:
    enum Field { Name, Date };

    // `shown` runs after every change so the fields show the header again.
    HeaderEditCommand(GraphicDB& db, Field field, const DbHeader& after, std::function<void()> shown);

    void redo() override;
    void undo() override;
    int id() const override { return 0x4844; }
    bool mergeWith(const QUndoCommand* other) override;

  private:
    GraphicDB& m_db;
    Field m_field;
    DbHeader m_before;
    DbHeader m_after;
    std::function<void()> m_shown;
};
