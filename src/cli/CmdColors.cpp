/*
 * Implements the colors command: it reads the TXCO section of a database and lists each stored
 * text colour with its index, the role description for that index and its colour as text.
 * colours() builds one JSON array that both outputs share: --json prints it as it is, and
 * printText() formats the same objects as columns, so both forms list the same entries.
 */
#include "cli/CliArgs.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/GraphicDB.h"
#include "text/TextColourRecord.h"
#include "text/TextColourRole.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

// Each command file has a namespace of its own: they compile together in groups.
namespace CmdColors {

namespace {

QJsonArray colours(const GraphicDB& db, int section) {
    QJsonArray list;
    for (int i = 0; i < db.GetElementCount(section); ++i) {
        const QByteArray record = db.GetElement(section, i);
        // Empty slots are skipped, so the listed indices can have gaps. Each entry keeps its slot
        // number, not its position in the list.
        if (record.isEmpty())
            continue;
        list.append(
            QJsonObject{{"index", i},
                        {"description", TextColourRole::Description(i)},
                        {"color", TextColourRecord::ColourText(TextColourRecord::ReadColour(record))}});
    }
    return list;
}

void printText(const QJsonArray& list) {
    QTextStream out(stdout);
    for (const QJsonValue& v : list) {
        const QJsonObject o = v.toObject();
        const QString colour = o["color"].toString();
        // An empty colour string is shown as seven dashes so the columns stay aligned; index 3
        // with no colour prints as 0003, then the dashes, then its description.
        out << QString::asprintf("%04X  ", o["index"].toInt())
            << (colour.isEmpty() ? QStringLiteral("-------") : colour) << "  " << o["description"].toString()
            << '\n';
    }
}

int run(CommandContext& context) {
    const CliArgs& args = context.args();
    GraphicDB db;
    const int section = context.LoadSection(db, args.positional()[0], "TXCO");
    if (section < 0)
        return ExitFailure;
    const QJsonArray list = colours(db, section);
    if (args.flag(QStringLiteral("--json")))
        QTextStream(stdout) << QJsonDocument(list).toJson(QJsonDocument::Indented);
    else
        printText(list);
    return ExitOk;
}

const CommandRegistrar
    registrar({QStringLiteral("colors"),
               QStringLiteral("FILE"),
               1,
               1,
               QStringLiteral("list the text colours with what each is used for"),
               {CommandOption::Flag(QStringLiteral("--json"), QStringLiteral("print JSON instead of text"))},
               false,
               run});

} // namespace

} // namespace CmdColors
