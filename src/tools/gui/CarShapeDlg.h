#pragma once
#include "tools/CarShapeTool.h"
#include "tools/gui/ToolDialog.h"

#include <memory>

namespace Ui {
class CarShape;
}
class QCheckBox;
class ZoomPictureView;

// The car shape tool: one picture of the user's car placed and sized for
// each of the four places the head unit shows it, previewed over the stock
// artwork, written on OK into every tile of the targets checked.
class CarShapeDlg : public ToolDialog {
    Q_OBJECT
  public:
    explicit CarShapeDlg(GraphicDB& db, QWidget* parent = nullptr);
    ~CarShapeDlg() override;

    const CarShapeTool& tool() const { return m_tool; }

  private:
    // The widgets of one target.
    struct TargetWidgets {
        QCheckBox* on;
        QSpinBox *x, *y, *cx, *cy;
        ZoomPictureView* preview;
    };
    TargetWidgets widgets(CarTarget target) const;
    CropFields sourceFields() const;
    void load();
    void sourceStep();
    void targetPreview(CarTarget target);
    void accept() override;

    std::unique_ptr<Ui::CarShape> m_ui;
    CarShapeTool m_tool;
    QImage m_source;
    QImage m_crop;
};
