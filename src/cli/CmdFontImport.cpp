#include "cli/CliArgs.h"
#include "cli/CliDatabase.h"
#include "cli/CmdFontSupport.h"
#include "cli/Command.h"
#include "db/GraphicDB.h"
#include "font/FontStripFile.h"

#include <QTextStream>

namespace {

int Run(const QStringList& argv) {
    const QString name = QStringLiteral("font-import");
    CliArgs args(argv, {}, {QStringLiteral("-o")});
    if (!args.expect(3, 3).ok())
        return CliDatabase::UsageError(name, args.error());
    if (!args.has(QStringLiteral("-o")))
        return CliDatabase::UsageError(name, QStringLiteral("-o OUT is required"));
    GraphicDB db;
    CmdFontSupport::Target target;
    if (const int status = CmdFontSupport::Load(args, name, db, target, false))
        return status;
    const QString path = args.positional()[2];
    QString why;
    const auto result = FontStripFile::Import(db, target.section, target.element, path, &why);
    if (result != FontStripFile::Result::Done) {
        QTextStream(stderr) << FontStripFile::Message(result, path, false, why) << '\n';
        return ExitFailure;
    }
    return CliDatabase::Save(db, args.option(QStringLiteral("-o"))) ? ExitOk : ExitFailure;
}

const CommandRegistrar registrar({QStringLiteral("font-import"), QStringLiteral("FILE INDEX STRIP -o OUT"),
                                  QStringLiteral("rebuild a base font from a glyph strip picture"), Run});

}  // namespace
