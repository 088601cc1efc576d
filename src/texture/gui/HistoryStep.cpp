#include "texture/gui/HistoryStep.h"

#include <QUndoStack>

HistoryStep::HistoryStep(QUndoStack* history, const QString& text)
    : m_history(history), m_before(history->index()) {
    m_history->beginMacro(text);
}

HistoryStep::~HistoryStep() {
    finish();
}

void HistoryStep::finish() {
    end(true);
}

void HistoryStep::discard() {
    end(false);
}

void HistoryStep::end(bool keep) {
    if (!m_open)
        return;
    m_open = false;
    m_history->endMacro();
    // Inside an enclosing step nothing reaches the stack yet: the outer step decides.
    if (m_history->index() != m_before + 1)
        return;
    QUndoCommand* step = const_cast<QUndoCommand*>(m_history->command(m_before));
    if (keep && step->childCount() > 0)
        return;
    // An obsolete command leaves the stack on undo() without being undone
    // itself, so its changes are rolled back first.
    if (step->childCount() > 0)
        step->undo();
    step->setObsolete(true);
    m_history->undo();
}
