/*
 * Implements the images command, which lists every present element of the IMAG section. The output
 * is an aligned text table, or with --json an array of CmdImageSupport::ImageJson objects. Run
 * collects the indices that HasElement reports, skipping gaps, and both outputs walk that same
 * list in index order.
 */
#include "cli/CliArgs.h"
#include "cli/CmdImageSupport.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/GraphicDB.h"
#include "texture/ImageDescription.h"
#include "texture/ImageRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

// Each command file has a namespace of its own: they compile together in groups.
namespace CmdImages {

namespace {

// The image list as the editor shows it, one line per entry after the first.
void PrintText(const GraphicDB& db, int section, const QList<int>& images) {
    QTextStream out(stdout);
    out << "#     Flag            n.img  time   width  height  H.stretch  V.stretch  Picture\n";
    for (int image : images) {
        const ImageRecord record(db.GetElement(section, image));
        // PictureText may span several lines: the first goes in the row itself and the rest are
        // printed on their own lines below it.
        const QStringList lines = ImageDescription::PictureText(db, record).split(u'\n');
        // Negative field widths left-align the flag and stretch names and positive ones
        // right-align the numbers, in step with the header's columns.
        out << QStringLiteral("%1  %2  %3  %4  %5  %6  %7  %8  %9\n")
                   .arg(QString::asprintf("%04X", image))
                   .arg(ImageRecord::FlagName(record.flags()), -14)
                   .arg(record.count(), 5)
                   .arg(record.time(), 5)
                   .arg(record.width(), 5)
                   .arg(record.height(), 6)
                   .arg(ImageRecord::StretchName(record.hStretch()), -9)
                   .arg(ImageRecord::StretchName(record.vStretch()), -9)
                   .arg(lines.first());
        // Continuation lines are indented by a fixed 77 spaces rather than a width measured from
        // the row.
        for (qsizetype i = 1; i < lines.size(); ++i)
            out << QString(77, u' ') << lines[i] << '\n';
    }
}

int Run(CommandContext& context) {
    const CliArgs& args = context.args();
    GraphicDB db;
    const int section = context.LoadSection(db, args.positional()[0], QByteArrayLiteral("IMAG"));
    if (section < 0)
        return ExitFailure;
    QList<int> images;
    // GetElementCount bounds the index range and HasElement drops empty slots, so the listed
    // indices need not be contiguous.
    for (int i = 0; i < db.GetElementCount(section); ++i)
        if (db.HasElement(section, i))
            images.append(i);
    if (!args.flag(QStringLiteral("--json"))) {
        PrintText(db, section, images);
        return ExitOk;
    }
    QJsonArray list;
    for (int image : images)
        list.append(CmdImageSupport::ImageJson(db, image));
    QTextStream(stdout) << QJsonDocument(list).toJson(QJsonDocument::Indented);
    return ExitOk;
}

const CommandRegistrar
    registrar({QStringLiteral("images"),
               QStringLiteral("FILE"),
               1,
               1,
               QStringLiteral("list the images: flags, timing, size, stretch and texture rectangles"),
               {CommandOption::Flag(QStringLiteral("--json"), QStringLiteral("print JSON instead of text"))},
               false,
               Run});

} // namespace

} // namespace CmdImages
