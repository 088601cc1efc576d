#pragma once
#include "cli/Command.h"

#include <QList>
#include <QString>

// The vxgtool manual page (troff, man(7) macros), written from the commands
// as they are registered, so the page lists every command with its options.
class ManualPage {
  public:
    static QString Render(const QList<Command>& commands, const QString& version, const QString& date);

  private:
    static QString escape(QString text);
};
