/*
 * Keeps a DbStore together with an undo stack. Element edits are checked here and then pushed as
 * ElementCommand objects, which the stack runs and can undo. Loading, clearing or taking content
 * replaces the store directly and empties the history, since earlier commands no longer fit the
 * new content. IsModified compares the stack with its clean mark, which a successful save sets.
 */
#include "db/GraphicDB.h"
#include "db/ElementCommand.h"
#include "db/ByteSink.h"
#include "db/ByteSource.h"

GraphicDB::GraphicDB() : m_history(std::make_unique<QUndoStack>()) {}

GraphicDB::~GraphicDB() = default;

bool GraphicDB::IsModified() const {
    return !m_history->isClean();
}

int GraphicDB::SetElement(int section, int element, const QByteArray& bytes, const QString& what) {
    if (!m_store.validSection(section))
        return DbBadSection;
    if (element < 0 || element >= GetElementCount(section))
        return DbBadElement;
    m_history->push(new ElementCommand(*this, ElementCommand::Set, section, element, bytes, what));
    return DbOk;
}

int GraphicDB::InsertElement(int section, int element, const QByteArray& bytes) {
    if (!m_store.validSection(section))
        return DbBadSection;
    // element may equal the count, e.g. 3 in a section of 3 elements, which appends at the end.
    if (element < 0 || element > GetElementCount(section))
        return DbBadElement;
    m_history->push(new ElementCommand(*this, ElementCommand::Insert, section, element, bytes));
    return DbOk;
}

int GraphicDB::RemoveElement(int section, int element) {
    if (!m_store.validSection(section))
        return DbBadSection;
    if (element < 0 || element >= GetElementCount(section))
        return DbBadElement;
    m_history->push(new ElementCommand(*this, ElementCommand::Remove, section, element, {}));
    return DbOk;
}

// Clearing the history also leaves the stack clean, so freshly loaded content counts as
// unmodified; the status passes through even when the load failed.
int GraphicDB::replaced(int status) {
    m_history->clear();
    return status;
}

int GraphicDB::Load(const QString& path) {
    return replaced(m_store.Load(path));
}
int GraphicDB::LoadFrom(ByteSource& in, bool mapgfx) {
    return replaced(m_store.LoadFrom(in, mapgfx));
}
int GraphicDB::LoadBytes(const QByteArray& data, bool mapgfx) {
    return replaced(m_store.LoadBytes(data, mapgfx));
}

void GraphicDB::Clear() {
    m_store.Clear();
    replaced(DbOk);
}

void GraphicDB::TakeContent(DbStore& loaded) {
    m_store.TakeContent(loaded);
    replaced(DbOk);
}

int GraphicDB::Save(const QString& path) {
    return SaveWith([&path](DbStore& store) { return store.Save(path); });
}

int GraphicDB::SaveTo(ByteSink& out, const std::function<int()>& commit) {
    return SaveWith([&](DbStore& store) { return store.SaveTo(out, commit); });
}

int GraphicDB::SaveWith(const std::function<int(DbStore&)>& save) {
    const int status = save(m_store);
    if (status == DbOk)
        m_history->setClean();
    return status;
}
