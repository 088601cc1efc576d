/*
 * Indexes one folder's picture files by case-folded base name, so each Find is a hash lookup. Only
 * the candidates for that name are tested for readability, in sorted order.
 */
#include "texture/PictureFolder.h"
#include "texture/PictureFile.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace {

QString Key(QStringView baseName) {
    return baseName.toString().toCaseFolded();
}

} // namespace

PictureFolder::PictureFolder(const QString& folder, const Lister& lister, const ReadCheck& readable)
    : m_dir(folder), m_readable(readable) {
    const QStringList extensions = PictureFile::Extensions();
    const QSet<QString> accepted(extensions.begin(), extensions.end());
    for (const QString& entry : lister(folder)) {
        const qsizetype dot = entry.lastIndexOf(QLatin1Char('.'));
        // Names without a dot are skipped. Only the extension is lower-cased; the base name is
        // case-folded for the key.
        if (dot >= 0 && accepted.contains(entry.mid(dot + 1).toLower()))
            m_candidates[Key(QStringView(entry).left(dot))].append(entry);
    }
    // Sorting fixes which file wins: "Wall.PNG" comes before "wall.bmp", since 'W' is below 'w'.
    for (QStringList& names : m_candidates)
        std::sort(names.begin(), names.end());
}

QString PictureFolder::Find(const QString& baseName) const {
    for (const QString& name : m_candidates.value(Key(baseName))) {
        const QString path = m_dir.filePath(name);
        if (m_readable(path))
            return path;
    }
    return {};
}

QStringList PictureFolder::ListFiles(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::NoSort);
}

bool PictureFolder::IsReadable(const QString& path) {
    return QFileInfo(path).isReadable();
}
