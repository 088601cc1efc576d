/*
 * Implements the font-build command, which redraws the glyphs of a base font from a desktop font
 * family and stores the result back into its BFNT element. Run() loads and checks the target,
 * validates the trims against the record's character height, and resolves the family to a face.
 * RebuildStrip() then builds the glyph strip, and FontStripFile::Store turns that strip into the
 * element. Refusals from the rebuild are reported as usage errors, store failures are reported on
 * stderr, and the database is saved only after a successful store.
 */
#include "cli/CliArgs.h"
#include "cli/CmdFontSupport.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/GraphicDB.h"
#include "font/BfntRecord.h"
#include "font/FontRebuild.h"
#include "font/FontRecord.h"
#include "font/FontSourceTable.h"
#include "font/FontStripFile.h"
#include "font/SystemGlyphs.h"

#include <QTextStream>
#include <optional>

// Each command file has a namespace of its own: they compile together in groups.
namespace CmdFontBuild {

namespace {

// Rows cut from the top and the bottom of every drawn glyph; both default to 0.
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
    // The sum is bounded by the character height: with height 16, top 10 and bottom 6 pass, but
    // top 10 and bottom 7 are refused.
    if (!okTop || !okBottom || trims.top < 0 || trims.bottom < 0 || trims.top + trims.bottom > height) {
        why =
            QStringLiteral("--trim-top and --trim-bottom take numbers from 0 up to %1 together").arg(height);
        return std::nullopt;
    }
    return trims;
}

// The dialog's "Add all" (or "Add RT only") and OK: the rebuilt base font's
// strip, or nothing (with `why`) when those choices cannot make a base font.
std::optional<QImage> RebuildStrip(const GraphicDB& db, int element, const BfntRecord& record, int face,
                                   bool onlyDefined, const Trims& trims, const FontFaces& faces,
                                   QString& why) {
    // The Unicode page that FindUnicodeHighByte reports for this element decides which characters
    // the glyphs are drawn for.
    const int page = FindUnicodeHighByte(db, element);
    SystemGlyphs glyphs(faces, page, record.characterHeight());
    FontSourceTable sources;
    // --only-defined redraws just the slots the record already defines; otherwise every character
    // of the page is taken from the face.
    if (onlyDefined)
        sources.addDefined(face, record);
    else
        sources.addAll(face, page);
    const QList<QImage> result = FontRebuild::ResultGlyphs(record, sources, glyphs, trims.top, trims.bottom);
    // Refusal returns an empty string when the result can make a base font. Any other text is the
    // reason, and then no strip is built.
    why = FontRebuild::Refusal(record, result, sources, page);
    if (!why.isEmpty())
        return std::nullopt;
    return FontRebuild::AssembleStrip(record, result, sources);
}

int Run(CommandContext& context) {
    const CliArgs& args = context.args();
    GraphicDB db;
    CmdFontSupport::Target target;
    // A non-zero status means Load has already reported the problem, so it is returned unchanged.
    if (const int status = CmdFontSupport::Load(context, db, target, true))
        return status;
    const BfntRecord record(db.GetElement(target.section, target.element));
    QString why;
    const auto trims = ParseTrims(args, record.characterHeight(), why);
    if (!trims)
        return context.UsageError(why);
    const FontFaces faces;
    const QString family = args.option(QStringLiteral("--family"));
    const int face = faces.faceOf(family);
    // faceOf gives 0 when no installed family has this name, and that is reported as a failure
    // rather than a usage error.
    if (face == 0) {
        QTextStream(stderr) << "No font family " << family << " on this computer\n";
        return ExitFailure;
    }
    const auto strip = RebuildStrip(db, target.element, record, face,
                                    args.flag(QStringLiteral("--only-defined")), *trims, faces, why);
    if (!strip)
        return context.UsageError(why);
    const auto result = FontStripFile::Store(db, target.section, target.element, *strip, &why);
    // A BuildFailed result prints the builder's reason from `why`; other results use
    // FontStripFile's message for that result.
    if (result != FontStripFile::Result::Done) {
        QTextStream(stderr) << (result == FontStripFile::Result::BuildFailed
                                    ? QStringLiteral("Error building BFNT\n") + why
                                    : FontStripFile::Message(result, QString(), false))
                            << '\n';
        return ExitFailure;
    }
    return context.Save(db) ? ExitOk : ExitFailure;
}

const CommandRegistrar registrar(
    {QStringLiteral("font-build"),
     QStringLiteral("FILE INDEX"),
     2,
     2,
     QStringLiteral("rebuild a base font from a desktop font family"),
     {CommandOption::Text(QStringLiteral("--family"), QStringLiteral("NAME"),
                          QStringLiteral("the desktop font family to draw the glyphs with"))
          .Required(),
      CommandOption::Flag(QStringLiteral("--only-defined"),
                          QStringLiteral("draw only the characters the font already defines")),
      CommandOption::Integer(QStringLiteral("--trim-top"), QStringLiteral("N"), 0, 255,
                             QStringLiteral("rows cut from the top of every glyph (default 0)")),
      CommandOption::Integer(QStringLiteral("--trim-bottom"), QStringLiteral("N"), 0, 255,
                             QStringLiteral("rows cut from the bottom of every glyph (default 0)"))},
     true,
     Run,
     true});

} // namespace

} // namespace CmdFontBuild
