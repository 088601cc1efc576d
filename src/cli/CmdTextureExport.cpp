#include "cli/CliArgs.h"
#include "cli/CmdTextureSupport.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/FileBatch.h"
#include "db/FileError.h"
#include "db/GraphicDB.h"
#include "texture/MaskFile.h"
#include "texture/PictureFile.h"
#include "texture/TexturePicture.h"
#include "texture/TextureTransfer.h"

#include <QDir>
#include <QTextStream>

// Each command file has a namespace of its own: they compile together in groups.
namespace CmdTextureExport {

namespace {

enum class Outcome { Written, Failed, Stop };

// Writes one texture's picture (and mask, for BMP), reporting what failed.
// Stop: the failure would repeat for every further file.
Outcome ExportTexture(const GraphicDB& db, int index, const QDir& dir, bool png, QTextStream& err) {
    // The stored colour as it stands: importing the file unchanged stores the same bytes.
    const QImage picture = TexturePicture::LoadStraightPicture(db, index);
    const QString path = dir.filePath(CmdTextureSupport::FileBase(index) + (png ? ".png" : ".BMP"));
    if (picture.isNull()) {
        err << "No texture " << QString::asprintf("%04X", index) << '\n';
        return Outcome::Failed;
    }
    FileError error;
    if (!(png ? PictureFile::SavePng(path, picture, &error)
              : PictureFile::SaveBmp32(path, picture, &error))) {
        err << TextureTransfer::ErrorSaving(path, error.cause) << '\n';
        return error.repeats() ? Outcome::Stop : Outcome::Failed;
    }
    if (!png && !MaskFile::SaveMaskFile(path, picture, &error)) {
        err << TextureTransfer::ErrorCreatingMask(path, error.cause) << '\n';
        return error.repeats() ? Outcome::Stop : Outcome::Failed;
    }
    return Outcome::Written;
}

int Run(CommandContext& context) {
    const CliArgs& args = context.args();
    GraphicDB db;
    QList<int> indices;
    if (const int status = CmdTextureSupport::LoadTextures(context, db, indices))
        return status;
    QTextStream err(stderr);
    const QString folder = args.positional()[1];
    if (!QDir().mkpath(folder)) {
        err << "Cannot create folder " << folder << '\n';
        return ExitFailure;
    }
    const QDir dir(folder);
    int written = 0;
    bool stopped = false;
    FileBatch durable; // every file atomic, all flushed to disk once at the end
    for (int index : indices) {
        const Outcome outcome = ExportTexture(db, index, dir, args.flag(QStringLiteral("--png")), err);
        written += outcome == Outcome::Written ? 1 : 0;
        if (outcome == Outcome::Stop) {
            err << FileError::StopNote() << '\n';
            stopped = true;
            break;
        }
    }
    if (!durable.finish()) {
        err << "Error writing the exported files to disk in " << folder << '\n';
        return ExitFailure;
    }
    QTextStream(stdout) << "Exported " << written << " of " << indices.size() << " textures\n";
    return stopped || written < indices.size() ? ExitFailure : ExitOk;
}

const CommandRegistrar registrar(
    {QStringLiteral("texture-export"),
     QStringLiteral("FILE DIR [INDEX...]"),
     2,
     -1,
     QStringLiteral("write textures as TXURxxxx.BMP with mask files (or PNG with alpha)"),
     {CommandOption::Flag(QStringLiteral("--png"),
                          QStringLiteral("write PNG pictures with alpha instead of BMP and mask files"))},
     false,
     Run});

} // namespace

} // namespace CmdTextureExport
