#include "cli/CliArgs.h"
#include "cli/CliDatabase.h"
#include "cli/CmdFontSupport.h"
#include "cli/Command.h"
#include "db/GraphicDB.h"
#include "font/BfntRecord.h"
#include "font/FontRebuild.h"
#include "font/FontRecord.h"
#include "font/FontSourceTable.h"
#include "font/FontStripFile.h"
#include "font/SystemGlyphs.h"

#include <QTextStream>
#include <optional>

namespace {

struct Trims {
    int top = 0;
    int bottom = 0;
};

// The trims as the dialog allows them: neither negative, together at most the height.
std::optional<Trims> ParseTrims(const CliArgs& args, int height, QString& why) {
    Trims trims;
    bool okTop = true, okBottom = true;
    trims.top = args.option(QStringLiteral("--trim-top"), QStringLiteral("0")).toInt(&okTop);
    trims.bottom = args.option(QStringLiteral("--trim-bottom"), QStringLiteral("0")).toInt(&okBottom);
    if (!okTop || !okBottom || trims.top < 0 || trims.bottom < 0 || trims.top + trims.bottom > height) {
        why = QStringLiteral("--trim-top and --trim-bottom take numbers from 0 up to %1 together").arg(height);
        return std::nullopt;
    }
    return trims;
}

// The dialog's "Add all" (or "Add RT only") and OK: the rebuilt base font's
// strip, or nothing (with `why`) when those choices cannot make a base font.
std::optional<QImage> RebuildStrip(const GraphicDB& db, int element, const BfntRecord& record, int face,
                                   bool onlyDefined, const Trims& trims, const FontFaces& faces, QString& why) {
    const int page = FindUnicodeHighByte(db, element);
    SystemGlyphs glyphs(faces, page, record.characterHeight());
    FontSourceTable sources;
    if (onlyDefined)
        sources.addDefined(face, record);
    else
        sources.addAll(face, page);
    const QList<QImage> result = FontRebuild::ResultGlyphs(record, sources, glyphs, trims.top, trims.bottom);
    why = FontRebuild::Refusal(record, result, sources, page);
    if (!why.isEmpty())
        return std::nullopt;
    return FontRebuild::AssembleStrip(record, result, sources);
}

int Run(const QStringList& argv) {
    const QString name = QStringLiteral("font-build");
    CliArgs args(argv, {QStringLiteral("--only-defined")},
                 {QStringLiteral("-o"), QStringLiteral("--family"), QStringLiteral("--trim-top"),
                  QStringLiteral("--trim-bottom")});
    if (!args.expect(2, 2).ok())
        return CliDatabase::UsageError(name, args.error());
    if (!args.has(QStringLiteral("-o")) || !args.has(QStringLiteral("--family")))
        return CliDatabase::UsageError(name, QStringLiteral("--family NAME and -o OUT are required"));
    GraphicDB db;
    CmdFontSupport::Target target;
    if (const int status = CmdFontSupport::Load(args, name, db, target, true))
        return status;
    const BfntRecord record(db.GetElement(target.section, target.element));
    QString why;
    const auto trims = ParseTrims(args, record.characterHeight(), why);
    if (!trims)
        return CliDatabase::UsageError(name, why);
    const FontFaces faces;
    const QString family = args.option(QStringLiteral("--family"));
    const int face = faces.faceOf(family);
    if (face == 0) {
        QTextStream(stderr) << "No font family " << family << " on this computer\n";
        return ExitFailure;
    }
    const auto strip = RebuildStrip(db, target.element, record, face, args.flag(QStringLiteral("--only-defined")),
                                    *trims, faces, why);
    if (!strip)
        return CliDatabase::UsageError(name, why);
    const auto result = FontStripFile::Store(db, target.section, target.element, *strip, &why);
    if (result != FontStripFile::Result::Done) {
        QTextStream(stderr) << (result == FontStripFile::Result::BuildFailed
                                    ? QStringLiteral("Error building BFNT\n") + why
                                    : FontStripFile::Message(result, QString(), false))
                            << '\n';
        return ExitFailure;
    }
    return CliDatabase::Save(db, args.option(QStringLiteral("-o"))) ? ExitOk : ExitFailure;
}

const CommandRegistrar registrar(
    {QStringLiteral("font-build"),
     QStringLiteral("FILE INDEX --family NAME [--only-defined] [--trim-top N] [--trim-bottom N] -o OUT"),
     QStringLiteral("rebuild a base font from a desktop font family"), Run, true});

}  // namespace
