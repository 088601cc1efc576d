#pragma once
#include <QCache>
#include <QImage>
#include <QStyledItemDelegate>
#include <functional>

// The rows of the image editor's texture drop list: a small thumbnail of the
// texture before its text. Thumbnails are made only for the rows painted and
// kept small, so a list of thousands of textures scrolls without holding
// their pictures.
class TextureChoiceDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    static constexpr int ThumbnailHeight = 24;

    // `texture` gives the picture of the texture behind a row (by row number).
    TextureChoiceDelegate(std::function<QImage(int row)> texture, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The thumbnail of a row, made once.
    QImage Thumbnail(int row) const;

  private:
    std::function<QImage(int)> m_texture;
    mutable QCache<int, QImage> m_thumbnails;
};
