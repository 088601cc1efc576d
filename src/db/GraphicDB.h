#pragma once
#include "db/DbStore.h"

#include <QUndoStack>
#include <functional>
#include <memory>

class ByteSink;
class ByteSource;

// The database as the editor and the editing commands see it. It holds its
// store and lets nothing change an element but an undoable command on
// history(): set, insert, remove. The modified flag follows that history, so
// undoing back to the saved state clears it. Tools that only read take
// store(); loading, clearing or taking over content starts a new history.
class GraphicDB {
  public:
    GraphicDB();
    ~GraphicDB();
    GraphicDB(const GraphicDB&) = delete;
    GraphicDB& operator=(const GraphicDB&) = delete;

    // The database as it stands, for code that reads it (tools, reports, exports).
    const DbStore& store() const { return m_store; }

    bool IsModified() const;

    // `what` names the change in the history ("Change Top of BKGD_0000").
    int SetElement(int section, int element, const QByteArray& bytes, const QString& what = {});
    int InsertElement(int section, int element, const QByteArray& bytes);
    int RemoveElement(int section, int element);

    // Undo/redo of element changes; reset by Load and Clear. Group several
    // changes of one user action with history()->beginMacro()/endMacro().
    QUndoStack* history() { return m_history.get(); }

    // Whole content: each of these starts a new history.
    int Load(const QString& path);
    int LoadFrom(ByteSource& in, bool mapgfx);
    int LoadBytes(const QByteArray& data, bool mapgfx);
    void Clear();
    void TakeContent(DbStore& loaded);

    // Saving: on success the history's current state is the saved one.
    int Save(const QString& path);
    int SaveTo(ByteSink& out, const std::function<int()>& commit);
    // Runs a save written for any store (one that also writes a descriptor,
    // or packs the file) on this one; a DbOk result marks it saved.
    int SaveWith(const std::function<int(DbStore&)>& save);

    // Reading, as DbStore gives it.
    qint64 LoadLimit() const { return m_store.LoadLimit(); }
    void SetLoadLimit(qint64 bytes) { m_store.SetLoadLimit(bytes); }
    bool IsMapgfx() const { return m_store.IsMapgfx(); }
    const QStringList& LoadNotes() const { return m_store.LoadNotes(); }
    DbHeader GetHeader() const { return m_store.GetHeader(); }
    void SetHeader(const DbHeader& header) { m_store.SetHeader(header); }
    int GetSectionCount() const { return m_store.GetSectionCount(); }
    QByteArray GetSectionName(int section) const { return m_store.GetSectionName(section); }
    QByteArray GetSectionStoredName(int section) const { return m_store.GetSectionStoredName(section); }
    bool GetSectionInfo(int section, DbSectionInfo& info) const {
        return m_store.GetSectionInfo(section, info);
    }
    int FindSection(const QByteArray& name) const { return m_store.FindSection(name); }
    int GetElementCount(int section) const { return m_store.GetElementCount(section); }
    bool HasElement(int section, int element) const { return m_store.HasElement(section, element); }
    QByteArray GetElement(int section, int element) const { return m_store.GetElement(section, element); }
    QByteArray GetElementHead(int section, int element, qsizetype length) const {
        return m_store.GetElementHead(section, element, length);
    }
    int FirstFreeElement(int section) const { return m_store.FirstFreeElement(section); }

  private:
    friend class ElementCommand; // the one writer of element slots
    QList<DbElement>& elementSlots(int section) { return m_store.elementSlots(section); }
    // Loads, clears and take-overs give a new history.
    int replaced(int status);

    DbStore m_store;
    std::unique_ptr<QUndoStack> m_history;
};
