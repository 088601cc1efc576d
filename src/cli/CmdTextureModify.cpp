#include "cli/CliArgs.h"
#include "cli/CliDatabase.h"
#include "cli/CmdTextureSupport.h"
#include "cli/Command.h"
#include "db/GraphicDB.h"
#include "texture/TextureModify.h"
#include "texture/TexturePicture.h"
#include "texture/TextureTransfer.h"
#include "texture/TxurHeader.h"

#include <QTextStream>

namespace {

int Run(const QStringList& argv)
{
    const QString name = QStringLiteral("texture-modify");
    CliArgs args(argv, {},
                 {QStringLiteral("-o"), QStringLiteral("--type"), QStringLiteral("--size"), QStringLiteral("--method"),
                  QStringLiteral("--fill"), QStringLiteral("--picture")});
    if (!args.expect(2, 2).ok())
        return CliDatabase::UsageError(name, args.error());
    if (!args.has(QStringLiteral("-o")))
        return CliDatabase::UsageError(name, QStringLiteral("-o OUT is required"));
    int index = 0;
    if (!CliArgs::ParseIndex(args.positional()[1], index))
        return CliDatabase::UsageError(name, QStringLiteral("bad texture index %1").arg(args.positional()[1]));
    GraphicDB db;
    bool compressed = false;
    const int section = CliDatabase::LoadSection(db, args.positional()[0], QByteArrayLiteral("TXUR"), compressed);
    if (section < 0)
        return ExitFailure;
    QTextStream err(stderr);
    const QByteArray element = db.GetElement(section, index);
    const auto header = TxurHeader::FromElement(element);
    if (!header) {
        err << "No texture " << QString::asprintf("%04X", index) << '\n';
        return ExitFailure;
    }
    QString why;
    TextureModifyChoice defaults;
    defaults.type = header->type;
    defaults.size = QSize(header->width, header->height);
    const auto choice = CmdTextureSupport::ParseChoice(args, defaults, why);
    if (!choice)
        return CliDatabase::UsageError(name, why);
    QImage source;
    if (args.has(QStringLiteral("--picture"))) {
        const QString path = args.option(QStringLiteral("--picture"));
        const auto status = TextureTransfer::LoadPicture(path, source);
        if (status == TextureTransfer::PictureStatus::LoadFailed) {
            err << TextureTransfer::ErrorLoading(path) << '\n';
            return ExitFailure;
        }
        if (status == TextureTransfer::PictureStatus::MaskNotApplied)
            err << TextureTransfer::ErrorReadingMask(path) << '\n';
    }
    const auto modified = TextureModify::Apply(element, db.GetSectionName(section), source, *choice);
    if (!modified || db.SetElement(section, index, *modified) != DbOk) {
        err << "Cannot store texture " << QString::asprintf("%04X", index) << " as "
            << TextureTypes::Name(choice->type) << '\n';
        return ExitFailure;
    }
    err.flush();
    if (!CliDatabase::Save(db, args.option(QStringLiteral("-o")), compressed))
        return ExitFailure;
    QTextStream(stdout) << CmdTextureSupport::Describe(index, *modified) << '\n';
    return ExitOk;
}

const CommandRegistrar registrar(
    {QStringLiteral("texture-modify"),
     QStringLiteral("FILE INDEX [--type NAME] [--size WxH] [--method KEY] [--fill #RRGGBB] [--picture PICTURE] -o OUT"),
     QStringLiteral("re-encode a texture as the texture editor does: type, size, fit of a picture"), Run});

}  // namespace
