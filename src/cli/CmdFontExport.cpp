#include "cli/CliArgs.h"
#include "cli/CliDatabase.h"
#include "cli/CmdFontSupport.h"
#include "cli/Command.h"
#include "db/GraphicDB.h"
#include "font/FontStripFile.h"

#include <QTextStream>

namespace {

int Run(const QStringList& argv) {
    const QString name = QStringLiteral("font-export");
    CliArgs args(argv, {}, {});
    if (!args.expect(3, 3).ok())
        return CliDatabase::UsageError(name, args.error());
    GraphicDB db;
    CmdFontSupport::Target target;
    if (const int status = CmdFontSupport::Load(args, name, db, target, true))
        return status;
    const QString path = args.positional()[2];
    QString why;
    const auto result = FontStripFile::Export(db, target.section, target.element, path, &why);
    if (result != FontStripFile::Result::Done) {
        QTextStream(stderr) << FontStripFile::Message(result, path, true, why) << '\n';
        return ExitFailure;
    }
    return ExitOk;
}

const CommandRegistrar registrar({QStringLiteral("font-export"), QStringLiteral("FILE INDEX OUT.bmp"),
                                  QStringLiteral("write a base font as its glyph strip (32-bit BMP)"), Run});

}  // namespace
