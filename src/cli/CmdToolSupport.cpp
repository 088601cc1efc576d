/*
 * Helpers for the composition tool commands. They parse fixed-length comma-separated numbers and
 * crop rectangles, load and crop a source picture, and warn about image elements the database
 * lacks. Write stores the image writes through ToolWriter::Store and saves only when every write
 * succeeded. It then lists what was written.
 */
#include "cli/CmdToolSupport.h"

#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/GraphicDB.h"
#include "tools/ToolPicture.h"
#include "tools/ToolWriter.h"

#include <QTextStream>

std::optional<QList<int>> CmdToolSupport::Numbers(const QString& text, int count) {
    // Empty parts are kept, so 1,2,,4 has four parts and fails on the empty one. Spaces around
    // each number are trimmed, so 10, 20, 30, 40 parses.
    const QStringList parts = text.split(u',');
    if (parts.size() != count)
        return std::nullopt;
    QList<int> numbers;
    for (const QString& part : parts) {
        bool ok = false;
        const int value = part.trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
        numbers.append(value);
    }
    return numbers;
}

std::optional<CropRect> CmdToolSupport::Crop(const QString& text) {
    const auto n = Numbers(text, 4);
    if (!n)
        return std::nullopt;
    return CropRect{(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
}

CommandOption CmdToolSupport::CropOption(const QString& name, const QString& picture) {
    return CommandOption::Text(name, QStringLiteral("X,Y,W,H"),
                               QStringLiteral("take this rectangle of %1 (default: all of it)").arg(picture))
        .Numbers(4);
}

std::optional<QImage> CmdToolSupport::LoadSource(const QString& path, bool mask, const QString& cropText,
                                                 bool lowerBound) {
    QTextStream err(stderr);
    const ToolPicture::Loaded loaded = ToolPicture::LoadToolPicture(path, mask);
    // The loader's message is printed even when the picture is still usable, so a warning alone
    // does not stop the command.
    if (!loaded.error.isEmpty())
        err << loaded.error << '\n';
    if (!loaded.usable())
        return std::nullopt;
    // Without crop text the whole picture is taken. A given crop is limited to the picture by
    // ClampCrop, with lowerBound passed through.
    CropRect crop{0, 0, loaded.picture.width(), loaded.picture.height()};
    if (!cropText.isEmpty()) {
        const auto given = Crop(cropText);
        if (!given) {
            err << "Bad crop " << cropText << ": expected X,Y,W,H\n";
            return std::nullopt;
        }
        crop = ToolPicture::ClampCrop(loaded.picture.size(), *given, lowerBound);
    }
    return ToolPicture::Crop(loaded.picture, crop);
}

void CmdToolSupport::WarnMissing(const GraphicDB& db, const QList<int>& missing) {
    if (!missing.isEmpty())
        QTextStream(stderr) << ToolWriter::MissingMessage(missing, [&db](int image) {
            return ToolPicture::WhyUnusable(db, image, 0);
        }) << '\n';
}

int CmdToolSupport::Write(GraphicDB& db, const ImageWrites& writes, const QString& action,
                          const QString& out) {
    // An empty write set fails without touching the database.
    if (writes.isEmpty()) {
        QTextStream(stderr) << "Nothing to write: the tool's image elements are missing.\n";
        return ExitFailure;
    }
    const ToolWriter::Result result = ToolWriter::Store(db, writes, action);
    if (!result.ok()) {
        QTextStream(stderr) << ToolWriter::FailureMessage(result.failed) << "\nNothing was saved.\n";
        return ExitFailure;
    }
    // Compression of the saved file is chosen from the name of out.
    if (!CommandContext::Save(db, out))
        return ExitFailure;
    QTextStream stdOut(stdout);
    for (int image : result.written)
        stdOut << ToolWriter::ElementName(image) << '\n';
    return ExitOk;
}
