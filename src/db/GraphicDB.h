#pragma once
#include "db/DbStore.h"

#include <QUndoStack>
#include <memory>

// The database as the editor and the editing commands see it. Every element
// change (set, insert, remove) is an undoable command on history(); the
// modified flag follows that history, so undoing back to the saved state
// clears it.
class GraphicDB : public DbStore {
public:
    GraphicDB();
    ~GraphicDB() override;

    bool IsModified() const;

    // `what` names the change in the history ("Change Top of BKGD_0000").
    int SetElement(int section, int element, const QByteArray& bytes, const QString& what = {});
    int InsertElement(int section, int element, const QByteArray& bytes);
    int RemoveElement(int section, int element);

    // Undo/redo of element changes; reset by Load and Clear. Group several
    // changes of one user action with history()->beginMacro()/endMacro().
    QUndoStack* history() { return m_history.get(); }

protected:
    void contentReplaced() override { m_history->clear(); }
    void contentSaved() override { m_history->setClean(); }

private:
    std::unique_ptr<QUndoStack> m_history;
};
