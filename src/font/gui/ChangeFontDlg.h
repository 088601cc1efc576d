#pragma once
#include "font/BfntRecord.h"
#include "font/FontSourceTable.h"
#include "font/SystemGlyphs.h"

#include <QDialog>
#include <QImage>
#include <QList>
#include <memory>

namespace Ui {
class ChangeFont;
}

class GraphicDB;

// Rebuilds a base font glyph by glyph: the resulting font on the left, the
// same page of a desktop font face on the right. Each character keeps the
// base font's glyph, is dropped, or takes a face's glyph (rendered at the
// base font's character height, trimmed vertically). OK hands the caller
// the font strip of the result; nothing is written to the database here.
class ChangeFontDlg : public QDialog {
    Q_OBJECT
  public:
    ChangeFontDlg(const GraphicDB& db, int section, int element, QImage& strip, QWidget* parent = nullptr);
    ~ChangeFontDlg() override;

    // 1 after OK (the strip is filled in), 2 after Cancel or closing.
    int Run();

    const FontSourceTable& sources() const { return m_sources; }
    int currentFace() const;
    void selectFace(int face);
    int page() const { return m_page; }

    // The dialog's actions, as its buttons and grids run them.
    void ClickResult(int slot);
    void ClickSystem(int slot);
    void Restore();
    void AddAll();
    void AddRtOnly();
    void Ok();

  private:
    void FillFaces();
    void Connect();
    void TrimsChanged();
    void PaintSlot(int slot);
    void PaintAll();
    // OK only for choices that make a base font; the reason beside it otherwise.
    void UpdateOk();
    QList<QImage> ResultGlyphs() const;
    QImage CurrentGlyph(int slot, const QColor& ink);

    std::unique_ptr<Ui::ChangeFont> ui;
    BfntRecord m_record;
    int m_element = -1;
    int m_page = 0;
    QImage& m_strip;
    FontSourceTable m_sources;
    SystemGlyphs m_glyphs;
    QList<QImage> m_white; // the base font's glyphs, kept
    QList<QImage> m_red;   // and dropped
    // The current face's glyphs in green and grey, for the current face and trims.
    QList<QImage> m_green;
    QList<QImage> m_grey;
    bool m_limiting = false;
};
