/*
 * Holds one database in memory and moves it to and from containers through ContainerFormat. Every
 * load goes through load(), which first empties the store, installs the header, sections and notes
 * only once the reader succeeds, and turns an allocation failure into DbOutOfMemory. SaveTo
 * writes, runs the caller's commit and only then records the written section sizes. Accessors
 * check indices and hand out copies, because elements may be views into a section's storage.
 * OverwriteElement writes into that storage only when this store read the buffer itself.
 */
#include "db/DbStore.h"
#include "db/AtomicFile.h"
#include "db/ContainerFormat.h"
#include "db/FileSink.h"
#include "db/FileSource.h"
#include "db/RegularFile.h"

#include <QFile>

#include <cstring>
#include <new>

DbStore::DbStore() : m_header(DbHeader::Default()), m_loadLimit(ContainerFormat::DefaultLoadLimit) {}

DbStore::~DbStore() = default;

int DbStore::Load(const QString& path) {
    QFile file(path);
    if (!RegularFile::Open(file))
        return DbCannotOpen;
    FileSource source(file);
    return LoadFrom(source, ContainerFormat::IsMapgfxPath(path));
}

// m_ownsBuffer stays false, as load() left it, because the elements may view into the caller's
// array, which OverwriteElement must not write through.
int DbStore::LoadBytes(const QByteArray& data, bool mapgfx) {
    return load(mapgfx, [&](ContainerFormat::Content& content) {
        return ContainerFormat::Read(data, mapgfx, content, m_loadLimit);
    });
}

int DbStore::LoadContent(ContainerFormat::Content content, bool mapgfx) {
    return load(mapgfx, [&](ContainerFormat::Content& loaded) {
        // AsWritten sets sizes, names and padding as a written-and-reread file would have them,
        // and fails only when the content does not fit its 32-bit fields.
        if (!ContainerFormat::AsWritten(content, mapgfx))
            return int(DbTooLarge);
        loaded = std::move(content);
        return int(DbOk);
    });
}

int DbStore::LoadLayoutFrom(ByteSource& in, bool mapgfx) {
    return load(mapgfx, [&](ContainerFormat::Content& content) {
        return ContainerFormat::ReadLayout(in, mapgfx, content, m_loadLimit);
    });
}

int DbStore::LoadFrom(ByteSource& in, bool mapgfx) {
    const int status = load(mapgfx, [&](ContainerFormat::Content& content) {
        return ContainerFormat::Read(in, mapgfx, content, m_loadLimit);
    });
    // Only a successful stream read marks the buffer as this store's own.
    m_ownsBuffer = status == DbOk;
    return status;
}

int DbStore::load(bool mapgfx, const std::function<int(ContainerFormat::Content&)>& read) {
    // Clearing first means a failed load leaves an empty default store, never a mix of old and new
    // content; the variant is set afterwards because Clear resets it.
    Clear();
    m_mapgfx = mapgfx;
    try {
        ContainerFormat::Content content;
        const int status = read(content);
        if (status != DbOk)
            return status;
        m_header = content.header;
        m_sections = std::move(content.sections);
        m_loadNotes = content.unkept;
        return DbOk;
    } catch (const std::bad_alloc&) {
        // Drops whatever was installed before the allocation failed, keeping the requested variant
        // mark.
        Clear();
        m_mapgfx = mapgfx;
        return DbOutOfMemory;
    }
}

int DbStore::Save(const QString& path) {
    AtomicFile file(path);
    if (!file.open())
        return file.status();
    FileSink sink(file);
    const int status =
        SaveTo(sink, [&] { return sink.flush() && file.commit() ? int(DbOk) : int(DbWriteFailed); });
    // When saving failed and the file reports its own error, that error wins over the generic
    // status.
    return status != DbOk && file.status() != DbOk ? file.status() : status;
}

int DbStore::SaveTo(ByteSink& out, const std::function<int()>& commit) {
    // Checked before any byte is written, so a database too large for its fields gives DbTooLarge
    // with the sink untouched.
    if (!ContainerFormat::Fits(m_sections, m_mapgfx))
        return DbTooLarge;
    QList<quint64> sizes;
    try {
        if (!ContainerFormat::Write(m_header, m_sections, m_mapgfx, out, sizes))
            return DbWriteFailed;
        if (const int status = commit(); status != DbOk)
            return status;
    } catch (const std::bad_alloc&) {
        return DbOutOfMemory;
    }
    // Reached only after a successful commit, so a failed save keeps the sizes as last read or
    // written.
    for (qsizetype i = 0; i < m_sections.size(); ++i)
        m_sections[i].size = sizes[i];
    return DbOk;
}

