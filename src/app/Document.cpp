/*
 * Keeps the database and where it came from in step: Adopt takes in loaded content with its
 * origin, displayName picks the shown name, and Save records the target before writing.
 */
#include "app/Document.h"
#include "db/ContainerFormat.h"
#include "db/DatabaseFile.h"

void Document::Adopt(DbStore& loaded, const QString& path, const QString& source, bool compressed) {
    m_db.TakeContent(loaded);
    m_path = path;
    m_source = source;
    m_compressed = compressed;
}

QString Document::displayName() const {
    QString where = m_path.isEmpty() ? m_source : m_path;
    // The size > 1 test keeps a lone "/" intact, and "/themes/dark/" reaches LastPathComponent as
    // "/themes/dark".
    while (where.size() > 1 && (where.endsWith(u'/') || where.endsWith(u'\\')))
        where.chop(1); // a folder chosen as "theme/"
    return ContainerFormat::LastPathComponent(where);
}

DatabaseSave::SaveResult Document::Save(const QString& path) {
    m_path = path;
    m_source = path;
    const bool compressed = DatabaseFile::IsCompressedPath(path);
    DatabaseSave::SaveResult result = DatabaseSave::Save(m_db, path, compressed);
    // A failed write leaves m_compressed describing the file as it was last read or written.
    if (result.status == DbOk)
        m_compressed = compressed;
    return result;
}
