#include "db/ElementCommand.h"
#include "db/GraphicDB.h"

namespace {
QString describe(ElementCommand::Kind kind, int section, int element) {
    static const char* verbs[] = {"Change", "Insert", "Remove"};
    return QStringLiteral("%1 element %2 of section %3")
        .arg(QLatin1String(verbs[kind]), QString::number(element, 16).toUpper().rightJustified(4, u'0'))
        .arg(section);
}
}  // namespace

ElementCommand::ElementCommand(GraphicDB& db, Kind kind, int section, int element, DbElement bytes)
    : m_db(db), m_kind(kind), m_section(section), m_element(element), m_after(std::move(bytes)) {
    setText(describe(kind, section, element));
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
        list.resize(m_countBefore);
        list[m_element] = m_before;
        break;
    }
}
