#pragma once
#include <QColor>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// A compact colour chooser for small dialogs: a palette of swatches, the
// colour's red, green and blue values and its "#RRGGBB" text, a "No colour"
// choice and a button to the desktop's full colour dialog. It holds either a
// colour or no colour (an invalid QColor).
class ColourSelector : public QWidget {
    Q_OBJECT
  public:
    explicit ColourSelector(QWidget* parent = nullptr);

    QColor colour() const;
    void setColour(const QColor& colour);

  private:
    QWidget* buildPalette();
    QWidget* buildValues();
    void pick(const QColor& colour);
    void channelsEdited();
    void textEdited();
    void chooseMore();
    void refresh();

    QColor m_colour{Qt::black};
    bool m_none = true;
    bool m_refreshing = false;
    QLabel* m_preview = nullptr;
    QLineEdit* m_text = nullptr;
    QSpinBox* m_channels[3] = {};
    QCheckBox* m_noColour = nullptr;
};
