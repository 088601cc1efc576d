/*
 * Implements the fonts command: it lists every base font in the BFNT section with its height,
 * baseline, texture size, defined slots, Unicode page, and whether it is damaged. FontJson()
 * builds one JSON object per font, and PrintText() formats those same objects as columns, so the
 * text and --json outputs carry the same fonts.
 */
#include "cli/CliArgs.h"
#include "cli/CmdFontSupport.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/GraphicDB.h"
#include "font/BfntRecord.h"
#include "font/FontRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

// Each command file has a namespace of its own: they compile together in groups.
namespace CmdFonts {

namespace {

// Converts the defined slot numbers to a JSON array; the text view shows only the array's size.
QJsonArray Slots(const QList<int>& list) {
    QJsonArray array;
    for (int c : list)
        array.append(c);
    return array;
}

// The page comes from FindUnicodeHighByte for this element, formatted by CmdFontSupport::PageText
// as in 04xx.
QJsonObject FontJson(const GraphicDB& db, int index, const BfntRecord& record) {
    return QJsonObject{{"index", index},
                       {"height", record.characterHeight()},
                       {"baseline", record.baseline()},
                       {"texture_width", record.textureWidth()},
                       {"texture_height", record.textureHeight()},
                       {"defined", Slots(record.definedSlots())},
                       {"page", CmdFontSupport::PageText(FindUnicodeHighByte(db, index))},
                       {"damaged", record.isDamaged()}};
}

void PrintText(const QJsonArray& fonts) {
    QTextStream out(stdout);
    out << "Index  Height  Baseline  Texture    Defined  Page\n";
    for (const QJsonValue& v : fonts) {
        const QJsonObject f = v.toObject();
        // Numbers are right-aligned to the header widths, and the texture is written as WxH,
        // left-aligned in 9 characters. A damaged font gets a trailing marker.
        out << QStringLiteral("%1   %2  %3  %4  %5  %6%7\n")
                   .arg(QString::asprintf("%04X", f["index"].toInt()))
                   .arg(f["height"].toInt(), 6)
                   .arg(f["baseline"].toInt(), 8)
                   .arg(QStringLiteral("%1x%2")
                            .arg(f["texture_width"].toInt())
                            .arg(f["texture_height"].toInt()),
                        -9)
                   .arg(f["defined"].toArray().size(), 7)
                   .arg(f["page"].toString())
                   .arg(f["damaged"].toBool() ? QStringLiteral("  damaged") : QString());
    }
}

int Run(CommandContext& context) {
    const CliArgs& args = context.args();
    GraphicDB db;
    const int section = context.LoadSection(db, args.positional()[0], "BFNT");
    if (section < 0)
        return ExitFailure;
    QJsonArray fonts;
    // Empty slots are left out, so each entry keeps its index to name the element.
    for (int i = 0; i < db.GetElementCount(section); ++i)
        if (db.HasElement(section, i))
            fonts.append(FontJson(db, i, BfntRecord(db.GetElement(section, i))));
    if (args.flag(QStringLiteral("--json")))
        QTextStream(stdout) << QJsonDocument(fonts).toJson(QJsonDocument::Indented);
    else
        PrintText(fonts);
    return ExitOk;
}

const CommandRegistrar
    registrar({QStringLiteral("fonts"),
               QStringLiteral("FILE"),
               1,
               1,
               QStringLiteral("list the base fonts: height, baseline, texture, defined slots, page"),
               {CommandOption::Flag(QStringLiteral("--json"), QStringLiteral("print JSON instead of text"))},
               false,
               Run});

} // namespace

} // namespace CmdFonts
