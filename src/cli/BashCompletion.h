#pragma once
#include "cli/Command.h"

#include <QList>
#include <QString>

// The bash completion script for vxgtool (shellcheck-clean), written from the
// commands as they are declared, so it offers every command and option.
class BashCompletion {
  public:
    static QString Render(const QList<Command>& commands);
};
