#pragma once
#include "texture/TextureUse.h"

#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <memory>

namespace Ui {
class ModifyTXUR;
}

// The texture editor: storage type, size and fit of a texture, with the
// current texture ("Actual") and the result ("New") side by side. The
// caller's element (whole element, header in file order) is replaced only
// when the user presses OK; any other way out leaves it as it was.
class ModifyTXURDlg : public QDialog {
    Q_OBJECT
  public:
    // `source` is the picture to fit; empty: the texture itself. An empty
    // `title` gives "Modify TXUR".
    ModifyTXURDlg(QByteArray& element, const QByteArray& sectionName, const QImage& source,
                  const QString& title, QWidget* parent = nullptr);
    ~ModifyTXURDlg() override;

    // 1 for OK (the element was replaced), 2 otherwise.
    int Run();

    const QImage& newPicture() const { return m_new; }
    // The image entries that cut from this texture: a size change that
    // moves or cuts off their rectangles is named in the dialog before OK.
    void setTextureUses(const QList<TextureUse>& uses);
    // Recomputes the size, the new picture and both previews.
    void Update();

  private:
    void FillLists(uint32_t type);
    uint32_t ChosenType() const;
    void ShowPreviews();
    void Accept();
    QSize AskedSize() const;
    void ShowEffect(QSize size);

    std::unique_ptr<Ui::ModifyTXUR> ui;
    QByteArray& m_element;
    QByteArray m_sectionName;
    QImage m_actual;
    QImage m_source;
    QImage m_new;
    QSize m_currentSize;
    QList<TextureUse> m_uses;
    bool m_sizeTyped = false;      // the user changed the width or height
    bool m_outsidePicture = false; // a picture to fit was given, not the texture itself
    bool m_updating = false;
};
