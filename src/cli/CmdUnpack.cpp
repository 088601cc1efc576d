#include "cli/CliArgs.h"
#include "cli/CliDatabase.h"
#include "cli/Command.h"
#include "db/DbStore.h"
#include "theme/ThemeUnpack.h"

#include <QTextStream>

namespace {

int Run(const QStringList& argv) {
    const QString name = QStringLiteral("unpack");
    CliArgs args(argv, {}, {});
    if (!args.expect(2, 2).ok())
        return CliDatabase::UsageError(name, args.error());
    const QString dir = args.positional()[1];
    if (!ThemeUnpack::CanUnpackInto(dir))
        return CliDatabase::UsageError(name, QStringLiteral("%1 exists and is not an empty folder").arg(dir));
    DbStore db;
    bool compressed = false;
    if (!CliDatabase::Load(db, args.positional()[0], compressed))
        return ExitFailure;
    QStringList notes;
    QString error;
    const bool ok = ThemeUnpack::Unpack(db, dir, notes, error);
    QTextStream err(stderr);
    for (const QString& note : notes)
        err << note << '\n';
    if (!ok) {
        err << error << '\n';
        return ExitFailure;
    }
    return ExitOk;
}

const CommandRegistrar registrar({QStringLiteral("unpack"), QStringLiteral("THEME DIR"),
                                  QStringLiteral("write a database as a folder of ordinary files (DIR new or empty)"),
                                  Run});

}  // namespace
