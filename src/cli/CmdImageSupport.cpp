#include "cli/CmdImageSupport.h"

#include "cli/CliArgs.h"
#include "cli/CliDatabase.h"
#include "cli/Command.h"
#include "db/GraphicDB.h"
#include "texture/ImageDescription.h"
#include "texture/ImagePicture.h"
#include "texture/ImageRecord.h"

#include <QJsonArray>
#include <QTextStream>

int CmdImageSupport::LoadImage(const CliArgs& args, const QString& command, GraphicDB& db, bool& compressed,
                               int& image, int* entry)
{
    const QStringList& pos = args.positional();
    if (!CliArgs::ParseIndex(pos[1], image))
        return CliDatabase::UsageError(command, QStringLiteral("bad image index %1").arg(pos[1]));
    if (entry && !CliArgs::ParseIndex(pos[2], *entry))
        return CliDatabase::UsageError(command, QStringLiteral("bad entry index %1").arg(pos[2]));
    const int section = CliDatabase::LoadSection(db, pos[0], QByteArrayLiteral("IMAG"), compressed);
    if (section < 0)
        return ExitFailure;
    QTextStream err(stderr);
    if (!db.HasElement(section, image)) {
        err << "No image " << QString::asprintf("%04X", image) << '\n';
        return ExitFailure;
    }
    if (entry && !ImageRecord(db.GetElement(section, image)).entry(*entry)) {
        err << "Image " << QString::asprintf("%04X", image) << " has no entry " << *entry << '\n';
        return ExitFailure;
    }
    return ExitOk;
}

QJsonObject CmdImageSupport::ImageJson(const GraphicDB& db, int image)
{
    const ImageRecord record = ImagePicture::LoadImageRecord(db, image);
    QJsonArray entries;
    for (const ImageEntry& e : record.entries())
        entries.append(QJsonObject{{"texture", e.texture},
                                   {"left", e.left},
                                   {"top", e.top},
                                   {"right", e.right},
                                   {"bottom", e.bottom},
                                   {"type", ImageDescription::TextureTypeText(db, e.texture)}});
    return QJsonObject{{"index", image},
                       {"flags", record.flags()},
                       {"flags_name", ImageRecord::FlagName(record.flags())},
                       {"count", record.count()},
                       {"time", record.time()},
                       {"width", record.width()},
                       {"height", record.height()},
                       {"h_stretch", ImageRecord::StretchName(record.hStretch())},
                       {"v_stretch", ImageRecord::StretchName(record.vStretch())},
                       {"entries", entries}};
}

QStringList CmdImageSupport::TakeRepeated(QStringList& args, const QString& option)
{
    QStringList values;
    QStringList rest;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == option && i + 1 < args.size())
            values.append(args[++i]);
        else if (args[i].startsWith(option + u'='))
            values.append(args[i].mid(option.size() + 1));
        else
            rest.append(args[i]);
    }
    args = rest;
    return values;
}
