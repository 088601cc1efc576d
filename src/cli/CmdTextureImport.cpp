/*
 * Implements the "texture-import" command, which replaces existing textures with picture files
 * from DIR named after each texture's file base. For each index, LoadPicture finds the picture and
 * applies its mask. ImportTexture then fits the picture to the size in the texture's header,
 * encodes it, carries over unchanged blocks and stores the element. All stores share one history
 * macro. When every texture fails, nothing is written; otherwise the database is saved and the
 * counts are printed.
 */
#include "cli/CliArgs.h"
#include "cli/CmdTextureSupport.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/GraphicDB.h"
#include "texture/KeptBlocks.h"
#include "texture/MaskFile.h"
#include "texture/PictureFile.h"
#include "texture/PictureFit.h"
#include "texture/PictureFolder.h"
#include "texture/PictureLimit.h"
#include "texture/TextureEncoder.h"
#include "texture/TexturePicture.h"
#include "texture/TextureTransfer.h"

#include <QDir>
#include <QTextStream>

// Each command file has a namespace of its own: they compile together in groups.
namespace CmdTextureImport {

namespace {

// The picture for texture `index`, its mask applied; empty after reporting why.
QImage LoadPicture(const QDir& dir, const PictureFolder& pictures, int index, QTextStream& err) {
    const QString base = CmdTextureSupport::FileBase(index);
    const QString found = pictures.Find(base);
    // With no picture found, the path falls back to base.BMP, only so that the error message names
    // a file.
    const QString path = found.isEmpty() ? dir.filePath(base + ".BMP") : found;
    // why starts with the message for a missing file; LoadStraight replaces it when loading itself
    // fails.
    QString why = QStringLiteral("no picture file named %1 with any of the picture extensions").arg(base);
    QImage picture = found.isEmpty() ? QImage() : PictureFile::LoadStraight(path, &why);
    if (picture.isNull()) {
        err << TextureTransfer::ErrorLoading(path, why) << '\n';
        return {};
    }
    // A mask that cannot be read only causes a warning; the picture is still imported without it.
    if (!MaskFile::ApplyMaskFile(path, picture))
        err << "Error reading Transparent Mask file " << path << "\nTransparent Mask not applied\n";
    return picture;
}

// Stores `picture` in texture `index`, fitted to its size first when it differs.
bool ImportTexture(GraphicDB& db, int index, const QImage& picture, const CmdTextureSupport::FitChoice& fit,
                   QTextStream& err) {
    const int section = TexturePicture::TextureSection(db);
    const auto header = TexturePicture::TextureHeader(db, index);
    if (!header) {
        err << "No texture " << QString::asprintf("%04X", index) << '\n';
        return false;
    }
    // The target size comes from the stored header, so a texture keeps its dimensions whatever
    // picture is given.
    const QSize size(header->width, header->height);
    // A picture of the right size is used as it is; any other size is fitted with the --fit method
    // and fill.
    const QImage fitted = picture.size() == size ? picture
                                                 : PictureFit::FitImage(picture, size.width(), size.height(),
                                                                        fit.method, fit.fill);
    // When fitting yields no image, PictureLimit::Why explains the failure from the target width
    // and height.
    if (fitted.isNull()) {
        err << "Cannot fit the picture to texture " << QString::asprintf("%04X", index) << ": "
            << PictureLimit::Why(size.width(), size.height()) << '\n';
        return false;
    }
    auto element = TextureEncoder::EncodeTexture(*header, fitted);
    if (!element) {
        err << "Cannot encode texture " << QString::asprintf("%04X", index) << " of type "
            << header->typeName() << '\n';
        return false;
    }
    // The stored element is read before SetElement replaces it, so KeptBlocks can compare it
    // against the new encoding.
    KeptBlocks::KeepUnchanged(db.GetElement(section, index), *element, fitted);
    // The import counts as done only when SetElement returns DbOk.
    return db.SetElement(section, index, *element) == DbOk;
}

int Run(CommandContext& context) {
    const CliArgs& args = context.args();
    QString why;
    // The fit options are parsed before FILE is loaded, so a bad value costs no load.
    const auto fit = CmdTextureSupport::ParseFit(args, why);
    if (!fit)
        return context.UsageError(why);
    GraphicDB db;
    QList<int> indices;
    if (const int status = CmdTextureSupport::LoadTextures(context, db, indices))
        return status;

    QTextStream err(stderr);
    const QDir dir(args.positional()[1]);
    const PictureFolder pictures(dir.path());
    int failed = 0;
    // The macro groups every texture stored in this run into one undo step.
    db.history()->beginMacro(QStringLiteral("Import textures"));
    for (int index : indices) {
        const QImage picture = LoadPicture(dir, pictures, index, err);
        // A null picture counts as a failure, and short-circuiting skips ImportTexture for it.
        failed += !picture.isNull() && ImportTexture(db, index, picture, *fit, err) ? 0 : 1;
    }
    db.history()->endMacro();
    err.flush();
    // Nothing imported: writing OUT would only copy FILE, or replace a good OUT.
    if (!indices.isEmpty() && failed == indices.size()) {
        err << "No texture imported; " << context.out() << " not written\n";
        return ExitFailure;
    }
    if (!context.Save(db))
        return ExitFailure;
    QTextStream(stdout) << "Imported " << indices.size() - failed << " of " << indices.size()
                        << " textures\n";
    // Partial imports are saved, yet any failed texture makes the exit status a failure.
    return failed ? ExitFailure : ExitOk;
}

const CommandRegistrar registrar(
    {QStringLiteral("texture-import"), QStringLiteral("FILE DIR [INDEX...]"), 2, -1,
     QStringLiteral(
         "replace textures by pictures TXURxxxx.* (with mask files), fitted when their size differs"),
     CmdTextureSupport::FitOptions(), true, Run});

} // namespace

} // namespace CmdTextureImport
