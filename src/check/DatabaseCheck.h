#pragma once
#include "db/CheckReport.h"

#include <QList>
#include <QString>

class GraphicDB;

// The check before flashing: every cross-reference and size a head unit
// would trip over, gathered from each layer's own record checks. The CLI's
// "check" and the editor's "Check database" both run this.
class DatabaseCheck {
  public:
    // `path` is the file the database was loaded from, for the descriptor
    // beside it; empty to leave the descriptor out.
    static QList<CheckReport::Problem> Run(const GraphicDB& db, const QString& path = {});
    // {"problems":[{"section","element","what"}]}, element -1 for a whole
    // section or the file, section "" for the file.
    static QByteArray ToJson(const QList<CheckReport::Problem>& problems);
};
