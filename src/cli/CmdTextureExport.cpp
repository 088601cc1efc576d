#include "cli/CliArgs.h"
#include "cli/CliDatabase.h"
#include "cli/CmdTextureSupport.h"
#include "cli/Command.h"
#include "db/FileBatch.h"
#include "db/GraphicDB.h"
#include "texture/MaskFile.h"
#include "texture/PictureFile.h"
#include "texture/TexturePicture.h"

#include <QDir>
#include <QTextStream>

namespace {

// Writes one texture's picture (and mask, for BMP); false after reporting why not.
bool ExportTexture(const GraphicDB& db, int index, const QDir& dir, bool png, QTextStream& err)
{
    // The stored colour as it stands: importing the file unchanged stores the same bytes.
    const QImage picture = TexturePicture::LoadStraightPicture(db, index);
    const QString path = dir.filePath(CmdTextureSupport::FileBase(index) + (png ? ".png" : ".BMP"));
    if (picture.isNull()) {
        err << "No texture " << QString::asprintf("%04X", index) << '\n';
        return false;
    }
    if (!(png ? PictureFile::SavePng(path, picture) : PictureFile::SaveBmp32(path, picture))) {
        err << "Error saving " << path << '\n';
        return false;
    }
    if (!png && !MaskFile::SaveMaskFile(path, picture)) {
        err << "Error creating Transparent Mask file " << path << '\n';
        return false;
    }
    return true;
}

int Run(const QStringList& argv)
{
    const QString name = QStringLiteral("texture-export");
    CliArgs args(argv, {QStringLiteral("--png")}, {});
    if (!args.expect(2, -1).ok())
        return CliDatabase::UsageError(name, args.error());
    GraphicDB db;
    bool compressed = false;
    QList<int> indices;
    if (const int status = CmdTextureSupport::LoadTextures(args, name, db, compressed, indices))
        return status;
    QTextStream err(stderr);
    const QString folder = args.positional()[1];
    if (!QDir().mkpath(folder)) {
        err << "Cannot create folder " << folder << '\n';
        return ExitFailure;
    }
    const QDir dir(folder);
    int failed = 0;
    FileBatch durable;  // every file atomic, all flushed to disk once at the end
    for (int index : indices)
        failed += ExportTexture(db, index, dir, args.flag(QStringLiteral("--png")), err) ? 0 : 1;
    if (!durable.finish()) {
        err << "Error writing the exported files to disk in " << folder << '\n';
        return ExitFailure;
    }
    QTextStream(stdout) << "Exported " << indices.size() - failed << " of " << indices.size() << " textures\n";
    return failed ? ExitFailure : ExitOk;
}

const CommandRegistrar registrar({QStringLiteral("texture-export"), QStringLiteral("FILE DIR [INDEX...] [--png]"),
                                  QStringLiteral("write textures as TXURxxxx.BMP with mask files (or PNG with alpha)"),
                                  Run});

}  // namespace
