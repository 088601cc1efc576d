#include "texture/PictureFolder.h"
#include "texture/PictureFile.h"

#include <QSet>

namespace {

QString Key(QStringView baseName) { return baseName.toString().toCaseFolded(); }

}  // namespace

PictureFolder::PictureFolder(const QString& folder, const Lister& lister) : m_dir(folder)
{
    const QStringList extensions = PictureFile::Extensions();
    const QSet<QString> accepted(extensions.begin(), extensions.end());
    for (const QString& entry : lister(folder)) {
        const qsizetype dot = entry.lastIndexOf(QLatin1Char('.'));
        if (dot < 0 || !accepted.contains(entry.mid(dot + 1).toLower()))
            continue;
        QString& first = m_first[Key(QStringView(entry).left(dot))];
        if (first.isEmpty() || entry < first)
            first = entry;
    }
}

QString PictureFolder::Find(const QString& baseName) const
{
    const auto it = m_first.constFind(Key(baseName));
    return it == m_first.constEnd() ? QString() : m_dir.filePath(*it);
}

QStringList PictureFolder::ListReadableFiles(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Readable, QDir::NoSort);
}
