#pragma once
#include "tools/CompassCompose.h"
#include "tools/gui/ToolDialog.h"

#include <memory>

namespace Ui {
class Compass;
}
class QCheckBox;
class ZoomPictureView;
class QSlider;

// The compass tool: both compasses' seventeen frames built from a turnable
// and an optional fixed picture, written on OK for the compasses checked.
class CompassDlg : public ToolDialog {
    Q_OBJECT
  public:
    explicit CompassDlg(GraphicDB& db, QWidget* parent = nullptr);
    ~CompassDlg() override;

    const QList<QImage>& frames(int compass) const { return m_frames[compass - 1]; }

    void ComposeCompass(int compass);

  private:
    // The widgets of one compass.
    struct CompassWidgets {
        QCheckBox* on;
        QSpinBox *xF, *yF, *sF, *xT, *yT, *sT;
        QCheckBox* fixedOnTop;
        ZoomPictureView* preview;
        QSlider* slider;
    };
    CompassWidgets widgets(int compass) const;
    CropFields turnFields() const;
    CropFields fixedFields() const;
    void loadTurnable();
    void loadFixed();
    void cropStep();
    void showPreview(int compass);
    void accept() override;

    std::unique_ptr<Ui::Compass> m_ui;
    QImage m_turnable;
    QImage m_fixed;
    QImage m_turnCrop;
    QImage m_fixedCrop;
    QList<QImage> m_current[2]; // as the database holds them
    QList<QImage> m_frames[2];
};
