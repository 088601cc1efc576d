#pragma once
#include "cli/CommandOption.h"
#include <QByteArray>
#include <QColor>

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

class CliArgs;
class CommandContext;
struct TextureModifyChoice;
class GraphicDB;

// What the texture commands share: naming, index arguments, and the list of
// textures a command works on.
class CmdTextureSupport {
  public:
    // How a picture is fitted into a texture of another size: --method KEY, --fill #RRGGBB|none.
    struct FitChoice {
        int method = 1;
        QColor fill; // invalid: transparent
    };
    static std::optional<FitChoice> ParseFit(const CliArgs& args, QString& why);
    // The options ParseFit reads, and those ParseChoice reads.
    static QList<CommandOption> FitOptions();
    static QList<CommandOption> ChoiceOptions();
    // --type, --size, --method and --fill over `defaults`.
    static std::optional<TextureModifyChoice> ParseChoice(const CliArgs& args,
                                                          const TextureModifyChoice& defaults, QString& why);
    // A storage type by its display name ("DXT5"), any letter case.
    static std::optional<uint32_t> ParseType(const QString& name);
    // "WxH" with positive numbers.
    static std::optional<QSize> ParseSize(const QString& text);
    // "TXURxxxx TYPE WxH" of a stored texture.
    static QString Describe(int index, const QByteArray& element);

    // "TXUR%04X", the base name of a texture's picture file.
    static QString FileBase(int index);
    // The indices named on the command line, or every non-empty texture when
    // none is. Nothing (after printing a usage error) when one is not a number.
    static std::optional<QList<int>> Indices(const GraphicDB& db, const QStringList& args,
                                             const CommandContext& context);
    // Loads FILE and lists the textures named after its second argument.
    // ExitOk when ready, else the status to exit with (reported).
    static int LoadTextures(CommandContext& context, GraphicDB& db, QList<int>& indices);
    // For the commands that change one texture: FILE's texture section loaded. With `index`, the second
    // argument is a texture index. ExitOk when ready, else the status to exit
    // with (reported).
    static int LoadForChange(CommandContext& context, GraphicDB& db, int& section, int* index = nullptr);
    // Reads a picture file with its mask file beside it; reports a picture
    // that cannot be read (false) and a mask that was not applied.
    static bool LoadPicture(const QString& path, QImage& picture);
};
