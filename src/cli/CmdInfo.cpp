/*
 * Implements the info command, which describes a database file's header and section table without
 * loading its elements. run reads only the layout into a DbStore, and toJson gathers the header
 * fields plus each section's name, size, count and a computed offset. The result is printed as
 * JSON or handed to printText, which formats the same object as text, so both outputs come from
 * one set of values.
 */
#include "cli/CliArgs.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/DbStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

// Each command file has a namespace of its own: they compile together in groups.
namespace CmdInfo {

namespace {

// Declared ahead so the registrar below can name it before its definition.
int run(CommandContext& context);
const CommandRegistrar
    registrar({QStringLiteral("info"),
               QStringLiteral("FILE"),
               1,
               1,
               QStringLiteral("show the header and the sections of a database"),
               {CommandOption::Flag(QStringLiteral("--json"), QStringLiteral("print JSON instead of text"))},
               false,
               run});

QJsonObject toJson(DbStore& db, bool compressed) {
    const DbHeader h = db.GetHeader();
    QJsonArray sections;
    // Offsets are not read from the file: they start after the header and add up each section's
    // size in table order. A header of Size bytes followed by sections of 0x100 and 0x80 bytes
    // gives offsets Size and Size+0x100.
    quint64 offset = DbHeader::Size;
    for (int i = 0; i < db.GetSectionCount(); ++i) {
        DbSectionInfo info;
        db.GetSectionInfo(i, info);
        // Offset and size go through double because QJsonValue has no 64-bit unsigned type; they
        // stay exact up to 2^53.
        sections.append(QJsonObject{{"index", i},
                                    {"name", QString::fromLatin1(info.name)},
                                    {"offset", double(offset)},
                                    {"size", double(info.size)},
                                    {"count", info.count}});
        offset += info.size;
    }
    // The first 8 header bytes are shown as the magic text, byte for byte as Latin-1.
    return QJsonObject{{"magic", QString::fromLatin1(reinterpret_cast<const char*>(h.bytes.data()), 8)},
                       {"name", QString::fromLatin1(h.name())},
                       {"day", h.day()},
                       {"month", h.month()},
                       {"year", h.year()},
                       {"mapgfx", db.IsMapgfx()},
                       {"compressed", compressed},
                       {"sections", sections}};
}

void printText(const QJsonObject& o) {
    QTextStream out(stdout);
    out << "DB type       : " << o["magic"].toString() << '\n'
        << "Internal name : " << o["name"].toString() << '\n'
        << "Creation date : "
        << QStringLiteral("%1/%2/%3")
               .arg(o["day"].toInt(), 2, 10, QLatin1Char('0'))
               .arg(o["month"].toInt(), 2, 10, QLatin1Char('0'))
               .arg(o["year"].toInt())
        << '\n'
        << "Variant       : " << (o["mapgfx"].toBool() ? "MAPGFX" : "standard")
        << (o["compressed"].toBool() ? ", bzip2-compressed" : "") << "\n\n"
        << QStringLiteral("%1  %2  %3  %4\n")
               .arg("Section", -8)
               .arg("Offset", 8)
               .arg("Size", 8)
               .arg("Elements");
    for (const QJsonValue& v : o["sections"].toArray()) {
        const QJsonObject s = v.toObject();
        // Offset and size print as 8 zero-padded hex digits and the count as 4. toUpper
        // upper-cases the whole line, the section name included.
        out << QStringLiteral("%1  %2  %3  %4\n")
                   .arg(s["name"].toString(), -8)
                   .arg(qint64(s["offset"].toDouble()), 8, 16, QLatin1Char('0'))
                   .arg(qint64(s["size"].toDouble()), 8, 16, QLatin1Char('0'))
                   .arg(s["count"].toInt(), 4, 16, QLatin1Char('0'))
                   .toUpper();
    }
}

int run(CommandContext& context) {
    const CliArgs& args = context.args();
    DbStore db;
    // Only the tables are read: describing a file need not hold it.
    if (!context.LoadLayout(db, args.positional()[0]))
        return ExitFailure;
    // loadedCompressed is asked after LoadLayout, about the file that call just read.
    const QJsonObject o = toJson(db, context.loadedCompressed());
    if (args.flag(QStringLiteral("--json")))
        QTextStream(stdout) << QJsonDocument(o).toJson(QJsonDocument::Indented);
    else
        printText(o);
    return ExitOk;
}

} // namespace

} // namespace CmdInfo
