#pragma once
#include <QJsonObject>
#include <QString>
#include <QStringList>

class CommandContext;
class GraphicDB;

// What the image commands share: finding the image an argument names and
// describing an image as the image list shows it.
class CmdImageSupport {
  public:
    // Loads FILE (positional 0) and checks that positional 1 names a
    // non-empty image and, when `entryArg` is set, positional 2 one of its
    // entries. ExitOk when ready, else the status to exit with (reported).
    static int LoadImage(CommandContext& context, GraphicDB& db, int& image, int* entry);
    // {"index","flags","flags_name","count","time","width","height","h_stretch","v_stretch","entries":[...]}
    static QJsonObject ImageJson(const GraphicDB& db, int image);
};
