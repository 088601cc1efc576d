/*
 * Measures whether the theme's stored texts can be drawn and whether they fit. Run lays out each
 * TEXT element in every FONT element present to find the characters each font lacks. It then reads
 * the fixed-text widgets of FXTX sections of version 2006 through that layout's field table and
 * compares each shown text's laid-out width with the widget's TextWidth. The font list and the
 * layout list are built side by side, so one index serves both. Findings and notes gather in a
 * Report that ToJson and Lines render for programs and for people.
 */
#include "check/TextsCheck.h"
#include "catalog/FieldTables.h"
#include "catalog/FieldValue.h"
#include "db/ByteBuffer.h"
#include "db/GraphicDB.h"
#include "text/TextSection.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A section is measured only when its name starts with these four bytes and the next four equal
// MeasuredVersion, so "FXTX2006" qualifies and any other version is only noted.
const QByteArray WidgetCode = "FXTX";
const QByteArray MeasuredVersion = "2006";

// Four upper-case hex digits, zero-padded: 26 gives "001A".
QString Hex4(int value) {
    return QString::asprintf("%04X", value);
}
QString FontName(int font) {
    return QStringLiteral("FONT_") + Hex4(font);
}

const FieldDesc* FieldNamed(FieldTable fields, const char* name) {
    for (const FieldDesc& field : fields)
        if (qstrcmp(field.name, name) == 0)
            return &field;
    return nullptr;
}

// The field table of the measured version, or empty when FieldTables lists none; then FieldNamed
// finds no field, and every widget section ends up noted as not measured.
FieldTable MeasuredLayout() {
    for (const VersionTable& table : FieldTables::Versions(WidgetCode.constData()))
        if (table.version && MeasuredVersion == table.version)
            return table.fields;
    return {};
}

} // namespace

// Notes never fail the check: only a widget that is too wide, or a text that no FONT element draws
// whole, does.
bool TextsCheck::Report::passed() const {
    if (!widgets.isEmpty())
        return false;
    for (const TextFinding& finding : texts)
        if (!finding.drawable)
            return false;
    return true;
}

TextsCheck::Report TextsCheck::Run(const GraphicDB& db) {
    Report report;
    QList<int> fonts;
    QList<TextLayout> layouts;
    const int fontSection = db.FindSection("FONT");
    // Slot k of fonts and layouts describes the same FONT element, and CheckWidgets finds a layout
    // by the font's position in fonts. A missing FONT section leaves both lists empty.
    for (int i = 0; fontSection >= 0 && i < db.GetElementCount(fontSection); ++i)
        if (db.HasElement(fontSection, i)) {
            fonts.append(i);
            layouts.append(TextLayout(db, i));
        }
    if (fonts.isEmpty())
        report.notes.append(QStringLiteral("There is no FONT element: the head unit can draw no text."));
    const QMap<int, QString> texts = TextSection::StoredTexts(db);
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        TextFinding finding;
        finding.text = it.key();
        // Every font is tried even after one succeeds. So a text that FONT 0 draws but FONT 1 does
        // not is still listed, marked drawable, with one FontGaps for font 1.
        for (int k = 0; k < fonts.size(); ++k) {
            const TextLayout::Result result = layouts[k].lay(it.value());
            if (result.drawable())
                finding.drawable = true;
            else
                finding.fonts.append({fonts[k], result.missing});
        }
        // A text with no character to draw needs no font.
        if (it.value().isEmpty())
            finding.drawable = true;
        // Texts that every font draws are left out of the report.
        if (!finding.fonts.isEmpty() || !finding.drawable)
            report.texts.append(finding);
    }
    CheckWidgets(db, fonts, layouts, texts, report);
    return report;
}

QList<TextsCheck::FixedText> TextsCheck::FixedTexts(const GraphicDB& db, QStringList* notes) {
    QList<FixedText> found;
    // Lets callers pass no list when they only want the widgets.
    const auto note = [notes](const QString& text) {
        if (notes)
            notes->append(text);
    };
    const FieldTable layout = MeasuredLayout();
    const FieldDesc* fontField = FieldNamed(layout, FontField);
    const FieldDesc* textField = FieldNamed(layout, TextField);
    const FieldDesc* widthField = FieldNamed(layout, WidthField);
    bool notedOtherLayout = false;
    for (int section = 0; section < db.GetSectionCount(); ++section) {
        const QByteArray name = db.GetSectionName(section);
        if (name.left(4) != WidgetCode)
            continue;
        if (name.mid(4, 4) != MeasuredVersion || !fontField || !textField || !widthField) {
            // Only the first unmeasured section is named, however many there are.
            if (!notedOtherLayout)
                note(QStringLiteral("%1: this layout keeps its texts in a sub-table the records do "
                                    "not describe; its fixed texts are not measured.")
                         .arg(QString::fromLatin1(name)));
            notedOtherLayout = true;
            continue;
        }
        for (int element = 0; element < db.GetElementCount(section); ++element) {
            if (!db.HasElement(section, element))
                continue;
            const QByteArray bytes = db.GetElement(section, element);
            // Each field must lie inside the element's bytes before ByteBuffer reads it.
            if (!FieldValue::Fits(*fontField, bytes.size()) || !FieldValue::Fits(*textField, bytes.size()) ||
                !FieldValue::Fits(*widthField, bytes.size())) {
                note(QString::fromLatin1(name) + u' ' + Hex4(element) +
                     QStringLiteral(": too short to hold Font, TextIndex and TextWidth; not measured."));
                continue;
            }
            const ByteBuffer buffer(bytes);
            found.append({section, name, element, FieldValue::ReadUnsigned(*fontField, buffer),
                          FieldValue::ReadUnsigned(*textField, buffer),
                          int(FieldValue::ReadUnsigned(*widthField, buffer))});
        }
    }
    return found;
}

