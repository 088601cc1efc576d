#pragma once
#include "db/GraphicDB.h"
#include "descriptor/DatabaseSave.h"

#include <QString>

class DbStore;

// The database the editor works on, with where it came from: its file
// (none for a theme folder opened as a database, which saving then asks
// for), whether that file is compressed, and the edit history. It holds no
// widgets; the window and its document manager show and change it.
class Document {
  public:
    GraphicDB& database() { return m_db; }
    const GraphicDB& database() const { return m_db; }
    // The file that Save writes in place; empty until the document has one.
    QString path() const { return m_path; }
    // The file or folder the content was read from.
    QString source() const { return m_source; }
    bool compressed() const { return m_compressed; }
    // What the title and the tree's root call the document: its file's name,
    // else the name of the folder it was read from; empty before anything is open.
    QString displayName() const;
    bool IsModified() const { return m_db.IsModified(); }

    // Replaces the content and the history with what `loaded` holds.
    void Adopt(DbStore& loaded, const QString& path, const QString& source, bool compressed);
    // Writes the database to `path` with its descriptor, compressed exactly
    // when the name ends in ".bz2", so every file written reads back as what
    // its name says. `path` becomes the document's file whatever the result,
    // so the next save tries the same place.
    DatabaseSave::SaveResult Save(const QString& path);

  private:
    GraphicDB m_db;
    QString m_path;
    QString m_source;
    bool m_compressed = false;
};
