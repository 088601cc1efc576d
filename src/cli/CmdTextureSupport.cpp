/*
 * Shared helpers for the texture commands. They load the database and find the TXUR section or the
 * indices to work on, read a replacement picture, and parse the type, size and fit options into a
 * TextureModifyChoice. ParseChoice starts from caller-given defaults and layers ParseFit, --type
 * and --size over them, so each option left out keeps its default. The parsers report through a
 * why string and do not print. The load helpers print their own errors and return an ExitStatus.
 */
#include "cli/CmdTextureSupport.h"

#include "cli/CliArgs.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/GraphicDB.h"
#include "texture/PictureFit.h"
#include "texture/TextureModify.h"
#include "texture/TexturePicture.h"
#include "texture/TextureTransfer.h"
#include "texture/TxurHeader.h"

#include <QRegularExpression>
#include <QTextStream>

QString CmdTextureSupport::FileBase(int index) {
    return QString::asprintf("TXUR%04X", index);
}

// Named indices keep their order, duplicates included, and the first one that does not parse ends
// the whole list. With no arguments, every index of the texture section for which HasElement holds
// is listed. The list is empty when the database has no texture section.
std::optional<QList<int>> CmdTextureSupport::Indices(const GraphicDB& db, const QStringList& args,
                                                     const CommandContext& context) {
    QList<int> indices;
    for (const QString& arg : args) {
        int index = 0;
        if (!CliArgs::ParseIndex(arg, index)) {
            context.UsageError(QStringLiteral("bad texture index %1").arg(arg));
            return std::nullopt;
        }
        indices.append(index);
    }
    if (!args.isEmpty())
        return indices;
    const int section = TexturePicture::TextureSection(db);
    // The section test in the loop condition keeps GetElementCount from being called with -1.
    for (int i = 0; section >= 0 && i < db.GetElementCount(section); ++i)
        if (db.HasElement(section, i))
            indices.append(i);
    return indices;
}

int CmdTextureSupport::LoadTextures(CommandContext& context, GraphicDB& db, QList<int>& indices) {
    const CliArgs& args = context.args();
    if (!context.Load(db, args.positional()[0]))
        return ExitFailure;
    // mid(2) leaves out FILE and the second positional argument. A failure was already printed by
    // Indices, so only the status is returned.
    const auto listed = Indices(db, args.positional().mid(2), context);
    if (!listed)
        return ExitUsage;
    indices = *listed;
    return ExitOk;
}

int CmdTextureSupport::LoadForChange(CommandContext& context, GraphicDB& db, int& section, int* index) {
    const CliArgs& args = context.args();
    const QString second = args.positional()[1];
    // The index is parsed before the database is loaded, so a bad INDEX is a usage error without
    // reading FILE. A null index leaves the second argument unread.
    if (index && !CliArgs::ParseIndex(second, *index))
        return context.UsageError(QStringLiteral("bad texture index %1").arg(second));
    section = context.LoadSection(db, args.positional()[0], QByteArrayLiteral("TXUR"));
    // LoadSection has already printed why it returned a negative section.
    return section < 0 ? ExitFailure : ExitOk;
}

bool CmdTextureSupport::LoadPicture(const QString& path, QImage& picture) {
    QTextStream err(stderr);
    QString why;
    const auto status = TextureTransfer::LoadPicture(path, picture, &why);
    if (status == TextureTransfer::PictureStatus::LoadFailed) {
        err << TextureTransfer::ErrorLoading(path, why) << '\n';
        return false;
    }
    // A mask that was not applied still counts as a loaded picture: the message is printed and
    // true returned.
    if (status == TextureTransfer::PictureStatus::MaskNotApplied)
        err << TextureTransfer::ErrorReadingMask(path) << '\n';
    return true;
}

