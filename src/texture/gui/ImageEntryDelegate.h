#pragma once
#include "texture/ImageDescription.h"

#include <QImage>
#include <QList>
#include <functional>
#include <QStyledItemDelegate>

class QStringListModel;

// Editors of the image editor's entry rows: a drop list of the textures in
// the first column, integer editors for the rectangle. The texture list is
// made once and shared by every editor the dialog opens, so a database with
// thousands of textures opens its drop list at once.
class ImageEntryDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    static constexpr int TextureColumn = 0;

    ImageEntryDelegate(const QList<ImageDescription::TextureChoice>& choices, QObject* parent = nullptr);

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // Position of `texture` in the drop list, or -1.
    int ChoiceOf(int texture) const { return int(m_keys.indexOf(texture)); }
    // The first texture of the list, or -1 when there is none.
    int FirstTexture() const { return m_keys.value(0, -1); }
    QStringListModel* textures() const { return m_textures; }
    // Shows a thumbnail of each texture in the drop list, made from `picture`
    // (texture index -> picture) as rows are painted.
    void setThumbnails(std::function<QImage(int texture)> picture);
    class TextureChoiceDelegate* choiceDelegate() const {
        return m_choiceDelegate;
    }

  protected:
    bool eventFilter(QObject* editor, QEvent* event) override;

  private:
    int PopupWidth(const QFontMetrics& metrics) const;

    QStringListModel* m_textures;
    QList<int> m_keys;
    class TextureChoiceDelegate* m_choiceDelegate = nullptr;
    mutable int m_popupWidth = 0;
};
