/*
 * Implements image-import, the reverse of image-export. After LoadImage checks FILE, IMAG and
 * ENTRY, it reads the picture named by the fourth argument and applies a Transparent Mask file to
 * it when one can be read. It then writes the pixels into the entry's rectangle of its texture and
 * saves the database through the context.
 */
#include "cli/CliArgs.h"
#include "cli/CmdImageSupport.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/GraphicDB.h"
#include "texture/ImagePicture.h"
#include "texture/MaskFile.h"
#include "texture/PictureFile.h"

#include <QTextStream>

// Each command file has a namespace of its own: they compile together in groups.
namespace CmdImageImport {

namespace {

int Run(CommandContext& context) {
    const CliArgs& args = context.args();
    GraphicDB db;
    int image = 0, entry = 0;
    if (const int status = CmdImageSupport::LoadImage(context, db, image, &entry))
        return status;
    QTextStream err(stderr);
    const QString path = args.positional()[3];
    QString why;
    QImage picture = PictureFile::LoadStraight(path, &why);
    if (picture.isNull()) {
        err << "Error loading " << path << (why.isEmpty() ? QString() : u'\n' + why) << '\n';
        return ExitFailure;
    }
    // A mask that cannot be read is only a warning: the picture is still stored, just without the
    // mask.
    if (!MaskFile::ApplyMaskFile(path, picture))
        err << "Error reading Transparent Mask file " << path << "\nTransparent Mask not applied\n";
    // Storing changes only the in-memory db; nothing reaches the file until context.Save succeeds.
    if (!ImagePicture::StoreImagePicture(db, image, entry, picture)) {
        err << "Cannot write the picture of image " << QString::asprintf("%04X", image) << " entry " << entry
            << ": its texture is missing, its rectangle lies outside it, or its type cannot be encoded\n";
        return ExitFailure;
    }
    return context.Save(db) ? ExitOk : ExitFailure;
}

const CommandRegistrar
    registrar({QStringLiteral("image-import"),
               QStringLiteral("FILE IMAG ENTRY PICTURE"),
               4,
               4,
               QStringLiteral("write a picture into exactly an image entry's rectangle of its texture"),
               {},
               true,
               Run});

} // namespace

} // namespace CmdImageImport
