#include "db/GraphicDB.h"
#include "db/AtomicFile.h"
#include "db/ContainerFormat.h"
#include "db/ElementCommand.h"

#include <QFile>

GraphicDB::GraphicDB() : m_header(DbHeader::Default()), m_history(std::make_unique<QUndoStack>()) {}

GraphicDB::~GraphicDB() = default;

int GraphicDB::Load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return DbCannotOpen;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        Clear();
        return DbTooShort;
    }
    return LoadBytes(bytes, ContainerFormat::IsMapgfxPath(path));
}

int GraphicDB::LoadBytes(const QByteArray& data, bool mapgfx) {
    Clear();
    m_mapgfx = mapgfx;
    ContainerFormat::Content content;
    const int status = ContainerFormat::Read(data, mapgfx, content);
    if (status != DbOk) {
        // The header stays as far as it was read, like the sections, it is
        // replaced by the next successful load.
        return status;
    }
    m_header = content.header;
    m_sections = std::move(content.sections);
    return DbOk;
}

int GraphicDB::Save(const QString& path) {
    return SaveThrough([&path](const QByteArray& bytes) { return AtomicFile::Write(path, bytes); });
}

int GraphicDB::SaveThrough(const ContainerWriter& write) {
    QList<DbSection> sections = m_sections;  // sizes change only when the write succeeds
    const int status = write(ContainerFormat::Write(m_header, sections, m_mapgfx));
    if (status != DbOk)
        return status;
    m_sections = std::move(sections);
    m_history->setClean();
    return DbOk;
}

void GraphicDB::Clear() {
    m_header = DbHeader::Default();
    m_sections.clear();
    m_mapgfx = false;
    m_history->clear();
}

bool GraphicDB::IsModified() const { return !m_history->isClean(); }

QByteArray GraphicDB::GetSectionName(int section) const {
    if (!validSection(section))
        return {};
    const QByteArray& name = m_sections[section].name;
    return QByteArray(name.constData(), int(qstrnlen(name.constData(), qMin<qsizetype>(8, name.size()))));
}

bool GraphicDB::GetSectionInfo(int section, DbSectionInfo& info) const {
    if (!validSection(section))
        return false;
    info = {GetSectionName(section), m_sections[section].size, m_sections[section].count()};
    return true;
}

int GraphicDB::FindSection(const QByteArray& name) const {
    const qsizetype n = qMin<qsizetype>(name.size(), 8);
    for (int i = 0; i < m_sections.size(); ++i)
        if (m_sections[i].name.left(n) == name.left(n))
            return i;
    return -1;
}

int GraphicDB::GetElementCount(int section) const {
    return validSection(section) ? m_sections[section].count() : DbBadSection;
}

bool GraphicDB::HasElement(int section, int element) const {
    return validSection(section) && element >= 0 && element < m_sections[section].count() &&
           !m_sections[section].elements[element].isEmpty();
}

QByteArray GraphicDB::GetElement(int section, int element) const {
    return HasElement(section, element) ? m_sections[section].elements[element] : QByteArray();
}

int GraphicDB::SetElement(int section, int element, const QByteArray& bytes) {
    if (!validSection(section))
        return DbBadSection;
    if (element < 0 || element >= m_sections[section].count())
        return DbBadElement;
    m_history->push(new ElementCommand(*this, ElementCommand::Set, section, element, bytes));
    return DbOk;
}

int GraphicDB::InsertElement(int section, int element, const QByteArray& bytes) {
    if (!validSection(section))
        return DbBadSection;
    if (element < 0 || element > m_sections[section].count())
        return DbBadElement;
    m_history->push(new ElementCommand(*this, ElementCommand::Insert, section, element, bytes));
    return DbOk;
}

int GraphicDB::RemoveElement(int section, int element) {
    if (!validSection(section))
        return DbBadSection;
    if (element < 0 || element >= m_sections[section].count())
        return DbBadElement;
    m_history->push(new ElementCommand(*this, ElementCommand::Remove, section, element, {}));
    return DbOk;
}

int GraphicDB::FirstFreeElement(int section) const {
    if (!validSection(section))
        return DbBadSection;
    const QList<DbElement>& list = m_sections[section].elements;
    for (int i = 0; i < list.size(); ++i)
        if (list[i].isEmpty())
            return i;
    return int(list.size());
}
