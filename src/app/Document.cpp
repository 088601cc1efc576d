#include "app/Document.h"
#include "db/DatabaseFile.h"

void Document::Adopt(DbStore& loaded, const QString& path, const QString& source, bool compressed) {
    m_db.TakeContent(loaded);
    m_path = path;
    m_source = source;
    m_compressed = compressed;
}

DatabaseSave::SaveResult Document::Save(const QString& path) {
    m_path = path;
    m_source = path;
    const bool compressed = DatabaseFile::IsCompressedPath(path);
    DatabaseSave::SaveResult result = DatabaseSave::Save(m_db, path, compressed);
    if (result.status == DbOk)
        m_compressed = compressed;
    return result;
}
