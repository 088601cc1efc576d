#pragma once
#include <QDir>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

// The picture files of one folder, listed once, for batches that look up a
// picture per texture: a lookup is a hash probe, so importing N textures from
// a folder of M files costs N + M, not N x M, and touches the disk only to
// read the pictures themselves.
class PictureFolder {
public:
    // The readable files of a folder, by name only.
    using Lister = std::function<QStringList(const QString& folder)>;

    explicit PictureFolder(const QString& folder, const Lister& lister = ListReadableFiles);

    // The file named `baseName` plus any of PictureFile::Extensions() in any
    // letter case; empty when there is none. Of several, the first by name
    // (code unit order) wins.
    QString Find(const QString& baseName) const;

    static QStringList ListReadableFiles(const QString& folder);

private:
    QDir m_dir;
    QHash<QString, QString> m_first;  // case-folded base name -> winning file name
};
