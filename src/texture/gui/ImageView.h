#pragma once
#include "gui/SectionView.h"

#include <QList>

#include <memory>

class ImageListModel;
class QMenu;
class ViewHost;

// The IMAG section in the main window's list: one row per image with its
// flags, timing, size, stretch modes and the texture rectangles it shows.
// Modify opens the image editor; the context menu also jumps to the
// textures an image cuts from.
class ImageView : public SectionView {
  public:
    ImageView();
    ~ImageView() override;

    void Show(ViewHost& host, bool changed, int section, int element) override;

    void Modify();
    // The list model on display (null before the first Show).
    ImageListModel* model() const { return m_model.get(); }
    // Textures named in the cursor row's "Picture" cell, in line order.
    QList<int> CursorTextures() const;

  private:
    void Build(int section, int element);
    void Connect();
    void BuildMenu(QMenu& menu);
    void CursorMoved();
    void MoveCursor(int element);
    void PlaceCursor(int row);

    ViewHost* m_host = nullptr;
    std::unique_ptr<ImageListModel> m_model;
    bool m_movingCursor = false;
};
