#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class GraphicDB;

// What the texture commands share: naming, index arguments, and the list of
// textures a command works on.
class CmdTextureSupport {
public:
    // "TXUR%04X", the base name of a texture's picture file.
    static QString FileBase(int index);
    // An element index in decimal or, with a 0x prefix, in hexadecimal.
    static std::optional<int> ParseIndex(const QString& text);
    // The indices named on the command line, or every non-empty texture when
    // none is. Nothing (after printing a usage error) when one is not a number.
    static std::optional<QList<int>> Indices(const GraphicDB& db, const QStringList& args, const QString& command);
};
