/*
 * Draws one stored text with a chosen FONT element, text colour and background, and reports its
 * estimated width and the characters the font cannot draw. setDatabase refills the font and colour
 * choices, and showText sets the text together with the font a widget would draw it in. Every
 * change of a choice, of the text or of the database ends in redraw, which lays the text out with
 * TextLayout and updates the picture and both labels. Nothing is drawn until both a database and a
 * text have been given.
 */
#include "text/gui/TextPreview.h"
#include "db/GraphicDB.h"
#include "font/TextLayout.h"
#include "text/TextColourRecord.h"
#include "ui_TextPreview.h"

#include <QPixmap>

namespace {
QString FontName(int font) {
    // Element 10 is named "FONT_000A".
    return QString::asprintf("FONT_%04X", font);
}

QIcon Swatch(const QColor& colour) {
    QPixmap swatch(12, 12);
    swatch.fill(colour);
    return QIcon(swatch);
}

// The choice whose data equals `data`, else `fallback`.
int IndexOfData(const QComboBox& box, const QVariant& data, int fallback) {
    const int found = box.findData(data);
    return found >= 0 ? found : fallback;
}
} // namespace

TextPreview::TextPreview(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TextPreview>()) {
    ui->setupUi(this);
    ui->lbMissing->setStyleSheet(QStringLiteral("color: #c00000"));
    // A dark screen like the unit's first; a transparent background shows the squares.
    const std::pair<const char*, QColor> backgrounds[] = {{"Black", Qt::black},
                                                          {"Dark grey", QColor(64, 64, 64)},
                                                          {"White", Qt::white},
                                                          {"Checkerboard", QColor()}};
    // The checkerboard entry carries an invalid QColor, which redraw takes as the sign to draw the
    // checker instead of a solid fill.
    for (const auto& [name, colour] : backgrounds)
        ui->cbBackground->addItem(colour.isValid() ? Swatch(colour) : QIcon(), QString::fromLatin1(name),
                                  colour);
    // Any change of choice redraws at once; setDatabase blocks the font and colour boxes while it
    // refills them and then calls redraw once itself.
    for (QComboBox* box : {ui->cbFont, ui->cbColour, ui->cbBackground})
        connect(box, &QComboBox::currentIndexChanged, this, &TextPreview::redraw);
    // clear leaves m_shown false, so the first redraw shows an empty picture and empty labels.
    clear();
}

TextPreview::~TextPreview() = default;

void TextPreview::setDatabase(const GraphicDB& db) {
    m_db = &db;
    const QSignalBlocker fonts(ui->cbFont);
    const QSignalBlocker colours(ui->cbColour);
    // The current choices are read before clearing so the same font element and colour can be
    // chosen again if they still exist.
    const QVariant font = ui->cbFont->currentData();
    const QVariant colour = ui->cbColour->currentData();
    ui->cbFont->clear();
    // The Default entry carries -1, which drawingFont resolves through defaultFont.
    ui->cbFont->addItem(QStringLiteral("Default"), -1);
    const int fontSection = db.FindSection("FONT");
    for (int i = 0; fontSection >= 0 && i < db.GetElementCount(fontSection); ++i)
        if (db.HasElement(fontSection, i))
            ui->cbFont->addItem(FontName(i), i);
    // When the earlier font is gone, the choice falls back to Default at index 0.
    ui->cbFont->setCurrentIndex(IndexOfData(*ui->cbFont, font, 0));

    ui->cbColour->clear();
    int light = -1; // the first colour that shows on the black background
    const int colourSection = db.FindSection("TXCO");
    for (int i = 0; colourSection >= 0 && i < db.GetElementCount(colourSection); ++i) {
        const QColor c = TextColourRecord::ReadColour(db.GetElement(colourSection, i));
        if (!c.isValid())
            continue;
        if (light < 0 && c.lightness() > 128)
            light = ui->cbColour->count();
        ui->cbColour->addItem(Swatch(c), QString::asprintf("%04X ", i) + TextColourRecord::ColourText(c), c);
    }
    // With no colour section, or no valid colour in it, a single white choice keeps the preview
    // drawable.
    if (ui->cbColour->count() == 0)
        ui->cbColour->addItem(Swatch(Qt::white), QStringLiteral("White"), QColor(Qt::white));
    // Picks the earlier colour if it is still listed, else the first light colour, else the first
    // entry.
    ui->cbColour->setCurrentIndex(IndexOfData(*ui->cbColour, colour, qMax(light, 0)));
    redraw();
}