std::optional<CmdTextureSupport::FitChoice> CmdTextureSupport::ParseFit(const CliArgs& args, QString& why) {
    FitChoice fit;
    // --method defaults to key 1, and a key that ResizeMethod::IsValidKey rejects is a usage
    // error.
    fit.method = args.integer(QStringLiteral("--method"), 1);
    if (!ResizeMethod::IsValidKey(fit.method)) {
        why = QStringLiteral("--method takes a key from 0 to 6");
        return std::nullopt;
    }
    const QString fill = args.option(QStringLiteral("--fill"), QStringLiteral("none"));
    // none in any letter case leaves fill an invalid QColor, meaning transparent. Anything else
    // must be # plus six characters that QColor accepts. So #ff8000 passes, while #f80 or red fail
    // even though fromString parses them.
    if (fill.compare(QLatin1String("none"), Qt::CaseInsensitive) != 0) {
        fit.fill = QColor::fromString(fill);
        if (!fill.startsWith(u'#') || fill.size() != 7 || !fit.fill.isValid()) {
            why = QStringLiteral("--fill takes #RRGGBB or none");
            return std::nullopt;
        }
    }
    return fit;
}

QList<CommandOption> CmdTextureSupport::FitOptions() {
    return {
        CommandOption::Integer(
            QStringLiteral("--method"), QStringLiteral("KEY"), 0, 6,
            QStringLiteral("how a picture of another size is fitted (0 to 6, as the texture "
                           "editor lists them; default 1)")),
        CommandOption::Text(QStringLiteral("--fill"), QStringLiteral("#RRGGBB"),
                            QStringLiteral("colour around a fitted picture, or none for transparent (default "
                                           "none)"))};
}

QList<CommandOption> CmdTextureSupport::ChoiceOptions() {
    return QList<CommandOption>{
               CommandOption::Text(QStringLiteral("--type"), QStringLiteral("NAME"),
                                   QStringLiteral("the storage type: BMP32bit, BMP8.3, BMP8.4, "
                                                  "DXT1A, DXT1B, DXT2 or DXT5")),
               CommandOption::Text(QStringLiteral("--size"), QStringLiteral("WxH"),
                                   QStringLiteral("the texture size"))} +
           FitOptions();
}

// Matches each of the seven accepted types by its TextureTypes::Name, ignoring case, so dxt5
// selects DXT5. Any other name gives nothing.
std::optional<uint32_t> CmdTextureSupport::ParseType(const QString& name) {
    for (uint32_t type :
         {TextureBmp32, TextureBmp8_3, TextureBmp8_4, TextureDxt1A, TextureDxt1B, TextureDxt2, TextureDxt5})
        if (TextureTypes::Name(type).compare(name, Qt::CaseInsensitive) == 0)
            return type;
    return std::nullopt;
}

std::optional<QSize> CmdTextureSupport::ParseSize(const QString& text) {
    // The whole string must match, with one to five digits each side and x or X between. 256x128
    // passes and 256 x 128 does not. 0x64 matches but is then rejected for its zero width. Five
    // digits cannot overflow toInt.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})[xX](\\d{1,5})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QSize size(match.captured(1).toInt(), match.captured(2).toInt());
    return size.width() > 0 && size.height() > 0 ? std::optional<QSize>(size) : std::nullopt;
}

// Without a readable header only the base name is returned. Otherwise index 5 at 64x32 gives
// TXUR0005, the type name, then 64x32.
QString CmdTextureSupport::Describe(int index, const QByteArray& element) {
    const auto header = TxurHeader::FromElement(element);
    if (!header)
        return FileBase(index);
    return QStringLiteral("%1 %2 %3x%4")
        .arg(FileBase(index), header->typeName())
        .arg(header->width)
        .arg(header->height);
}

std::optional<TextureModifyChoice>
CmdTextureSupport::ParseChoice(const CliArgs& args, const TextureModifyChoice& defaults, QString& why) {
    // Fit options are parsed first, so a bad --method or --fill is reported before a bad --type or
    // --size, and why holds only the first error.
    const auto fit = ParseFit(args, why);
    if (!fit)
        return std::nullopt;
    TextureModifyChoice choice = defaults;
    choice.method = fit->method;
    choice.fill = fit->fill;
    if (args.has(QStringLiteral("--type"))) {
        const auto type = ParseType(args.option(QStringLiteral("--type")));
        if (!type) {
            why = QStringLiteral("--type takes BMP32bit, BMP8.3, BMP8.4, DXT1A, DXT1B, DXT2 or DXT5");
            return std::nullopt;
        }
        choice.type = *type;
    }
    if (args.has(QStringLiteral("--size"))) {
        const auto size = ParseSize(args.option(QStringLiteral("--size")));
        if (!size) {
            why = QStringLiteral("--size takes WxH");
            return std::nullopt;
        }
        choice.size = *size;
    }
    return choice;
}
