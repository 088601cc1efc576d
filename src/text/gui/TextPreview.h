#pragma once
#include <QColor>
#include <QString>
#include <QWidget>
#include <memory>

namespace Ui {
class TextPreview;
}
class GraphicDB;

// A text as the head unit's glyphs draw it, shown under the text list: the
// FONT element, the text colour (one of the TXCO colours) and the background
// are chosen above a zoomable picture, which draws a red box for every
// character the font has no glyph for; below it the estimated width and the
// missing characters by name.
class TextPreview : public QWidget {
    Q_OBJECT
  public:
    static constexpr QRgb Placeholder = 0xffff0000;

    explicit TextPreview(QWidget* parent = nullptr);
    ~TextPreview() override;

    // Fills the font and colour choices from `db`, which must outlive the
    // preview's use of it; choices that still exist are kept.
    void setDatabase(const GraphicDB& db);
    // Draws `stored` (as stored, 13 a line break). The font choice "Default"
    // draws in `defaultFont` (the FONT element a widget shows the text in),
    // or in the first FONT element when it is -1.
    void showText(const QString& stored, int defaultFont);
    void clear();

    // The FONT element the text is drawn in now, -1 for none.
    int drawingFont() const;
    QImage picture() const;
    QString widthText() const;
    QString missingText() const;

  private:
    int defaultFont() const;
    void redraw();

    std::unique_ptr<Ui::TextPreview> ui;
    const GraphicDB* m_db = nullptr;
    QString m_text;
    int m_defaultFont = -1;
    bool m_shown = false;
};
