/*
 * Treats the program as managed when a regular file exists at ../lib/vxg-editor/installed beside
 * the program folder.
 */
#include "selfupdate/InstallKind.h"

#include <QDir>
#include <QFileInfo>

QString InstallKind::MarkerPath(const QString& programDir) {
    return QDir::cleanPath(programDir + QStringLiteral("/../lib/vxg-editor/installed"));
}

bool InstallKind::IsManaged(const QString& programDir) {
    return QFileInfo(MarkerPath(programDir)).isFile();
}