void TextPreview::showText(const QString& stored, int defaultFont) {
    m_text = stored;
    m_defaultFont = defaultFont;
    m_shown = true;
    redraw();
}

void TextPreview::clear() {
    m_text.clear();
    m_shown = false;
    redraw();
}

int TextPreview::drawingFont() const {
    // Both the Default entry and a missing item data resolve to -1, which means "use the default
    // font".
    const int chosen = ui->cbFont->currentData().isValid() ? ui->cbFont->currentData().toInt() : -1;
    return chosen >= 0 ? chosen : defaultFont();
}

int TextPreview::defaultFont() const {
    // The widget's font counts only while it is still among the choices; otherwise the first FONT
    // element is used, at index 1 after Default, or -1 when there is none.
    if (m_defaultFont >= 0 && ui->cbFont->findData(m_defaultFont) >= 0)
        return m_defaultFont;
    return ui->cbFont->count() > 1 ? ui->cbFont->itemData(1).toInt() : -1;
}

QImage TextPreview::picture() const {
    return ui->zvText->picture();
}
QString TextPreview::widthText() const {
    return ui->lbWidth->text();
}
QString TextPreview::missingText() const {
    return ui->lbMissing->text();
}

void TextPreview::redraw() {
    const int font = drawingFont();
    const int automatic = defaultFont();
    // Keeps the Default label telling which font it stands for now, for example "Default
    // (FONT_0003)".
    ui->cbFont->setItemText(
        0, QStringLiteral("Default (%1)").arg(automatic >= 0 ? FontName(automatic) : QStringLiteral("none")));
    const QColor background = ui->cbBackground->currentData().value<QColor>();
    ui->zvText->setChecker(!background.isValid());
    if (background.isValid())
        ui->zvText->setBackground(background);
    // Without a usable font the explanation is shown only when there is both a text and a
    // database; otherwise both labels are left blank.
    if (!m_db || !m_shown || font < 0) {
        ui->zvText->setPicture({});
        ui->lbWidth->setText(m_shown && m_db ? QStringLiteral("There is no FONT element to draw the text in.")
                                             : QString());
        ui->lbMissing->clear();
        return;
    }
    const TextLayout layout(*m_db, font);
    const TextLayout::Result result = layout.lay(m_text);
    ui->zvText->setPicture(
        layout.picture(m_text, ui->cbColour->currentData().value<QColor>(), QColor(Placeholder)));
    // The line count is the number of line widths that the layout returned.
    const int lines = int(result.lineWidths.size());
    ui->lbWidth->setText(
        QStringLiteral("Width: about %1 texels (an estimate: the unit's own spacing is not in the "
                       "records), %2 line%3 of %4 rows")
            .arg(result.width())
            .arg(lines)
            .arg(lines == 1 ? "" : "s")
            .arg(layout.lineHeight()));
    QStringList missing;
    for (const TextLayout::Missing& m : result.missing)
        missing.append(TextLayout::Name(m.code) + QStringLiteral(" (") + TextLayout::Why(m) + u')');
    ui->lbMissing->setText(missing.isEmpty() ? QString()
                                             : QStringLiteral("%1 cannot draw: ").arg(FontName(font)) +
                                                   missing.join(QStringLiteral(", ")));
}
