/*
 * Implements the rawd command, which lists the entries of one RAWD element as text, or with --json
 * as an array of index, name and size. run parses ELEMENT before loading FILE, reads that
 * element's bytes and builds a RawDataRecord from them. Both printers walk the record's Entries().
 */
#include "cli/CliArgs.h"
#include "cli/CmdTextsSupport.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/GraphicDB.h"
#include "text/RawDataRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

// Each command file has a namespace of its own: they compile together in groups.
namespace CmdRawd {

namespace {

QJsonArray entries(const RawDataRecord& record) {
    QJsonArray list;
    for (const RawDataEntry& e : record.Entries())
        list.append(QJsonObject{{"index", e.index}, {"name", e.name}, {"size", double(e.size)}});
    return list;
}

void printText(const RawDataRecord& record) {
    QTextStream out(stdout);
    for (const RawDataEntry& e : record.Entries())
        out << QString::asprintf("%04X  %10u  ", e.index, e.size) << e.name
            << (e.inRange ? QString() : QStringLiteral("  (outside the element)")) << '\n';
}

int run(CommandContext& context) {
    const CliArgs& args = context.args();
    int element = 0;
    if (!CliArgs::ParseIndex(args.positional()[1], element))
        return context.UsageError(QStringLiteral("ELEMENT must be an index"));
    GraphicDB db;
    const int section = context.LoadSection(db, args.positional()[0], "RAWD");
    if (section < 0)
        return ExitFailure;
    const QByteArray bytes = db.GetElement(section, element);
    // An empty result is refused, and the message covers both an empty element and a nonexistent
    // one.
    if (bytes.isEmpty()) {
        CmdTextsSupport::Report(QStringLiteral("RAWD element %1 is empty or does not exist.").arg(element));
        return ExitFailure;
    }
    const RawDataRecord record(bytes);
    if (args.flag(QStringLiteral("--json")))
        QTextStream(stdout) << QJsonDocument(entries(record)).toJson(QJsonDocument::Indented);
    else
        printText(record);
    return ExitOk;
}

const CommandRegistrar
    registrar({QStringLiteral("rawd"),
               QStringLiteral("FILE ELEMENT"),
               2,
               2,
               QStringLiteral("list the entries of a raw data archive"),
               {CommandOption::Flag(QStringLiteral("--json"), QStringLiteral("print JSON instead of text"))},
               false,
               run});

} // namespace

} // namespace CmdRawd
