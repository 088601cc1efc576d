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
    GraphicDB db;
    bool compressed = false;
    int section = -1, index = 0;
    if (const int status = CmdTextureSupport::LoadForChange(args, name, db, compressed, section, &index))
        return status;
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
    if (!CliDatabase::Save(db, args.option(QStringLiteral("-o"))))
        return ExitFailure;
    QTextStream(stdout) << "Deleted " << CmdTextureSupport::FileBase(index) << '\n';
    return ExitOk;
}

const CommandRegistrar registrar({QStringLiteral("texture-delete"), QStringLiteral("FILE INDEX -o OUT"),
                                  QStringLiteral("delete a texture no image uses"), Run});

}  // namespace
