#include "cli/CmdTextureSupport.h"

#include "cli/CliDatabase.h"
#include "db/GraphicDB.h"
#include "texture/TexturePicture.h"

QString CmdTextureSupport::FileBase(int index) { return QString::asprintf("TXUR%04X", index); }

std::optional<int> CmdTextureSupport::ParseIndex(const QString& text)
{
    bool ok = false;
    const bool hex = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    const int value = hex ? text.mid(2).toInt(&ok, 16) : text.toInt(&ok, 10);
    if (!ok || value < 0)
        return std::nullopt;
    return value;
}

std::optional<QList<int>> CmdTextureSupport::Indices(const GraphicDB& db, const QStringList& args,
                                                     const QString& command)
{
    QList<int> indices;
    for (const QString& arg : args) {
        const auto index = ParseIndex(arg);
        if (!index) {
            CliDatabase::UsageError(command, QStringLiteral("bad texture index %1").arg(arg));
            return std::nullopt;
        }
        indices.append(*index);
    }
    if (!args.isEmpty())
        return indices;
    const int section = TexturePicture::TextureSection(db);
    for (int i = 0; section >= 0 && i < db.GetElementCount(section); ++i)
        if (db.HasElement(section, i))
            indices.append(i);
    return indices;
}
