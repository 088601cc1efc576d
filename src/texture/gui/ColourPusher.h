#pragma once
#include <QColor>
#include <QPushButton>

// A button that shows a colour (or "none") and opens the compact colour
// dialog to change it. An invalid QColor stands for no colour.
class ColourPusher : public QPushButton {
    Q_OBJECT
  public:
    explicit ColourPusher(QWidget* parent = nullptr);

    QColor colour() const { return m_colour; }
    void setColour(const QColor& colour);

  signals:
    void colourChanged(const QColor& colour);

  private:
    void choose();
    void refresh();

    QColor m_colour;
};
