#pragma once
#include <QDir>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

// The picture files of one folder, listed once, for batches that look up a
// picture per texture: a lookup is a hash probe, so importing N textures from
// a folder of M files costs N + M, not N x M. Only the files a lookup
// answers with are asked whether they can be read.
class PictureFolder {
  public:
    // The files of a folder, by name only.
    using Lister = std::function<QStringList(const QString& folder)>;
    // Whether a file can be read.
    using ReadCheck = std::function<bool(const QString& path)>;

    explicit PictureFolder(const QString& folder, const Lister& lister = ListFiles,
                           const ReadCheck& readable = IsReadable);

    // The readable file named `baseName` plus any of PictureFile::Extensions()
    // in any letter case; empty when there is none. Of several, the first by
    // name (code unit order) wins.
    QString Find(const QString& baseName) const;

    static QStringList ListFiles(const QString& folder);
    static bool IsReadable(const QString& path);

  private:
    QDir m_dir;
    ReadCheck m_readable;
    QHash<QString, QStringList> m_candidates; // case-folded base name -> file names, sorted
};
