#pragma once
#include <QString>

class CommandContext;
class GraphicDB;

// What the font commands share: FILE and INDEX, loaded and checked.
class CmdFontSupport {
  public:
    struct Target {
        int section = -1;
        int element = -1;
    };
    // Loads FILE (first positional argument) and finds base font INDEX (the
    // second). ExitOk when ready, else the status to exit with (reported).
    // `needRecord`: the element must hold a record, not be an empty slot.
    static int Load(CommandContext& context, GraphicDB& db, Target& target, bool needRecord);
    // "04xx": the Unicode page a base font serves.
    static QString PageText(int highByte);
};
