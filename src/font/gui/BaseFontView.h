#pragma once
#include "gui/SectionView.h"
#include "gui/ViewHost.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QShortcut>
#include <QSize>
#include <QString>

class BfntRecord;

// A base font element as a table of its 256 glyphs in black ink, 16 to a
// row, with the strip export, the strip import and the rebuilding dialog on
// the main window's buttons. Characters whose record offsets cannot be
// followed show a red cross and say why.
class BaseFontView : public SectionView {
  public:
    static constexpr int RowHeight = 40;
    static constexpr int GlyphColumns = 16;

    void Show(ViewHost& host, bool changed, int section, int element) override;

    void Export();
    void Import();
    void Modify();
    // The work after the file selection, with the messages of the commands.
    void ExportTo(const QString& path);
    void ImportFrom(const QString& path);
    // The Modify flow after the dialog's OK: packs the strip into the element.
    void StoreRebuilt(const QImage& strip);

    // Why the record is damaged, for the user; empty when it is sound.
    static QString DamageText(const BfntRecord& record, int element);
    // The cell picture of a damaged character.
    static QImage DamagedMark();

    // Glyph enlargement of the table (1 = texel for pixel).
    int zoom() const;
    void Zoom(int step);
    // Ctrl+1: texel for pixel. Ctrl+0: the largest glyphs with which the
    // sixteen columns fit the list's width.
    void ZoomActual();
    void ZoomToFit();

  private:
    void Build();
    void BuildSectionList();
    void BindZoom();
    void ApplyCellSizes();
    static QSize GlyphBox(const BfntRecord& record);
    void Fill(const BfntRecord& record);
    void Message(const QString& text);

    ViewHost* m_host = nullptr;
    int m_section = -1;
    int m_element = -1;
    QSize m_glyphSize{8, 8};
    QList<QPointer<QShortcut>> m_zoomKeys;
};
