#include "cli/CmdTextureSupport.h"

#include "cli/CliArgs.h"
#include "cli/CliDatabase.h"
#include "cli/Command.h"
#include "db/GraphicDB.h"
#include "texture/TexturePicture.h"

QString CmdTextureSupport::FileBase(int index) { return QString::asprintf("TXUR%04X", index); }

std::optional<QList<int>> CmdTextureSupport::Indices(const GraphicDB& db, const QStringList& args,
                                                     const QString& command)
{
    QList<int> indices;
    for (const QString& arg : args) {
        int index = 0;
        if (!CliArgs::ParseIndex(arg, index)) {
            CliDatabase::UsageError(command, QStringLiteral("bad texture index %1").arg(arg));
            return std::nullopt;
        }
        indices.append(index);
    }
    if (!args.isEmpty())
        return indices;
    const int section = TexturePicture::TextureSection(db);
    for (int i = 0; section >= 0 && i < db.GetElementCount(section); ++i)
        if (db.HasElement(section, i))
            indices.append(i);
    return indices;
}

int CmdTextureSupport::LoadTextures(const CliArgs& args, const QString& command, GraphicDB& db, bool& compressed,
                                    QList<int>& indices)
{
    if (!CliDatabase::Load(db, args.positional()[0], compressed))
        return ExitFailure;
    const auto listed = Indices(db, args.positional().mid(2), command);
    if (!listed)
        return ExitUsage;
    indices = *listed;
    return ExitOk;
}