void DbStore::Clear() {
    m_header = DbHeader::Default();
    m_sections.clear();
    m_mapgfx = false;
    m_ownsBuffer = false;
    m_loadNotes.clear();
}

void DbStore::TakeContent(DbStore& loaded) {
    m_header = loaded.m_header;
    m_sections = std::move(loaded.m_sections);
    m_mapgfx = loaded.m_mapgfx;
    m_ownsBuffer = loaded.m_ownsBuffer;
    m_loadNotes = loaded.m_loadNotes;
    loaded.Clear();
}

QByteArray DbStore::GetSectionName(int section) const {
    if (!validSection(section))
        return {};
    const QByteArray& name = m_sections[section].name;
    // Cut at the first zero byte: a stored name "ABC", a zero byte and "DEF" gives "ABC".
    return QByteArray(name.constData(), int(qstrnlen(name.constData(), qMin<qsizetype>(8, name.size()))));
}

QByteArray DbStore::GetSectionStoredName(int section) const {
    // Pads a short name with zero bytes to 8 and cuts a longer one: "TEX" becomes "TEX" followed
    // by five zero bytes.
    return validSection(section) ? m_sections[section].name.leftJustified(8, '\0', true) : QByteArray();
}

bool DbStore::GetSectionInfo(int section, DbSectionInfo& info) const {
    if (!validSection(section))
        return false;
    info = {GetSectionName(section), m_sections[section].size, m_sections[section].count()};
    return true;
}

int DbStore::FindSection(const QByteArray& name) const {
    // Only the first min(length, 8) bytes are compared, and the first match in file order wins:
    // "TX" finds a section named "TX000001", and an empty name matches section 0.
    const qsizetype n = qMin<qsizetype>(name.size(), 8);
    for (int i = 0; i < m_sections.size(); ++i)
        if (m_sections[i].name.left(n) == name.left(n))
            return i;
    return -1;
}

int DbStore::GetElementCount(int section) const {
    // A bad index gives the negative DbBadSection, so callers must check the sign before using the
    // count.
    return validSection(section) ? m_sections[section].count() : DbBadSection;
}

bool DbStore::HasElement(int section, int element) const {
    return validSection(section) && element >= 0 && element < m_sections[section].count() &&
           !m_sections[section].elements[element].isEmpty();
}

QByteArray DbStore::GetElement(int section, int element) const {
    if (!HasElement(section, element))
        return {};
    // A loaded element is a view into its section's file buffer: the caller
    // gets bytes of its own, never a pointer into the database.
    const DbSection& s = m_sections[section];
    const QByteArray& e = s.elements[element];
    // An element counts as a view when its data pointer lies inside the section's storage; such
    // bytes are copied out.
    const bool view =
        e.constData() >= s.storage.constData() && e.constData() < s.storage.constData() + s.storage.size();
    return view ? QByteArray(e.constData(), e.size()) : e;
}

bool DbStore::OverwriteElement(int section, int element, const QByteArray& bytes) {
    if (!m_ownsBuffer || !HasElement(section, element))
        return false;
    const DbSection& s = m_sections[section];
    const QByteArray& e = s.elements[element];
    const char* const begin = s.storage.constData();
    // Also rejects elements set after the load, which own their bytes and lie outside the storage.
    if (bytes.size() != e.size() || e.constData() < begin ||
        e.constData() + e.size() > begin + s.storage.size())
        return false;
    // The buffer is shared by this store's sections alone, and the element
    // is a view into it: writing through the view changes nobody else's bytes.
    std::memcpy(const_cast<char*>(e.constData()), bytes.constData(), size_t(bytes.size()));
    return true;
}

int DbStore::ReplaceElement(int section, int element, const QByteArray& bytes) {
    if (!validSection(section))
        return DbBadSection;
    if (element < 0 || element >= GetElementCount(section))
        return DbBadElement;
    // Not limited to loaded buffers: the slot now holds `bytes`, and an empty array empties the
    // slot.
    m_sections[section].elements[element] = bytes;
    return DbOk;
}

QByteArray DbStore::GetElementHead(int section, int element, qsizetype length) const {
    if (!HasElement(section, element) || length <= 0)
        return {};
    const QByteArray& e = m_sections[section].elements[element];
    // Capped at the element's size: asking for 100 bytes of a 40-byte element gives 40.
    return QByteArray(e.constData(), qMin(length, e.size()));
}

int DbStore::FirstFreeElement(int section) const {
    if (!validSection(section))
        return DbBadSection;
    const QList<DbElement>& list = m_sections[section].elements;
    for (int i = 0; i < list.size(); ++i)
        if (list[i].isEmpty())
            return i;
    // With no empty slot, the result is one past the last index: three filled slots give 3.
    return int(list.size());
}
