#include "db/GraphicDB.h"
#include "db/ElementCommand.h"

GraphicDB::GraphicDB() : m_history(std::make_unique<QUndoStack>()) {}

GraphicDB::~GraphicDB() = default;

bool GraphicDB::IsModified() const { return !m_history->isClean(); }

int GraphicDB::SetElement(int section, int element, const QByteArray& bytes, const QString& what) {
    if (!validSection(section))
        return DbBadSection;
    if (element < 0 || element >= GetElementCount(section))
        return DbBadElement;
    m_history->push(new ElementCommand(*this, ElementCommand::Set, section, element, bytes, what));
    return DbOk;
}

int GraphicDB::InsertElement(int section, int element, const QByteArray& bytes) {
    if (!validSection(section))
        return DbBadSection;
    if (element < 0 || element > GetElementCount(section))
        return DbBadElement;
    m_history->push(new ElementCommand(*this, ElementCommand::Insert, section, element, bytes));
    return DbOk;
}

int GraphicDB::RemoveElement(int section, int element) {
    if (!validSection(section))
        return DbBadSection;
    if (element < 0 || element >= GetElementCount(section))
        return DbBadElement;
    m_history->push(new ElementCommand(*this, ElementCommand::Remove, section, element, {}));
    return DbOk;
}
