#pragma once
#include <QImage>
#include <QLabel>

// The preview pane of the picture file selectors: shows the highlighted file
// fitted into the pane over black. A file that cannot be read as a picture
// leaves the last picture shown.
class ImagePreview : public QLabel {
    Q_OBJECT
  public:
    explicit ImagePreview(QWidget* parent = nullptr);

    // Reads the picture at `path` and shows it (nothing changes when it is not one).
    void SetData(const QString& path);
    // The full picture last read, not the fitted one shown.
    const QImage& picture() const { return m_picture; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void showFitted();

    QImage m_picture;
};
