/*
 * Implements image-set, which edits an image record's settings as the image editor does. Run
 * parses the repeated --entry rows first, then loads the image, turns its stored record into
 * ImageSettings and overlays --size, --stretch, --flags and --time through ApplyOptions. When rows
 * were given, ReplaceEntries swaps the whole entry list for them. The result must keep at least
 * one entry, and with several a positive time, before ImageEdit::Store writes it and the context
 * saves the file; usage errors go through context.UsageError and other failures to stderr.
 */
#include "cli/CliArgs.h"
#include "cli/CmdImageSupport.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/GraphicDB.h"
#include "texture/ImageEdit.h"
#include "texture/ImagePicture.h"

#include <QMap>
#include <QRegularExpression>
#include <QTextStream>
#include <optional>

// Each command file has a namespace of its own: they compile together in groups.
namespace CmdImageSet {

namespace {

// A code given by its list name ("bilinear") or its number.
std::optional<int> ParseCode(const QString& text, const QList<int>& codes, QString (*name)(int)) {
    // Names are tried before numbers, so a text equal to a code's name never reaches ParseIndex.
    for (int code : codes)
        if (text == name(code))
            return code;
    int value = 0;
    // A number counts only if it is one of the listed codes; with codes {0,1,2}, "5" parses but
    // still yields nullopt.
    if (CliArgs::ParseIndex(text, value) && codes.contains(value))
        return value;
    return std::nullopt;
}

// Both bounds are inclusive. When the range test fails, value may already hold the out-of-range
// number, so callers must stop on false.
bool ParseRanged(const QString& text, int low, int high, int& value) {
    return CliArgs::ParseIndex(text, value) && value >= low && value <= high;
}

// "--size WxH", "--stretch H,V", "--flags NAME", "--time MS" over the stored settings; the reason when one is
// bad.
QString ApplyOptions(const CliArgs& args, ImageSettings& s) {
    if (args.has("--size")) {
        // Splits on x in either case and keeps empty parts, so "320X240" works and "64x" gives two
        // parts that fail on the empty height.
        const QStringList wh = args.option("--size").split(u'x', Qt::KeepEmptyParts, Qt::CaseInsensitive);
        if (wh.size() != 2 || !ParseRanged(wh[0], 1, ImageSettings::MaxWidth, s.width) ||
            !ParseRanged(wh[1], 1, ImageSettings::MaxHeight, s.height))
            return QStringLiteral("--size takes WxH, 1 to %1 by 1 to %2")
                .arg(ImageSettings::MaxWidth)
                .arg(ImageSettings::MaxHeight);
    }
    if (args.has("--stretch")) {
        const QStringList hv = args.option("--stretch").split(u',');
        // Anything but exactly two comma-separated parts leaves both sides empty, so a lone
        // "direct" is rejected.
        const auto h = hv.size() == 2
                           ? ParseCode(hv[0], ImageRecord::StretchCodes(), ImageRecord::StretchName)
                           : std::nullopt;
        const auto v = hv.size() == 2
                           ? ParseCode(hv[1], ImageRecord::StretchCodes(), ImageRecord::StretchName)
                           : std::nullopt;
        if (!h || !v)
            return QStringLiteral("--stretch takes H,V, each direct, third or bilinear");
        // Both directions are assigned only after both have parsed.
        s.hStretch = *h;
        s.vStretch = *v;
    }
    if (args.has("--flags")) {
        const auto flags = ParseCode(args.option("--flags"), ImageRecord::FlagCodes(), ImageRecord::FlagName);
        if (!flags)
            return QStringLiteral("--flags takes none, loop, autostart or loop+autostart");
        s.flags = *flags;
    }
    // When --time is absent the stored time is kept.
    s.time = args.integer(QStringLiteral("--time"), s.time);
    return {};
}

// "I:TXUR,L,T,R,B" per entry; together they must number the rows 0..n-1.
std::optional<QMap<int, ImageEntry>> ParseEntries(const QStringList& texts, QString& why) {
    // The pattern fixes only the shape of the entry: one index, a colon and five comma-separated
    // word runs. ParseIndex decides whether each run is a number.
    static const QRegularExpression form(QStringLiteral("^(\\w+):(\\w+),(\\w+),(\\w+),(\\w+),(\\w+)$"));
    QMap<int, ImageEntry> rows;
    for (const QString& text : texts) {
        const QRegularExpressionMatch m = form.match(text);
        int v[6] = {};
        bool ok = m.hasMatch();
        for (int k = 0; ok && k < 6; ++k)
            ok = CliArgs::ParseIndex(m.captured(k + 1), v[k]) && v[k] <= 0xFFFF;
        // The row index is also capped by MaxEntries. Duplicate rows are refused here instead of
        // letting insert overwrite the earlier row.
        if (!ok || v[0] >= ImageRecord::MaxEntries || rows.contains(v[0])) {
            why = QStringLiteral("bad --entry %1 (I:TXUR,L,T,R,B, each row once)").arg(text);
            return std::nullopt;
        }
        ImageEntry e;
        e.texture = uint16_t(v[1]);
        e.left = uint16_t(v[2]);
        e.top = uint16_t(v[3]);
        e.right = uint16_t(v[4]);
        e.bottom = uint16_t(v[5]);
        rows.insert(v[0], e);
    }
    // QMap keys are sorted and unique, so a last key of size-1 proves the rows are exactly 0..n-1.
    // For example, rows 0, 1 and 3 give last key 3 against size 3 and are refused.
    if (!rows.isEmpty() && rows.lastKey() != rows.size() - 1) {
        why = QStringLiteral("--entry rows must be numbered 0 to %1").arg(rows.size() - 1);
        return std::nullopt;
    }
    return rows;
}

// The given rows replace the list, with the editor's corrections; each keeps
// the extra bytes of the stored entry in its place. False after reporting a missing texture.
bool ReplaceEntries(const GraphicDB& db, const QMap<int, ImageEntry>& rows, ImageSettings& s,
                    QTextStream& err) {
    // The list is built locally, so s.entries stays untouched if a texture turns out to be missing
    // part-way.
    QList<ImageEntry> entries;
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        ImageEntry e = *it;
        // Row i takes the extra bytes of stored entry i; rows past the old list's end get zeroed
        // extra bytes.
        e.extra = it.key() < s.entries.size() ? s.entries[it.key()].extra : std::array<uint8_t, 2>{};
        // CorrectEntry may adjust e against its texture before it is kept; false means that
        // texture is absent.
        if (!ImageEdit::CorrectEntry(db, e)) {
            err << "No texture " << QString::asprintf("%04X", e.texture) << '\n';
            return false;
        }
        entries.append(e);
    }
    s.entries = entries;
    return true;
}

int Run(CommandContext& context) {
    const CliArgs& args = context.args();
    QString why;
    // Rows are parsed before anything is loaded, so a malformed --entry is a usage error without
    // opening FILE.
    const auto rows = ParseEntries(args.all(QStringLiteral("--entry")), why);
    if (!rows)
        return context.UsageError(why);
    GraphicDB db;
    int image = 0;
    // nullptr because image-set has no ENTRY positional; LoadImage then checks only the image.
    if (const int status = CmdImageSupport::LoadImage(context, db, image, nullptr))
        return status;
    ImageSettings s = ImageEdit::FromRecord(ImagePicture::LoadImageRecord(db, image));
    why = ApplyOptions(args, s);
    if (!why.isEmpty())
        return context.UsageError(why);
    QTextStream err(stderr);
    // With no --entry given, the stored entry list is kept as it was.
    if (!rows->isEmpty() && !ReplaceEntries(db, *rows, s, err))
        return ExitFailure;
    if (s.entries.isEmpty()) {
        err << "An image needs at least one entry\n";
        return ExitFailure;
    }
    // Several entries make a slide show, which needs a positive time per picture; a single entry
    // may keep a time of 0.
    if (s.entries.size() > 1 && s.time <= 0)
        return context.UsageError(QStringLiteral("a slide show needs --time"));
    if (!ImageEdit::Store(db, image, s)) {
        err << "Cannot store image " << QString::asprintf("%04X", image) << '\n';
        return ExitFailure;
    }
    return context.Save(db) ? ExitOk : ExitFailure;
}

const CommandRegistrar registrar(
    {QStringLiteral("image-set"),
     QStringLiteral("FILE IMAG"),
     2,
     2,
     QStringLiteral("change an image as the image editor does (given entries replace the list)"),
     {CommandOption::Text(QStringLiteral("--size"), QStringLiteral("WxH"),
                          QStringLiteral("the size the image is shown at")),
      CommandOption::Text(QStringLiteral("--stretch"), QStringLiteral("H,V"),
                          QStringLiteral("how it is stretched each way: direct, third or bilinear")),
      CommandOption::Text(QStringLiteral("--flags"), QStringLiteral("NAME"),
                          QStringLiteral("none, loop, autostart or loop+autostart")),
      CommandOption::Integer(QStringLiteral("--time"), QStringLiteral("MS"), 1, ImageSettings::MaxTime,
                             QStringLiteral("milliseconds per picture of a slide show")),
      CommandOption::Text(
          QStringLiteral("--entry"), QStringLiteral("I:TXUR,L,T,R,B"),
          QStringLiteral(
              "row I of the entry list: a texture and a rectangle of it; the rows given replace the list"))
          .Repeatable()},
     true,
     Run});

} // namespace

} // namespace CmdImageSet
