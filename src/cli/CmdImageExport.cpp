#include "cli/CliArgs.h"
#include "cli/CliDatabase.h"
#include "cli/CmdImageSupport.h"
#include "cli/Command.h"
#include "db/FileError.h"
#include "db/GraphicDB.h"
#include "texture/ImagePicture.h"
#include "texture/PictureFile.h"

#include <QTextStream>

namespace {

int Run(const QStringList& argv)
{
    const QString name = QStringLiteral("image-export");
    CliArgs args(argv, {}, {});
    if (!args.expect(4, 4).ok())
        return CliDatabase::UsageError(name, args.error());
    GraphicDB db;
    bool compressed = false;
    int image = 0, entry = 0;
    if (const int status = CmdImageSupport::LoadImage(args, name, db, compressed, image, &entry))
        return status;
    QTextStream err(stderr);
    const QImage picture = ImagePicture::LoadImagePicture(db, image, entry);
    if (picture.isNull()) {
        err << "No picture for image " << QString::asprintf("%04X", image) << " entry " << entry
            << ": its texture is missing or its rectangle empty\n";
        return ExitFailure;
    }
    const QString path = args.positional()[3];
    FileError error;
    if (!PictureFile::SavePng(path, picture, &error)) {
        err << "Error saving " << path << error.below() << '\n';
        return ExitFailure;
    }
    return ExitOk;
}

const CommandRegistrar registrar({QStringLiteral("image-export"), QStringLiteral("FILE IMAG ENTRY OUT.png"),
                                  QStringLiteral("write an image entry's picture at the image's size as PNG"), Run});

}  // namespace
