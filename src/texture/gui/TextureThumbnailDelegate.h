#pragma once
#include "gui/TXURDisplay.h"

// Paints the texture list's "Picture" cells as TXURDisplay does, asking the
// list model for a thumbnail made at the painted size instead of scaling the
// whole decoded texture on every paint.
class TextureThumbnailDelegate : public TXURDisplay {
    Q_OBJECT
  public:
    using TXURDisplay::TXURDisplay;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
