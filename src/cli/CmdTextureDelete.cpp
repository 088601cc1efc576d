/*
 * Implements the "texture-delete" command, which loads FILE along with its INDEX and asks
 * TextureSlots to delete that texture. When the deletion is refused, stderr names the images still
 * using it, or else states that there is no such texture. When it succeeds, the database is saved
 * and the deleted texture's name is printed.
 */
#include "cli/CliArgs.h"
#include "cli/CmdTextureSupport.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/GraphicDB.h"
#include "texture/TextureSlots.h"

#include <QTextStream>

// Each command file has a namespace of its own: they compile together in groups.
namespace CmdTextureDelete {

namespace {

int Run(CommandContext& context) {
    GraphicDB db;
    // LoadForChange fills index because its address is passed; section is filled either way.
    int section = -1, index = 0;
    if (const int status = CmdTextureSupport::LoadForChange(context, db, section, &index))
        return status;
    QTextStream err(stderr);
    const TextureSlots::DeleteResult result = TextureSlots::DeleteTexture(db, index);
    if (!result.ok) {
        // A non-empty usedBy means the texture exists but is in use; otherwise the index names no
        // texture, so 26 prints "No texture 001A".
        if (!result.usedBy.isEmpty())
            err << TextureSlots::UsedMessage(index, result.usedBy) << '\n';
        else
            err << "No texture " << QString::asprintf("%04X", index) << '\n';
        return ExitFailure;
    }
    // What was written to err is flushed before the save runs.
    err.flush();
    if (!context.Save(db))
        return ExitFailure;
    QTextStream(stdout) << "Deleted " << CmdTextureSupport::FileBase(index) << '\n';
    return ExitOk;
}

const CommandRegistrar registrar({QStringLiteral("texture-delete"),
                                  QStringLiteral("FILE INDEX"),
                                  2,
                                  2,
                                  QStringLiteral("delete a texture no image uses"),
                                  {},
                                  true,
                                  Run});

} // namespace

} // namespace CmdTextureDelete
