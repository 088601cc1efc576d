/*
 * Records one change to one element slot of a GraphicDB section, so an undo stack can replay and
 * revert it. The constructor snapshots the slot and the section's slot count before anything
 * changes, so it must be built before redo first runs. Redo and undo then act directly on the list
 * that elementSlots returns. FirstChanged walks nested command groups depth first to find the
 * first element touched.
 */
#include "db/ElementCommand.h"
#include "db/GraphicDB.h"

QString ElementCommand::NodeName(const QByteArray& sectionName, int element) {
    // Takes the first four bytes of the section name and the element number in upper-case hex,
    // padded to four digits: element 26 of section "BKGD" gives "BKGD_001A".
    return QString::fromLatin1(sectionName.left(4)) + u'_' +
           QString::number(element, 16).toUpper().rightJustified(4, u'0');
}

std::pair<int, int> ElementCommand::FirstChanged(const QUndoCommand* command) {
    if (!command)
        return {-1, -1};
    if (const auto* change = dynamic_cast<const ElementCommand*>(command))
        return {change->section(), change->element()};
    for (int i = 0; i < command->childCount(); ++i) {
        const std::pair<int, int> found = FirstChanged(command->child(i));
        if (found.first >= 0)
            return found;
    }
    return {-1, -1};
}

ElementCommand::ElementCommand(GraphicDB& db, Kind kind, int section, int element, DbElement bytes,
                               const QString& what)
    : m_db(db), m_kind(kind), m_section(section), m_element(element), m_after(std::move(bytes)) {
    static const char* verbs[] = {"Change", "Insert", "Remove"};
    setText(!what.isEmpty()
                ? what
                : QLatin1String(verbs[kind]) + u' ' + NodeName(m_db.GetSectionName(section), element));
    QList<DbElement>& list = m_db.elementSlots(section);
    m_countBefore = int(list.size());
    if (kind != Insert)
        m_before = list[element];
}

void ElementCommand::redo() {
    QList<DbElement>& list = m_db.elementSlots(m_section);
    switch (m_kind) {
    case Set:
        list[m_element] = m_after;
        break;
    case Insert:
        list.insert(m_element, m_after);
        break;
    case Remove:
        list[m_element] = DbElement();
        // Removing the last slot drops every empty slot at the end, so the
        // count ends one past the last element that holds data.
        if (m_element == list.size() - 1)
            while (!list.isEmpty() && list.last().isEmpty())
                list.removeLast();
        break;
    }
}

void ElementCommand::undo() {
    QList<DbElement>& list = m_db.elementSlots(m_section);
    switch (m_kind) {
    case Set:
        list[m_element] = m_before;
        break;
    case Insert:
        list.remove(m_element);
        break;
    case Remove:
        // Restores the slots that redo trimmed off the end before putting the old content back.
        // With 5 slots, element 4 removed and slots 2 and 3 empty, redo shrank the list to 2 and
        // resize brings it back to 5.
        list.resize(m_countBefore);
        list[m_element] = m_before;
        break;
    }
}
