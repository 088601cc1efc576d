#pragma once
#include <QStyledItemDelegate>

// Paints a colour cell: a small square swatch framed in the text colour,
// followed by the colour's text. The colour is the item's data under
// ColourRole (a QColor; an invalid QColor is "no colour" and leaves the
// swatch in the frame colour); the text is the item's display text
// ("#RRGGBB"). Items without ColourRole paint as usual, so the delegate can
// be set for a whole column. One shared instance serves every list.
class mColorDisplay : public QStyledItemDelegate {
    Q_OBJECT
  public:
    static constexpr int ColourRole = Qt::UserRole + 2;

    static mColorDisplay* instance();

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

  private:
    using QStyledItemDelegate::QStyledItemDelegate;
};
