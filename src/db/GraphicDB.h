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
    // The editor's changes go through the history, whose undo steps keep
    // views of the old bytes: writing over them or around them is not allowed.
    bool OverwriteElement(int, int, const QByteArray&) = delete;
    int ReplaceElement(int, int, const QByteArray&) = delete;

    // Undo/redo of element changes; reset by Load and Clear. Group several
    // changes of one user action with history()->beginMacro()/endMacro().
    QUndoStack* history() { return m_history.get(); }

protected:
    void contentReplaced() override { m_history->clear(); }
    void contentSaved() override { m_history->setClean(); }

private:
    std::unique_ptr<QUndoStack> m_history;
};
