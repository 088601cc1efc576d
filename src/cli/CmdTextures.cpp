/*
 * Implements the textures command. It lists every non-empty element of the texture section with
 * its type, width, height and data size, and the images that use it. Each texture becomes one JSON
 * object. --json prints the array as indented JSON; otherwise PrintText lays the same objects out
 * as a fixed-width table.
 */
#include "cli/CliArgs.h"
#include "cli/CmdTextureSupport.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/GraphicDB.h"
#include "texture/ImagePicture.h"
#include "texture/TexturePicture.h"
#include "texture/TxurHeader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

// Each command file has a namespace of its own: they compile together in groups.
namespace CmdTextures {

namespace {

// usedBy comes from ImagesByTexture, so a texture no image uses gets an empty used_by array.
QJsonObject TextureJson(int index, const QByteArray& element, const QList<int>& usedBy) {
    QJsonArray users;
    for (int image : usedBy)
        users.append(image);
    // An element too short for a header is listed as an unknown texture of no size.
    const auto header = TxurHeader::FromElement(element);
    return QJsonObject{{"index", index},
                       {"type", header ? header->typeName() : TextureTypes::Name(0)},
                       {"width", header ? header->width : 0},
                       {"height", header ? header->height : 0},
                       {"data_size", header ? double(header->dataSize) : 0.0},
                       {"used_by", users}};
}

void PrintText(const QJsonArray& textures) {
    QTextStream out(stdout);
    // Negative widths left-align and positive ones right-align. Data rows put three spaces after
    // the index where the header has two, because the four-digit hex index is one character
    // shorter than Index.
    out << QStringLiteral("%1  %2  %3  %4  %5\n")
               .arg("Index")
               .arg("Type", -8)
               .arg("Width", 5)
               .arg("Height", 6)
               .arg("Data size", 9);
    for (const QJsonValue& v : textures) {
        const QJsonObject t = v.toObject();
        out << QStringLiteral("%1   %2  %3  %4  %5\n")
                   .arg(QString::asprintf("%04X", t["index"].toInt()))
                   .arg(t["type"].toString(), -8)
                   .arg(t["width"].toInt(), 5)
                   .arg(t["height"].toInt(), 6)
                   .arg(qint64(t["data_size"].toDouble()), 9);
    }
}

int Run(CommandContext& context) {
    const CliArgs& args = context.args();
    GraphicDB db;
    if (!context.Load(db, args.positional()[0]))
        return ExitFailure;
    // With no texture section, section is -1 and Indices returns an empty list, so GetElement is
    // never reached with it.
    const int section = TexturePicture::TextureSection(db);
    QJsonArray textures;
    const QHash<int, QList<int>> users = ImagePicture::ImagesByTexture(db);
    // With no arguments Indices cannot fail, since only a bad argument makes it return nothing, so
    // the result is dereferenced without a check.
    const auto indices = CmdTextureSupport::Indices(db, {}, context);
    for (int index : *indices)
        textures.append(TextureJson(index, db.GetElement(section, index), users.value(index)));
    if (args.flag(QStringLiteral("--json")))
        QTextStream(stdout) << QJsonDocument(textures).toJson(QJsonDocument::Indented);
    else
        PrintText(textures);
    return ExitOk;
}

// One positional argument, and no -o output.
const CommandRegistrar
    registrar({QStringLiteral("textures"),
               QStringLiteral("FILE"),
               1,
               1,
               QStringLiteral("list the textures: index, type, width, height, data size"),
               {CommandOption::Flag(QStringLiteral("--json"), QStringLiteral("print JSON instead of text"))},
               false,
               Run});

} // namespace

} // namespace CmdTextures
