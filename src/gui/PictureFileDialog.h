#pragma once
#include <QFileDialog>

class ImagePreview;

// The picture file selector of the editor and its tools: "Image files" of
// every kind the editor reads, with a preview pane beside the file list that
// follows the highlighted file. Always Qt's own dialog, since a desktop's
// native one has no room for the pane.
class PictureFileDialog : public QFileDialog {
    Q_OBJECT
  public:
    PictureFileDialog(QWidget* parent, const QString& title, const QString& folder);

    ImagePreview* preview() const { return m_preview; }

    // Runs an open dialog; the chosen path, or empty for Cancel. `folder`
    // is where it starts and becomes the chosen file's folder.
    static QString ChoosePicture(QWidget* parent, const QString& title, QString& folder);

  private:
    ImagePreview* m_preview = nullptr;
};
