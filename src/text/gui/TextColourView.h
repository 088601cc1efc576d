#pragma once
#include "gui/SectionView.h"
#include "gui/ViewHost.h"

#include <QColor>

// The text colours of a TXCO section: index, what the head unit uses the
// colour for, and a swatch. A colour is changed through the colour dialog
// and stored into bytes 4 to 7 of its element; the rest is kept.
class TextColourView : public SectionView {
  public:
    void Show(ViewHost& host, bool changed, int section, int element) override;

    void ModifyColour();
    // Stores the colour of the list row's element and shows it in the row;
    // false (nothing changed) when the element cannot hold a colour.
    bool StoreColour(int row, const QColor& colour);

  private:
    void Build(int element);
    void Connect();
    void MoveCursor(int element);
    void PlaceCursor(int row);
    void CursorMoved();
    static void ShowColour(class QStandardItem* item, const QColor& colour);

    ViewHost* m_host = nullptr;
    int m_section = -1;
    bool m_movingCursor = false;
};
