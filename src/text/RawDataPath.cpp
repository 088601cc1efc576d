#include "text/RawDataPath.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
QString refused(const QString& name, const QString& why) {
    return QStringLiteral("The entry name \"%1\" is refused: %2.").arg(name, why);
}
} // namespace

QString RawDataPath::Resolve(const QString& folder, const QString& entryName, QString& error) {
    QString name = entryName;
    name.replace(u'\\', u'/');
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (name.startsWith(u'/')) {
        error = refused(entryName, QStringLiteral("it is an absolute path"));
        return {};
    }
    if (drive.match(name).hasMatch()) {
        error = refused(entryName, QStringLiteral("it starts with a drive letter"));
        return {};
    }
    if (name.split(u'/').contains(QStringLiteral(".."))) {
        error = refused(entryName, QStringLiteral("it leads out of the chosen folder (\"..\")"));
        return {};
    }
    const QString clean = QDir::cleanPath(name);
    if (name.isEmpty() || name.endsWith(u'/') || clean.isEmpty() || clean == QStringLiteral(".")) {
        error = refused(entryName, QStringLiteral("it names no file"));
        return {};
    }
    // Joined by hand: QDir::filePath takes a name starting with ":" for a
    // resource path and would return it instead of a file in the folder.
    const QString base = QDir::fromNativeSeparators(folder);
    return QDir::toNativeSeparators(base.endsWith(u'/') ? base + clean : base + u'/' + clean);
}

bool RawDataPath::StaysInside(const QString& folder, const QString& path) {
    // A name directly in the folder that is there and no link lies inside it
    // wherever the folder's own path leads: one look at the name instead of
    // resolving both paths part by part (a theme folder asks for thousands).
    const QFileInfo entry(path);
    if (QDir::cleanPath(entry.path()) == QDir::cleanPath(QDir::fromNativeSeparators(folder)) &&
        !entry.isSymLink() && entry.exists())
        return true;
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty())
        return false;
    // Follow links on the longest part of the path that exists.
    QFileInfo existing(path);
    QString rest;
    while (!existing.exists() && !existing.isSymLink()) {
        rest = existing.fileName() + (rest.isEmpty() ? QString() : u'/' + rest);
        const QString parent = existing.path();
        if (parent == existing.filePath())
            return false;
        existing = QFileInfo(parent);
    }
    const QString resolved = existing.canonicalFilePath();
    if (resolved.isEmpty())
        return false; // a dangling link: its target is unknown, so refuse
    const QString full = rest.isEmpty() ? resolved : resolved + u'/' + rest;
    return full == root || full.startsWith(root.endsWith(u'/') ? root : root + u'/');
}