// Reads every widget again on each call. A font number above INT_MAX cannot be returned, so that
// widget is passed over.
int TextsCheck::FontOfText(const GraphicDB& db, int text) {
    for (const FixedText& fixed : FixedTexts(db))
        if (fixed.text == text && fixed.font <= INT_MAX)
            return int(fixed.font);
    return -1;
}

void TextsCheck::CheckWidgets(const GraphicDB& db, const QList<int>& fonts, const QList<TextLayout>& layouts,
                              const QMap<int, QString>& texts, Report& report) {
    // Notes about unreadable layouts and widgets go into the same report.
    for (const FixedText& fixed : FixedTexts(db, &report.notes)) {
        const QString where =
            QString::fromLatin1(fixed.sectionName) + u' ' + Hex4(fixed.element) + QStringLiteral(": ");
        // indexOf gives the font's slot, and so its TextLayout, or -1 when no existing FONT
        // element has that number.
        const qsizetype k = fixed.font <= INT_MAX ? fonts.indexOf(int(fixed.font)) : -1;
        if (k < 0) {
            report.notes.append(
                where + QStringLiteral("Font %1 names no FONT element; not measured.").arg(fixed.font));
            continue;
        }
        if (fixed.text > INT_MAX || !texts.contains(int(fixed.text))) {
            report.notes.append(where + QStringLiteral("TextIndex %1 names no text; not measured.")
                                            .arg(QString::asprintf("%04llX", fixed.text)));
            continue;
        }
        const int width = layouts[k].lay(texts.value(int(fixed.text))).width();
        // Only a strictly wider text is reported: with a limit of 120, a width of 120 passes and
        // 121 is reported.
        if (width > fixed.limit)
            report.widgets.append({fixed, width});
    }
}

QByteArray TextsCheck::ToJson(const Report& report) {
    QJsonArray texts;
    for (const TextFinding& finding : report.texts) {
        QJsonObject missing;
        for (const FontGaps& gaps : finding.fonts) {
            QJsonArray codes;
            for (const TextLayout::Missing& m : gaps.missing)
                codes.append(QString::asprintf("U+%04X", unsigned(m.code)));
            // Keys are FONT_ plus the font number in four hex digits, and each missing code is
            // written as U+ followed by at least four hex digits.
            missing.insert(FontName(gaps.font), codes);
        }
        texts.append(QJsonObject{{"index", Hex4(finding.text)}, {"missing", missing}});
    }
    QJsonArray widgets;
    // Section, element and text are written as strings, the last two in hex, while font, width and
    // limit stay JSON numbers.
    for (const WideText& wide : report.widgets)
        widgets.append(QJsonObject{{"section", QString::fromLatin1(wide.sectionName)},
                                   {"element", Hex4(wide.element)},
                                   {"text", Hex4(wide.text)},
                                   {"font", wide.font},
                                   {"width", wide.width},
                                   {"limit", wide.limit}});
    return QJsonDocument(QJsonObject{{"texts", texts}, {"widgets", widgets}}).toJson(QJsonDocument::Indented);
}

QStringList TextsCheck::Lines(const Report& report) {
    QStringList lines;
    for (const TextFinding& finding : report.texts) {
        const QString head = QStringLiteral("TEXT ") + Hex4(finding.text) + QStringLiteral(": ");
        // A text that no font draws whole gets this line before its per-font lines, if it has any.
        if (!finding.drawable)
            lines.append(head + QStringLiteral("no FONT element draws every character"));
        for (const FontGaps& gaps : finding.fonts) {
            QStringList named;
            for (const TextLayout::Missing& m : gaps.missing)
                named.append(TextLayout::Name(m.code) + QStringLiteral(" (") + TextLayout::Why(m) + u')');
            lines.append(head + FontName(gaps.font) + QStringLiteral(" cannot draw ") +
                         named.join(QStringLiteral(", ")));
        }
    }
    for (const WideText& wide : report.widgets)
        lines.append(QString::fromLatin1(wide.sectionName) + u' ' + Hex4(wide.element) +
                     QStringLiteral(": text %1 is about %2 texels wide in %3, the widget allows %4")
                         .arg(Hex4(wide.text))
                         .arg(wide.width)
                         .arg(FontName(wide.font))
                         .arg(wide.limit));
    for (const QString& note : report.notes)
        lines.append(QStringLiteral("note: ") + note);
    return lines;
}
