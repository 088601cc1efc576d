/*
 * Implements the "texture-add" command, which loads FILE for change and loads PICTURE. It parses
 * the --type and --size choice, with defaults taken from the picture itself. From the new-texture
 * defaults and the picture, TextureModify::Apply builds an element. TextureSlots then places it in
 * the first free slot, and the database is saved. The new texture's file base name is printed on
 * stdout.
 */
#include "cli/CliArgs.h"
#include "cli/CmdTextureSupport.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/GraphicDB.h"
#include "texture/TextureModify.h"
#include "texture/TextureSlots.h"
#include "texture/TxurHeader.h"

#include <QTextStream>

// Each command file has a namespace of its own: they compile together in groups.
namespace CmdTextureAdd {

namespace {

int Run(CommandContext& context) {
    const CliArgs& args = context.args();
    GraphicDB db;
    int section = -1;
    if (const int status = CmdTextureSupport::LoadForChange(context, db, section))
        return status;
    QImage picture;
    if (!CmdTextureSupport::LoadPicture(args.positional()[1], picture))
        return ExitFailure;
    QTextStream err(stderr);
    // Without --type and --size the picture is stored as it is.
    TextureModifyChoice defaults;
    defaults.type = TextureBmp32;
    defaults.size = picture.size();
    QString why;
    // A bad option value is a usage error, explained by why.
    const auto choice = CmdTextureSupport::ParseChoice(args, defaults, why);
    if (!choice)
        return context.UsageError(why);
    const auto element = TextureModify::Apply(TextureSlots::NewTextureDefaults(), db.GetSectionName(section),
                                              picture, *choice);
    // A failed Apply and a refused AddTexture both end at index -1 and produce the same message.
    const int index = element ? TextureSlots::AddTexture(db, *element) : -1;
    if (index < 0) {
        err << "Cannot add the texture as " << TextureTypes::Name(choice->type) << '\n';
        return ExitFailure;
    }
    // What was written to err is flushed before the save runs.
    err.flush();
    if (!context.Save(db))
        return ExitFailure;
    // The file base name is the only line on stdout, so the slot taken can be read from it.
    QTextStream(stdout) << CmdTextureSupport::FileBase(index) << '\n';
    return ExitOk;
}

const CommandRegistrar registrar({QStringLiteral("texture-add"), QStringLiteral("FILE PICTURE"), 2, 2,
                                  QStringLiteral("add a texture made from a picture in the first free slot"),
                                  CmdTextureSupport::ChoiceOptions(), true, Run});

} // namespace

} // namespace CmdTextureAdd
