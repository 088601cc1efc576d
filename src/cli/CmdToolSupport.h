#pragma once
#include "cli/CommandOption.h"
#include "texture/ImageWrite.h"
#include "tools/CropRect.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class GraphicDB;

// What the composition tool commands share: number lists, source pictures,
// and writing the result as the tools' OK does.
class CmdToolSupport {
  public:
    // Exactly `count` comma-separated integers ("X,Y,W,H", "X,Y,SCALE").
    static std::optional<QList<int>> Numbers(const QString& text, int count);
    static std::optional<CropRect> Crop(const QString& text);
    // The option `name` taking the rectangle X,Y,W,H of `picture`.
    static CommandOption CropOption(const QString& name, const QString& picture);

    // The source picture, cropped: the crop given (limited to the picture,
    // with or without the 1 x 1 lower bound) or the whole picture. Prints why
    // it failed; a mask that does not fit is reported and left out.
    static std::optional<QImage> LoadSource(const QString& path, bool mask, const QString& cropText,
                                            bool lowerBound);

    // Warns about elements the tool needs but the database lacks.
    static void WarnMissing(const GraphicDB& db, const QList<int>& missing);
    // Writes as one step, prints every element written, saves to `out`
    // (compressed by its name). Nothing is saved when a write fails (the
    // failed elements are named).
    static int Write(GraphicDB& db, const ImageWrites& writes, const QString& action, const QString& out);
};
