#pragma once
#include "tools/CropRect.h"
#include "texture/ImageWrite.h"

#include <QDialog>
#include <QImage>
#include <functional>

class GraphicDB;
class QLabel;
class QSpinBox;
class ZoomPictureView;

// What the three composition tool dialogs share: the database they write to
// on OK only, the picture selector with its preview, the crop fields, the
// preview panes, and the reports of missing and unwritten image elements.
class ToolDialog : public QDialog {
    Q_OBJECT
  public:
    // Replaces the picture selector (title) -> chosen path, empty for cancel;
    // for scripted use and tests.
    using FileChooser = std::function<QString(const QString& title)>;
    void setFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
    QString pictureFolder() const { return m_folder; }
    void setPictureFolder(const QString& folder) { m_folder = folder; }
    // What OK wrote, for the status bar ("Car shape wrote 64 images in 2 textures"); empty before.
    QString report() const { return m_report; }

  protected:
    ToolDialog(GraphicDB& db, QWidget* parent);

    GraphicDB& db() { return m_db; }

    // Asks for a picture file and loads it (with its mask when `applyMask`).
    // False when cancelled or unreadable (the error is shown); a mask that
    // does not fit is shown and the picture is used without it.
    bool loadToolPicture(const QString& title, bool applyMask, QImage& slot);

    // The four crop fields of one picture.
    struct CropFields {
        QSpinBox* x = nullptr;
        QSpinBox* y = nullptr;
        QSpinBox* cx = nullptr;
        QSpinBox* cy = nullptr;
        CropRect value() const;
        void set(const CropRect& crop) const; // without running the recompute again
        void setEnabled(bool enabled) const;
        QList<QSpinBox*> all() const { return {x, y, cx, cy}; }
    };
    // Limits the fields to `picture`, writes them back and returns its crop.
    static QImage clampCrop(const CropFields& fields, const QImage& picture, bool lowerBound);

    // Shows `picture` in the pane over `background` (a checkerboard behind
    // its transparent parts), fitted until the user zooms it.
    static void showFitted(ZoomPictureView* pane, const QImage& picture, const QColor& background);
    // Writes the number to a spin box without running the recompute again.
    static void setQuietly(QSpinBox* field, int value);
    // Every value change of the widgets runs `recompute`.
    void onChange(const QList<QSpinBox*>& fields, const std::function<void()>& recompute);

    // Names the image elements the tool needs but the database lacks or
    // cannot use, each with what is wrong with it.
    void showMissing(QLabel* label, const QList<int>& missing);
    // Writes as one undo step; a failure is shown, naming the elements.
    bool store(const ImageWrites& writes, const QString& action);
    // What OK did, for the window's status bar.
    void setReport(const QString& report) { m_report = report; }

  private:
    GraphicDB& m_db;
    FileChooser m_chooser;
    QString m_folder;
    QString m_report;
};
