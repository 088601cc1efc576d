#include "cli/CliArgs.h"
#include "cli/CliDatabase.h"
#include "cli/CmdTextureSupport.h"
#include "cli/Command.h"
#include "db/GraphicDB.h"
#include "texture/TextureModify.h"
#include "texture/TextureSlots.h"
#include "texture/TextureTransfer.h"
#include "texture/TxurHeader.h"

#include <QTextStream>

namespace {

int Run(const QStringList& argv)
{
    const QString name = QStringLiteral("texture-add");
    CliArgs args(argv, {},
                 {QStringLiteral("-o"), QStringLiteral("--type"), QStringLiteral("--size"), QStringLiteral("--method")});
    if (!args.expect(2, 2).ok())
        return CliDatabase::UsageError(name, args.error());
    if (!args.has(QStringLiteral("-o")))
        return CliDatabase::UsageError(name, QStringLiteral("-o OUT is required"));
    GraphicDB db;
    bool compressed = false;
    const int section = CliDatabase::LoadSection(db, args.positional()[0], QByteArrayLiteral("TXUR"), compressed);
    if (section < 0)
        return ExitFailure;
    QTextStream err(stderr);
    const QString path = args.positional()[1];
    QImage picture;
    const auto status = TextureTransfer::LoadPicture(path, picture);
    if (status == TextureTransfer::PictureStatus::LoadFailed) {
        err << TextureTransfer::ErrorLoading(path) << '\n';
        return ExitFailure;
    }
    if (status == TextureTransfer::PictureStatus::MaskNotApplied)
        err << TextureTransfer::ErrorReadingMask(path) << '\n';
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
    if (!CliDatabase::Save(db, args.option(QStringLiteral("-o")), compressed))
        return ExitFailure;
    QTextStream(stdout) << CmdTextureSupport::FileBase(index) << '\n';
    return ExitOk;
}

const CommandRegistrar registrar({QStringLiteral("texture-add"),
                                  QStringLiteral("FILE PICTURE [--type NAME] [--size WxH] [--method KEY] -o OUT"),
                                  QStringLiteral("add a texture made from a picture in the first free slot"), Run});

}  // namespace
