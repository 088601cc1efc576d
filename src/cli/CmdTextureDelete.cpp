#include "cli/CliArgs.h"
#include "cli/CliDatabase.h"
#include "cli/CmdTextureSupport.h"
#include "cli/Command.h"
#include "db/GraphicDB.h"
#include "texture/TextureSlots.h"

#include <QTextStream>

namespace {

int Run(const QStringList& argv)
{
    const QString name = QStringLiteral("texture-delete");
    CliArgs args(argv, {}, {QStringLiteral("-o")});
    if (!args.expect(2, 2).ok())
        return CliDatabase::UsageError(name, args.error());
    if (!args.has(QStringLiteral("-o")))
        return CliDatabase::UsageError(name, QStringLiteral("-o OUT is required"));
    int index = 0;
    if (!CliArgs::ParseIndex(args.positional()[1], index))
        return CliDatabase::UsageError(name, QStringLiteral("bad texture index %1").arg(args.positional()[1]));
    GraphicDB db;
    bool compressed = false;
    if (CliDatabase::LoadSection(db, args.positional()[0], QByteArrayLiteral("TXUR"), compressed) < 0)
        return ExitFailure;
    QTextStream err(stderr);
    const TextureSlots::DeleteResult result = TextureSlots::DeleteTexture(db, index);
    if (!result.ok) {
        if (!result.usedBy.isEmpty())
            err << TextureSlots::UsedMessage(index, result.usedBy) << '\n';
        else
            err << "No texture " << QString::asprintf("%04X", index) << '\n';
        return ExitFailure;
    }
    err.flush();
    if (!CliDatabase::Save(db, args.option(QStringLiteral("-o")), compressed))
        return ExitFailure;
    QTextStream(stdout) << "Deleted " << CmdTextureSupport::FileBase(index) << '\n';
    return ExitOk;
}

const CommandRegistrar registrar({QStringLiteral("texture-delete"), QStringLiteral("FILE INDEX -o OUT"),
                                  QStringLiteral("delete a texture no image uses"), Run});

}  // namespace
