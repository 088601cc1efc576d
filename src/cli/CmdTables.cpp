/*
 * Implements the "tables" command, which lists the record layout of every version of every section
 * type. tablesJson builds one JSON object for each pair of type and version table, with its fields
 * nested inside. Both outputs come from that one array: --json prints it indented, and otherwise
 * printText formats the same values as text. The text and JSON forms therefore always carry the
 * same data.
 */
#include "catalog/SectionTypes.h"
#include "cli/CliArgs.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

// Each command file has a namespace of its own: they compile together in groups.
namespace CmdTables {

namespace {

// Builds one object per field in layout order; format and name are Latin-1 byte strings converted
// to QString.
QJsonArray fieldsJson(FieldTable fields) {
    QJsonArray out;
    for (const FieldDesc& f : fields)
        out.append(QJsonObject{{"offset", f.offset},
                               {"size", f.size},
                               {"kind", f.kind},
                               {"format", QString::fromLatin1(f.format)},
                               {"name", QString::fromLatin1(f.name)}});
    return out;
}

QJsonArray tablesJson() {
    QJsonArray out;
    for (const ViewParameter* type : SectionTypes::All()) {
        for (const VersionTable& table : type->versions()) {
            out.append(QJsonObject{{"code", QString::fromLatin1(type->code())},
                                   {"version", table.version ? QJsonValue(QString::fromLatin1(table.version))
                                                             : QJsonValue(QJsonValue::Null)},
                                   {"description", type->description()},
                                   {"hexdump", type->hexDump()},
                                   {"fields", fieldsJson(table.fields)}});
        }
    }
    return out;
}

void printText(const QJsonArray& tables) {
    QTextStream out(stdout);
    for (const QJsonValue& v : tables) {
        const QJsonObject t = v.toObject();
        const QString version = t["version"].isNull() ? QStringLiteral("every version")
                                                      : QStringLiteral("version ") + t["version"].toString();
        out << t["code"].toString() << ", " << version << ": " << t["description"].toString()
            << (t["hexdump"].toBool() ? "" : " (no dump)") << '\n';
        out << "  offset  size  kind  format  name\n";
        for (const QJsonValue& r : t["fields"].toArray()) {
            const QJsonObject f = r.toObject();
            // The offset is printed as four hex digits padded to six columns, so offset 26 prints
            // "001A  ". Size and kind are right-aligned in four columns and the name is quoted.
            out << "  " << QString::asprintf("%04X", f["offset"].toInt()).leftJustified(6) << "  "
                << QString::number(f["size"].toInt()).rightJustified(4) << "  "
                << QString::number(f["kind"].toInt()).rightJustified(4) << "  "
                << f["format"].toString().leftJustified(6) << "  \"" << f["name"].toString() << "\"\n";
        }
        out << '\n';
    }
}

int run(CommandContext& context) {
    const CliArgs& args = context.args();
    const QJsonArray tables = tablesJson();
    // --json prints the array as indented JSON; without it printText formats the same array as
    // text.
    if (args.flag(QStringLiteral("--json")))
        QTextStream(stdout) << QJsonDocument(tables).toJson(QJsonDocument::Indented);
    else
        printText(tables);
    return ExitOk;
}

const CommandRegistrar
    registrar({QStringLiteral("tables"),
               QStringLiteral(""),
               0,
               0,
               QStringLiteral("list the record layouts of every section type"),
               {CommandOption::Flag(QStringLiteral("--json"), QStringLiteral("print JSON instead of text"))},
               false,
               run});

} // namespace

} // namespace CmdTables
