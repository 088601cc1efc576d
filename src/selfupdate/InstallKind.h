#pragma once
#include <QString>

// Whether the running program belongs to an installed tree (a package or an
// install step put it there, with a marker file beside its libraries) rather
// than to a folder the user unpacked or built: an installed program is
// updated the way it was installed, never by replacing its own files.
class InstallKind {
  public:
    static bool IsManaged(const QString& programDir);
    static QString MarkerPath(const QString& programDir);
};
