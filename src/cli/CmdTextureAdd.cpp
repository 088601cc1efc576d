#include "cli/CliArgs.h"
#include "cli/CliDatabase.h"
#include "cli/CmdTextureSupport.h"
#include "cli/Command.h"
#include "db/GraphicDB.h"
#include "texture/TextureModify.h"
#include "texture/TextureSlots.h"
#include "texture/TxurHeader.h"

#include <QTextStream>

namespace {

int Run(const QStringList& argv)
{
    const QString name = QStringLiteral("texture-add");
    CliArgs args(argv, {},
                 {QStringLiteral("-o"), QStringLiteral("--type"), QStringLiteral("--size"), QStringLiteral("--method"),
                  QStringLiteral("--fill")});
    GraphicDB db;
    bool compressed = false;
    int section = -1;
    if (const int status = CmdTextureSupport::LoadForChange(args, name, db, compressed, section))
        return status;
    QImage picture;
    if (!CmdTextureSupport::LoadPicture(args.positional()[1], picture))
        return ExitFailure;
    QTextStream err(stderr);
    // Without --type and --size the picture is stored as it is.
    TextureModifyChoice defaults;
    defaults.type = TextureBmp32;
    defaults.size = picture.size();
    QString why;
    const auto choice = CmdTextureSupport::ParseChoice(args, defaults, why);
    if (!choice)
        return CliDatabase::UsageError(name, why);
    const auto element =
        TextureModify::Apply(TextureSlots::NewTextureDefaults(), db.GetSectionName(section), picture, *choice);
    const int index = element ? TextureSlots::AddTexture(db, *element) : -1;
    if (index < 0) {
        err << "Cannot add the texture as " << TextureTypes::Name(choice->type) << '\n';
        return ExitFailure;
    }
    err.flush();
    if (!CliDatabase::Save(db, args.option(QStringLiteral("-o"))))
        return ExitFailure;
    QTextStream(stdout) << CmdTextureSupport::FileBase(index) << '\n';
    return ExitOk;
}

const CommandRegistrar registrar({QStringLiteral("texture-add"),
                                  QStringLiteral("FILE PICTURE [--type NAME] [--size WxH] [--method KEY] [--fill #RRGGBB] -o OUT"),
                                  QStringLiteral("add a texture made from a picture in the first free slot"), Run});

}  // namespace
