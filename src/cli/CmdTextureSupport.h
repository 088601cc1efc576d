#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class CliArgs;
class GraphicDB;

// What the texture commands share: naming, index arguments, and the list of
// textures a command works on.
class CmdTextureSupport {
public:
    // "TXUR%04X", the base name of a texture's picture file.
    static QString FileBase(int index);
    // The indices named on the command line, or every non-empty texture when
    // none is. Nothing (after printing a usage error) when one is not a number.
    static std::optional<QList<int>> Indices(const GraphicDB& db, const QStringList& args, const QString& command);
    // Loads FILE and lists the textures named after its second argument.
    // ExitOk when ready, else the status to exit with (reported).
    static int LoadTextures(const CliArgs& args, const QString& command, GraphicDB& db, bool& compressed,
                            QList<int>& indices);
};
