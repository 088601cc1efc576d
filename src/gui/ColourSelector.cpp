/*
 * Builds a palette grid, a preview with hex text and three channel boxes, a No colour box and a
 * More button, all showing one state: m_colour plus the m_none flag. Every change, whether from a
 * swatch, a channel, the text, the dialog or setColour, sets that state and calls refresh. refresh
 * rewrites every widget from the state while m_refreshing is set, so the widgets' own change
 * signals do not feed back. colour() reads the state and gives an invalid QColor while none is
 * chosen.
 */
#include "gui/ColourSelector.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int PaletteColumns = 8;

// The first row holds eight greys from black to white at 255*i/7, rounded down (0, 36, 72, ...
// 255). Then comes one row per shade across the eight hues: 40 swatches in five rows.
QList<QColor> paletteColours() {
    QList<QColor> colours;
    for (int i = 0; i < PaletteColumns; ++i)
        colours.append(QColor::fromRgb(255 * i / (PaletteColumns - 1), 255 * i / (PaletteColumns - 1),
                                       255 * i / (PaletteColumns - 1)));
    const int hues[PaletteColumns] = {0, 30, 60, 120, 180, 210, 270, 300};
    const int shades[][2] = {{255, 255}, {255, 160}, {110, 255}, {255, 96}}; // saturation, value
    for (const auto& shade : shades)
        for (int hue : hues)
            colours.append(QColor::fromHsv(hue, shade[0], shade[1]));
    return colours;
}

QString swatchStyle(const QColor& c) {
    return QStringLiteral("background-color: %1; border: 1px solid palette(text);").arg(c.name());
}
} // namespace

// refresh at the end needs the preview, the text, the channel boxes and the No colour box, so it
// runs only after all of them are built.
ColourSelector::ColourSelector(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(buildPalette());
    layout->addWidget(buildValues());
    m_noColour = new QCheckBox(tr("No colour"), this);
    m_noColour->setToolTip(tr("Store no colour: the head unit draws nothing"));
    // Ticking keeps m_colour, so unticking brings the last colour back.
    connect(m_noColour, &QCheckBox::toggled, this, [this](bool none) {
        if (m_refreshing)
            return;
        m_none = none;
        refresh();
    });
    auto* more = new QPushButton(tr("More..."), this);
    more->setToolTip(tr("Choose from all colours"));
    connect(more, &QPushButton::clicked, this, &ColourSelector::chooseMore);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_noColour);
    bottom->addStretch();
    bottom->addWidget(more);
    layout->addLayout(bottom);
    layout->addStretch();
    refresh();
}

QWidget* ColourSelector::buildPalette() {
    auto* palette = new QWidget(this);
    auto* grid = new QGridLayout(palette);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    const QList<QColor> colours = paletteColours();
    for (int i = 0; i < colours.size(); ++i) {
        auto* swatch = new QToolButton(palette);
        swatch->setFixedSize(24, 18);
        swatch->setStyleSheet(swatchStyle(colours[i]));
        swatch->setToolTip(colours[i].name().toUpper());
        const QColor c = colours[i];
        // Each swatch captures its own colour by value.
        connect(swatch, &QToolButton::clicked, this, [this, c] { pick(c); });
        grid->addWidget(swatch, i / PaletteColumns, i % PaletteColumns);
    }
    return palette;
}

QWidget* ColourSelector::buildValues() {
    auto* values = new QWidget(this);
    auto* grid = new QGridLayout(values);
    grid->setContentsMargins(0, 0, 0, 0);
    m_preview = new QLabel(values);
    m_preview->setFixedSize(44, 44);
    grid->addWidget(m_preview, 0, 0, 2, 1);
    m_text = new QLineEdit(values);
    m_text->setToolTip(tr("Colour as #RRGGBB"));
    m_text->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("#?[0-9A-Fa-f]{0,6}")), m_text));
    connect(m_text, &QLineEdit::textEdited, this, &ColourSelector::textEdited);
    grid->addWidget(m_text, 0, 1, 1, 3);
    const char* names[3] = {"R", "G", "B"};
    for (int i = 0; i < 3; ++i) {
        m_channels[i] = new QSpinBox(values);
        m_channels[i]->setRange(0, 255);
        m_channels[i]->setPrefix(QLatin1String(names[i]) + QLatin1Char(' '));
        m_channels[i]->setButtonSymbols(QAbstractSpinBox::NoButtons);
        connect(m_channels[i], &QSpinBox::valueChanged, this, &ColourSelector::channelsEdited);
        grid->addWidget(m_channels[i], 1, 1 + i);
    }
    return values;
}

QColor ColourSelector::colour() const {
    return m_none ? QColor() : m_colour;
}

void ColourSelector::setColour(const QColor& colour) {
    // An invalid colour only sets none; the previous colour stays for the channel boxes and for a
    // later untick.
    m_none = !colour.isValid();
    if (colour.isValid())
        m_colour = colour.toRgb();
    refresh();
}

void ColourSelector::pick(const QColor& colour) {
    m_none = false;
    m_colour = colour.toRgb();
    refresh();
}

void ColourSelector::channelsEdited() {
    // refresh sets the spin boxes, whose valueChanged would otherwise call pick and refresh again.
    if (m_refreshing)
        return;
    pick(QColor(m_channels[0]->value(), m_channels[1]->value(), m_channels[2]->value()));
}

void ColourSelector::textEdited() {
    QString text = m_text->text();
    // "ff8000" becomes "#ff8000"; "#ff80" stays five characters long and changes nothing until it
    // is complete.
    if (!text.startsWith(QLatin1Char('#')))
        text.prepend(QLatin1Char('#'));
    if (text.size() != 7)
        return; // wait for all six digits
    m_none = false;
    m_colour = QColor::fromString(text);
    // refresh rewrites the text in upper case, which moves the cursor; putting it back lets typing
    // continue where it was. textEdited fires only on user edits, not on setText, so no guard is
    // needed here.
    const int cursor = m_text->cursorPosition();
    refresh();
    m_text->setCursorPosition(cursor);
}

void ColourSelector::chooseMore() {
    const QColor chosen =
        QColorDialog::getColor(m_colour, this, tr("Colour"), QColorDialog::DontUseNativeDialog);
    if (chosen.isValid())
        pick(chosen);
}

void ColourSelector::refresh() {
    m_refreshing = true;
    m_noColour->setChecked(m_none);
    m_preview->setStyleSheet(m_none ? QStringLiteral("border: 1px solid palette(text);")
                                    : swatchStyle(m_colour));
    m_preview->setText(m_none ? tr("none") : QString());
    m_preview->setAlignment(Qt::AlignCenter);
    m_text->setText(m_none ? QString() : m_colour.name().toUpper());
    // The channels show m_colour even while none is chosen, so they keep the last colour.
    const int channels[3] = {m_colour.red(), m_colour.green(), m_colour.blue()};
    for (int i = 0; i < 3; ++i)
        m_channels[i]->setValue(channels[i]);
    m_refreshing = false;
}
