/*
 * Holds the two helpers the image commands share. LoadImage validates the positional indices
 * before loading, so bad numbers fail as usage errors without reading FILE. It then loads the IMAG
 * section and checks that the image exists, and the entry as well when one is asked for. ImageJson
 * turns one image record into the object the images command prints with --json.
 */
#include "cli/CmdImageSupport.h"

#include "cli/CliArgs.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/GraphicDB.h"
#include "texture/ImageDescription.h"
#include "texture/ImagePicture.h"
#include "texture/ImageRecord.h"

#include <QJsonArray>
#include <QTextStream>

int CmdImageSupport::LoadImage(CommandContext& context, GraphicDB& db, int& image, int* entry) {
    const CliArgs& args = context.args();
    const QStringList& pos = args.positional();
    if (!CliArgs::ParseIndex(pos[1], image))
        return context.UsageError(QStringLiteral("bad image index %1").arg(pos[1]));
    // The entry index is parsed only when the caller passes a place for it; image-set passes
    // nullptr and has no third positional.
    if (entry && !CliArgs::ParseIndex(pos[2], *entry))
        return context.UsageError(QStringLiteral("bad entry index %1").arg(pos[2]));
    const int section = context.LoadSection(db, pos[0], QByteArrayLiteral("IMAG"));
    if (section < 0)
        return ExitFailure;
    QTextStream err(stderr);
    if (!db.HasElement(section, image)) {
        err << "No image " << QString::asprintf("%04X", image) << '\n';
        return ExitFailure;
    }
    // The record is built from the element's bytes, and a false result from entry() means that
    // index is not in its list.
    if (entry && !ImageRecord(db.GetElement(section, image)).entry(*entry)) {
        err << "Image " << QString::asprintf("%04X", image) << " has no entry " << *entry << '\n';
        return ExitFailure;
    }
    return ExitOk;
}

QJsonObject CmdImageSupport::ImageJson(const GraphicDB& db, int image) {
    // The record is loaded by image index through ImagePicture, so the caller needs no section
    // number.
    const ImageRecord record = ImagePicture::LoadImageRecord(db, image);
    QJsonArray entries;
    // Besides its rectangle, each entry reports its texture's type in the words of
    // ImageDescription.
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
