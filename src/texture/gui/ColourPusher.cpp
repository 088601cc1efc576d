/*
 * A push button that shows a colour swatch and its name, and opens ModifyColDlg on a copy of the
 * colour when clicked. setColour stores the colour, redraws and emits colourChanged, and does so
 * only when the value really changes.
 */
#include "texture/gui/ColourPusher.h"
#include "gui/ModifyColDlg.h"

#include <QPainter>
#include <QPixmap>

ColourPusher::ColourPusher(QWidget* parent) : QPushButton(parent) {
    connect(this, &QPushButton::clicked, this, &ColourPusher::choose);
    refresh();
}

void ColourPusher::setColour(const QColor& colour) {
    // Every invalid colour is normalised to a default QColor, so the comparison sees a single
    // "none" value.
    const QColor value = colour.isValid() ? colour : QColor();
    if (value == m_colour)
        return;
    m_colour = value;
    refresh();
    emit colourChanged(m_colour);
}

void ColourPusher::choose() {
    QColor value = m_colour;
    ModifyColDlg dialog(value, toolTip().isEmpty() ? QStringLiteral("Color") : toolTip(), window());
    if (dialog.Run() == 1)
        setColour(value);
}

void ColourPusher::refresh() {
    QPixmap swatch(24, 12);
    swatch.fill(m_colour.isValid() ? m_colour : QColor(Qt::transparent));
    QPainter(&swatch).drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    setIcon(QIcon(swatch));
    setText(m_colour.isValid() ? m_colour.name().toUpper() : QStringLiteral("none"));
}
