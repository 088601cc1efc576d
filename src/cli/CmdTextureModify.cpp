/*
 * Implements texture-modify. It loads the TXUR section, reads one texture's header for its current
 * type and size, applies the parsed choice and an optional new picture, and writes the re-encoded
 * element back before saving to the output. Warnings about images the size change affects go to
 * stderr before anything is stored. The new description is printed on stdout only after the save
 * succeeds.
 */
#include "cli/CliArgs.h"
#include "cli/CmdTextureSupport.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/GraphicDB.h"
#include "texture/ImagePicture.h"
#include "texture/TextureModify.h"
#include "texture/TexturePicture.h"
#include "texture/TxurHeader.h"

#include <QTextStream>

// Each command file has a namespace of its own: they compile together in groups.
namespace CmdTextureModify {

namespace {

int Run(CommandContext& context) {
    const CliArgs& args = context.args();
    GraphicDB db;
    int section = -1, index = 0;
    if (const int status = CmdTextureSupport::LoadForChange(context, db, section, &index))
        return status;
    QTextStream err(stderr);
    // An element with no readable header ends the command, and the index is shown as four hex
    // digits, so 26 prints as 001A.
    const QByteArray element = db.GetElement(section, index);
    const auto header = TxurHeader::FromElement(element);
    if (!header) {
        err << "No texture " << QString::asprintf("%04X", index) << '\n';
        return ExitFailure;
    }
    QString why;
    // Options left off keep the texture as it is: type and size start from the header, and
    // ParseChoice overrides only what is given.
    TextureModifyChoice defaults;
    defaults.type = header->type;
    defaults.size = QSize(header->width, header->height);
    const auto choice = CmdTextureSupport::ParseChoice(args, defaults, why);
    if (!choice)
        return context.UsageError(why);
    QImage source;
    // Without --picture, source stays a null QImage, which tells SizeChangeEffects and Apply that
    // no new picture is given.
    if (args.has(QStringLiteral("--picture")) &&
        !CmdTextureSupport::LoadPicture(args.option(QStringLiteral("--picture")), source))
        return ExitFailure;
    // Before anything is stored: images that would cut outside the texture or another area of it.
    const QSize current(header->width, header->height);
    // TargetSize also takes the section name, so the size compared with current is the one Apply
    // is expected to produce, not simply --size.
    const QString effect = TextureModify::DescribeEffect(TextureModify::SizeChangeEffects(
        ImagePicture::TextureUses(db, index), current,
        TextureModify::TargetSize(choice->type, choice->size, current, db.GetSectionName(section)),
        choice->method, !source.isNull()));
    if (!effect.isEmpty())
        err << effect << '\n';
    const auto modified = TextureModify::Apply(element, db.GetSectionName(section), source, *choice);
    // An unchanged element is not written again but is still saved and printed. A failed Apply or
    // a SetElement status other than DbOk stops before the save.
    if (!modified || (*modified != element && db.SetElement(section, index, *modified) != DbOk)) {
        err << "Cannot store texture " << QString::asprintf("%04X", index) << " as "
            << TextureTypes::Name(choice->type) << '\n';
        return ExitFailure;
    }
    // Flushes the warnings so they appear before any save error or the stdout line.
    err.flush();
    if (!context.Save(db))
        return ExitFailure;
    QTextStream(stdout) << CmdTextureSupport::Describe(index, *modified) << '\n';
    return ExitOk;
}

// Exactly two positional arguments, FILE and INDEX, with -o OUT declared through writesOut.
const CommandRegistrar registrar(
    {QStringLiteral("texture-modify"), QStringLiteral("FILE INDEX"), 2, 2,
     QStringLiteral("re-encode a texture as the texture editor does: type, size, fit of a picture"),
     CmdTextureSupport::ChoiceOptions() +
         QList<CommandOption>{CommandOption::Text(QStringLiteral("--picture"), QStringLiteral("PICTURE"),
                                                  QStringLiteral("a new picture for the texture"))},
     true, Run});

} // namespace

} // namespace CmdTextureModify
