#include "cli/CliArgs.h"
#include "cli/CliDatabase.h"
#include "cli/CmdImageSupport.h"
#include "cli/Command.h"
#include "db/GraphicDB.h"
#include "texture/ImagePicture.h"
#include "texture/MaskFile.h"
#include "texture/PictureFile.h"

#include <QTextStream>

namespace {

int Run(const QStringList& argv)
{
    const QString name = QStringLiteral("image-import");
    CliArgs args(argv, {}, {QStringLiteral("-o")});
    if (!args.expect(4, 4).ok())
        return CliDatabase::UsageError(name, args.error());
    if (!args.has(QStringLiteral("-o")))
        return CliDatabase::UsageError(name, QStringLiteral("-o OUT is required"));
    GraphicDB db;
    bool compressed = false;
    int image = 0, entry = 0;
    if (const int status = CmdImageSupport::LoadImage(args, name, db, compressed, image, &entry))
        return status;
    QTextStream err(stderr);
    const QString path = args.positional()[3];
    QString why;
    QImage picture = PictureFile::LoadStraight(path, &why);
    if (picture.isNull()) {
        err << "Error loading " << path << (why.isEmpty() ? QString() : u'\n' + why) << '\n';
        return ExitFailure;
    }
    if (!MaskFile::ApplyMaskFile(path, picture))
        err << "Error reading Transparent Mask file " << path << "\nTransparent Mask not applied\n";
    if (!ImagePicture::StoreImagePicture(db, image, entry, picture)) {
        err << "Cannot write the picture of image " << QString::asprintf("%04X", image) << " entry " << entry
            << ": its texture is missing, its rectangle lies outside it, or its type cannot be encoded\n";
        return ExitFailure;
    }
    return CliDatabase::Save(db, args.option(QStringLiteral("-o"))) ? ExitOk : ExitFailure;
}

const CommandRegistrar registrar(
    {QStringLiteral("image-import"), QStringLiteral("FILE IMAG ENTRY PICTURE -o OUT"),
     QStringLiteral("write a picture into exactly an image entry's rectangle of its texture"), Run});

}  // namespace
