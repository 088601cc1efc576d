/*
 * Implements the element command: it shows one element of one section, with each field decoded by
 * the layout that SectionTypes gives that section, followed by a hex dump for section types that
 * have one. elementJson() builds the fields once for both outputs. For text output the dump is
 * left out of the JSON, and printDump() writes it straight to stdout in chunks, so a large element
 * is never held as one big formatted string.
 */
#include "catalog/ElementLocator.h"
#include "catalog/FieldValue.h"
#include "catalog/HexDump.h"
#include "catalog/SectionTypes.h"
#include "cli/CliArgs.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/ByteBuffer.h"
#include "db/GraphicDB.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <cstdio>

// Each command file has a namespace of its own: they compile together in groups.
namespace CmdElement {

namespace {

// Printed dump rows gather in a buffer until it holds at least this many bytes (64 KiB), and then
// the buffer is written out.
constexpr qsizetype ChunkBytes = 64 * 1024;

// `withDump` false leaves the dump out, for printing it row by row instead.
QJsonObject elementJson(const QByteArray& sectionName, int index, const QByteArray& bytes, bool withDump) {
    const ViewParameter& type = SectionTypes::ForSection(sectionName);
    QJsonArray fields;
    QJsonArray dump;
    // An empty slot shows no rows at all, like the element view.
    if (!bytes.isEmpty()) {
        const ByteBuffer element(bytes);
        for (const FieldDesc& f : type.Layout(sectionName))
            fields.append(QJsonObject{{"offset", f.offset},
                                      {"name", QString::fromLatin1(f.name)},
                                      {"kind", f.kind},
                                      {"value", FieldValue::Decode(f, element).text}});
        if (withDump && type.hexDump())
            for (const HexDumpRow& row : HexDump::Rows(bytes))
                dump.append(QJsonObject{{"offset", row.offset}, {"hex", row.hex}, {"text", row.text}});
    }
    return QJsonObject{
        {"section", QString::fromLatin1(sectionName)}, {"index", index}, {"fields", fields}, {"dump", dump}};
}

// The dump of a big element is made and printed a few rows at a time.
void printDump(QTextStream& out, const QByteArray& bytes) {
    // The header is padded to the width of the four-digit offset column. The QTextStream is
    // flushed before the raw fwrite calls because both write to stdout, and the header must come
    // first.
    out << QStringLiteral("%1  %2\n").arg("FFFF", -6).arg("--- Hexadecimal Dump ---");
    out.flush();
    QByteArray chunk;
    chunk.reserve(ChunkBytes + 128);
    for (qsizetype r = 0; r < HexDump::RowCount(bytes); ++r) {
        HexDump::AppendPrinted(chunk, bytes, r);
        // The size is checked after a row is appended, so a chunk can pass ChunkBytes by up to one
        // row before it is written.
        if (chunk.size() >= ChunkBytes) {
            std::fwrite(chunk.constData(), 1, size_t(chunk.size()), stdout);
            chunk.clear();
        }
    }
    // Writes the rows left after the last full chunk. This write may be empty.
    std::fwrite(chunk.constData(), 1, size_t(chunk.size()), stdout);
}

void printText(const QJsonObject& o, const QByteArray& bytes, bool dump) {
    QTextStream out(stdout);
    out << o["section"].toString() << " element " << QString::asprintf("%04X", o["index"].toInt()) << '\n';
    out << QStringLiteral("%1  %2  %3\n").arg("offset", -6).arg("Description", -40).arg("Value");
    for (const QJsonValue& v : o["fields"].toArray()) {
        const QJsonObject f = v.toObject();
        out << QStringLiteral("%1  %2  %3\n")
                   .arg(QString::asprintf("%04X", f["offset"].toInt()), -6)
                   .arg(f["name"].toString(), -40)
                   .arg(f["value"].toString());
    }
    if (dump && !bytes.isEmpty())
        printDump(out, bytes);
}

int run(CommandContext& context) {
    const CliArgs& args = context.args();
    // The index is parsed before the file is loaded, so a malformed index fails as a usage error
    // without reading the database.
    const std::optional<int> index = ElementLocator::Index(args.positional()[2]);
    if (!index)
        return context.UsageError(QStringLiteral("bad element index %1").arg(args.positional()[2]));
    GraphicDB db;
    if (!context.Load(db, args.positional()[0]))
        return ExitFailure;
    const int section = ElementLocator::Section(db, args.positional()[1]);
    QTextStream err(stderr);
    if (section < 0) {
        err << "No section " << args.positional()[1] << " in " << args.positional()[0] << '\n';
        return ExitFailure;
    }
    // An index equal to the count is already out of range, since the slots run from 0 to count
    // minus 1.
    if (*index >= db.GetElementCount(section)) {
        err << "Element index out of range: " << args.positional()[2] << " (section "
            << db.GetSectionName(section) << " has " << db.GetElementCount(section) << " elements)\n";
        return ExitFailure;
    }
    const QByteArray name = db.GetSectionName(section);
    const QByteArray bytes = db.GetElement(section, *index);
    const bool json = args.flag(QStringLiteral("--json"));
    // With --json the dump goes into the object. For text it is left out, and printText prints it
    // afterwards from the raw bytes.
    const QJsonObject o = elementJson(name, *index, bytes, json);
    if (json)
        QTextStream(stdout) << QJsonDocument(o).toJson(QJsonDocument::Indented);
    else
        printText(o, bytes, SectionTypes::ForSection(name).hexDump());
    return ExitOk;
}

const CommandRegistrar
    registrar({QStringLiteral("element"),
               QStringLiteral("FILE SECTION INDEX"),
               3,
               3,
               QStringLiteral("show one element field by field, with its dump"),
               {CommandOption::Flag(QStringLiteral("--json"), QStringLiteral("print JSON instead of text"))},
               false,
               run});

} // namespace

} // namespace CmdElement
