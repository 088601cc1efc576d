/*
 * An undo step that sets the whole database header to a stored state and then calls back so the
 * fields redraw; consecutive steps on the same field and database merge into one.
 */
#include "app/gui/HeaderEditCommand.h"
#include "db/GraphicDB.h"

// m_before is read here, before the stack runs redo, so it holds the header as it was before this
// edit.
HeaderEditCommand::HeaderEditCommand(GraphicDB& db, Field field, const DbHeader& after,
                                     std::function<void()> shown)
    : m_db(db), m_field(field), m_before(db.GetHeader()), m_after(after), m_shown(std::move(shown)) {
    setText(field == Name ? QStringLiteral("Change internal name") : QStringLiteral("Change creation date"));
}

void HeaderEditCommand::redo() {
    m_db.SetHeader(m_after);
    if (m_shown)
        m_shown();
}

void HeaderEditCommand::undo() {
    m_db.SetHeader(m_before);
    if (m_shown)
        m_shown();
}

bool HeaderEditCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const HeaderEditCommand*>(other);
    if (next->m_field != m_field || &next->m_db != &m_db)
        return false;
    // Keeps its own m_before and takes the newer m_after, so undoing the merged step returns to
    // the header before the first edit.
    m_after = next->m_after;
    return true;
}
