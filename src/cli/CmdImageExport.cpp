/*
 * Implements the image-export command. It has CmdImageSupport::LoadImage check FILE, IMAG and
 * ENTRY, renders that entry's picture with ImagePicture::LoadImagePicture, and writes it as PNG to
 * the fourth positional argument. Each failure is reported on stderr and returns ExitFailure, and
 * the database is only read.
 */
#include "cli/CliArgs.h"
#include "cli/CmdImageSupport.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/FileError.h"
#include "db/GraphicDB.h"
#include "texture/ImagePicture.h"
#include "texture/PictureFile.h"

#include <QTextStream>

// Each command file has a namespace of its own: they compile together in groups.
namespace CmdImageExport {

namespace {

int Run(CommandContext& context) {
    const CliArgs& args = context.args();
    GraphicDB db;
    int image = 0, entry = 0;
    // A nonzero status means LoadImage has already reported the problem, so it is passed straight
    // back as the exit status.
    if (const int status = CmdImageSupport::LoadImage(context, db, image, &entry))
        return status;
    QTextStream err(stderr);
    const QImage picture = ImagePicture::LoadImagePicture(db, image, entry);
    // A null image stands for either a missing texture or an empty rectangle, and the message
    // names both.
    if (picture.isNull()) {
        err << "No picture for image " << QString::asprintf("%04X", image) << " entry " << entry
            << ": its texture is missing or its rectangle empty\n";
        return ExitFailure;
    }
    // Index 3 is OUT.png, because LoadImage has already read positionals 0 to 2 as FILE, IMAG and
    // ENTRY.
    const QString path = args.positional()[3];
    FileError error;
    if (!PictureFile::SavePng(path, picture, &error)) {
        err << "Error saving " << path << error.below() << '\n';
        return ExitFailure;
    }
    return ExitOk;
}

const CommandRegistrar registrar({QStringLiteral("image-export"),
                                  QStringLiteral("FILE IMAG ENTRY OUT.png"),
                                  4,
                                  4,
                                  QStringLiteral("write an image entry's picture at the image's size as PNG"),
                                  {},
                                  false,
                                  Run});

} // namespace

} // namespace CmdImageExport
