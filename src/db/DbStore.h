#pragma once
#include <QStringList>
#include "db/ContainerFormat.h"
#include "db/DbHeader.h"
#include "db/DbSection.h"
#include "db/DbStatus.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class ByteSink;
class ByteSource;

// One database file in memory: header, sections in file order, element slots.
// It stores bytes and knows nothing of what they mean. Loading and saving
// live here, without an edit history, so tools that only read or copy a
// database need nothing beyond the core library (GraphicDB adds the history).
class DbStore {
  public:
    DbStore();
    ~DbStore();
    DbStore(const DbStore&) = delete;
    DbStore& operator=(const DbStore&) = delete;

    // Plain container file (no bzip2 wrapping). Status codes as DbStatus; a
    // load or save that runs out of memory gives DbOutOfMemory, never a crash.
    int Load(const QString& path);
    // Container bytes from any source; `mapgfx` is the variant mark.
    int LoadFrom(ByteSource& in, bool mapgfx);
    int LoadBytes(const QByteArray& data, bool mapgfx);
    // Content built in memory (a theme folder packed), taken as if a file
    // holding it had been loaded: see ContainerFormat::AsWritten. DbTooLarge
    // when it would not fit a database file.
    int LoadContent(ContainerFormat::Content content, bool mapgfx);
    // The header and the sections with their slot counts, every slot empty:
    // for describing a file without holding it.
    int LoadLayoutFrom(ByteSource& in, bool mapgfx);
    // Writes the plain container atomically: a failure leaves any existing file intact.
    int Save(const QString& path);
    // Writes the container to `out`, then runs `commit` (which finishes the
    // target and returns a DbStatus). Only when both succeed do the section
    // sizes take the written values and the database count as saved.
    int SaveTo(ByteSink& out, const std::function<int()>& commit);
    void Clear();
    // Takes over everything `loaded` holds (header, sections, variant mark),
    // leaving it empty, as if freshly loaded: how a database read on the
    // side replaces this one only once the read has succeeded.
    void TakeContent(DbStore& loaded);

    // The most a load may unpack and hold, in bytes (file, unpacked stream and
    // slot table); above it the load gives DbOutOfMemory. A damaged or hostile
    // file thus cannot make a load take the machine's memory.
    qint64 LoadLimit() const { return m_loadLimit; }
    void SetLoadLimit(qint64 bytes) { m_loadLimit = bytes; }
    bool IsMapgfx() const { return m_mapgfx; }
    // What the loaded file holds that saving does not give back (see
    // ContainerFormat::Content::unkept); empty for a file saved by us.
    const QStringList& LoadNotes() const { return m_loadNotes; }

    DbHeader GetHeader() const { return m_header; }
    void SetHeader(const DbHeader& header) { m_header = header; }

    int GetSectionCount() const { return int(m_sections.size()); }
    // Up to 8 characters, shorter when the name holds a zero byte; null when out of range.
    QByteArray GetSectionName(int section) const;
    // All 8 bytes of the name as stored, zero bytes and what follows them
    // included; null when out of range. For tools that must write it back exactly.
    QByteArray GetSectionStoredName(int section) const;
    // False when out of range.
    bool GetSectionInfo(int section, DbSectionInfo& info) const;
    int FindSection(const QByteArray& name) const;

    int GetElementCount(int section) const;
    bool HasElement(int section, int element) const;
    // A copy of the element's bytes; empty for an empty slot or a bad index.
    QByteArray GetElement(int section, int element) const;
    // A copy of at most the first `length` bytes: a record's header without
    // copying the megabytes of pixels behind it.
    QByteArray GetElementHead(int section, int element, qsizetype length) const;
    int FirstFreeElement(int section) const;

    // For tools that change a loaded database, save it and end, with no
    // edit history (the editor changes elements through GraphicDB).
    // OverwriteElement writes `bytes` over an element of the same length
    // where it lies in the loaded file, so a batch that rewrites most of a
    // large database needs no second copy of it; false, with nothing done,
    // when the element does not lie in a file this store read itself or the
    // length differs. ReplaceElement stores `bytes` in the slot.
    bool OverwriteElement(int section, int element, const QByteArray& bytes);
    int ReplaceElement(int section, int element, const QByteArray& bytes);

  private:
    friend class GraphicDB; // whose undo commands change the slots
    QList<DbElement>& elementSlots(int section) { return m_sections[section].elements; }
    bool validSection(int section) const { return section >= 0 && section < m_sections.size(); }

    // Empties the database, then fills it from what `read` parses.
    int load(bool mapgfx, const std::function<int(ContainerFormat::Content&)>& read);

    DbHeader m_header;
    QList<DbSection> m_sections;
    bool m_mapgfx = false;
    QStringList m_loadNotes;
    // The sections' file buffer was read by this store and nothing outside
    // holds it (LoadBytes shares the caller's array instead).
    bool m_ownsBuffer = false;
    qint64 m_loadLimit;
};
