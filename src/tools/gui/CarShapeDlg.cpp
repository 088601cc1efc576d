/*
 * Lets the user load one picture, crop it, and place it in each car target, with a preview for
 * each target. The constructor fills every target's placement fields with the tool's default for
 * the current layout and gathers the elements the tool lacks. Loading a picture resets the crop to
 * the whole picture and enables a target's checkbox only where the tool reports a non-empty
 * canvas. Any crop edit runs sourceStep, which crops again and redraws every preview. On OK the
 * placements of the checked targets become the tool's writes, stored as one step named "Car
 * shape".
 */
#include "tools/gui/CarShapeDlg.h"

#include "tools/CarShapeCompose.h"
#include "ui_CarShape.h"

CarShapeDlg::CarShapeDlg(GraphicDB& db, QWidget* parent)
    : ToolDialog(db, parent), m_ui(std::make_unique<Ui::CarShape>()), m_tool(db) {
    m_ui->setupUi(this);
    setWindowTitle(QStringLiteral("Tool : Set Car Shape"));
    connect(m_ui->btLoad, &QPushButton::clicked, this, &CarShapeDlg::load);
    connect(m_ui->btOK, &QPushButton::clicked, this, &CarShapeDlg::accept);
    connect(m_ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Crop edits redraw all four previews; the crop fields stay disabled until load() has a
    // picture to crop.
    onChange(sourceFields().all(), [this] { sourceStep(); });
    sourceFields().setEnabled(false);
    QList<int> missing;
    for (CarTarget target : CarShapeTables::Targets) {
        const TargetWidgets w = widgets(target);
        // A placement edit or a checkbox toggle redraws only that target's preview.
        onChange({w.x, w.y, w.cx, w.cy}, [this, target] { targetPreview(target); });
        connect(w.on, &QCheckBox::toggled, this, [this, target] { targetPreview(target); });
        // Left disabled here; load() enables it only for targets whose canvas is not empty.
        w.on->setEnabled(false);
        const CarPlacement p = CarShapeTables::DefaultPlacement(target, m_tool.layout());
        // Each target starts at the default placement for the tool's layout.
        setQuietly(w.x, p.x);
        setQuietly(w.y, p.y);
        setQuietly(w.cx, p.cx);
        setQuietly(w.cy, p.cy);
        missing += m_tool.missing(target);
    }
    // The station-wagon choice changes only the doors preview.
    connect(m_ui->oDDSW, &QCheckBox::toggled, this, [this] { targetPreview(CarTarget::Doors); });
    showMissing(m_ui->lbMissing, missing);
    // Previews are drawn only after every target's fields hold their defaults.
    for (CarTarget target : CarShapeTables::Targets)
        targetPreview(target);
}

CarShapeDlg::~CarShapeDlg() = default;

// ParkAssist falls through to the last return, so any target without its own case gets the park
// assist widgets.
CarShapeDlg::TargetWidgets CarShapeDlg::widgets(CarTarget target) const {
    const Ui::CarShape& u = *m_ui;
    switch (target) {
    case CarTarget::TireDiag:
        return {u.oTD, u.xTD, u.yTD, u.cxTD, u.cyTD, u.icTD};
    case CarTarget::Obd:
        return {u.oOBD, u.xOBD, u.yOBD, u.cxOBD, u.cyOBD, u.icOBD};
    case CarTarget::Doors:
        return {u.oDD, u.xDD, u.yDD, u.cxDD, u.cyDD, u.icDD};
    case CarTarget::ParkAssist:
        break;
    }
    return {u.oPA, u.xPA, u.yPA, u.cxPA, u.cyPA, u.icPA};
}

ToolDialog::CropFields CarShapeDlg::sourceFields() const {
    return {m_ui->xSI, m_ui->ySI, m_ui->cxSI, m_ui->cySI};
}

void CarShapeDlg::load() {
    if (!loadToolPicture(QStringLiteral("Select Car Shape Source Image"), true, m_source))
        return;
    // A new picture resets the crop to the whole picture.
    sourceFields().set({0, 0, m_source.width(), m_source.height()});
    sourceFields().setEnabled(true);
    for (CarTarget target : CarShapeTables::Targets)
        widgets(target).on->setEnabled(!m_tool.canvas(target).isEmpty());
    sourceStep();
}

void CarShapeDlg::sourceStep() {
    // The crop is kept in m_crop, so accept() writes exactly what the previews show.
    m_crop = clampCrop(sourceFields(), m_source, false);
    showFitted(m_ui->icSrcImg, m_crop, Qt::black);
    for (CarTarget target : CarShapeTables::Targets)
        targetPreview(target);
}

// The fields follow the checkbox. A checked target with a canvas has its placement limited by
// LimitPlacement and written back; an unchecked one keeps its values as typed but is still
// previewed.
void CarShapeDlg::targetPreview(CarTarget target) {
    const TargetWidgets w = widgets(target);
    const bool on = w.on->isChecked();
    for (QSpinBox* field : {w.x, w.y, w.cx, w.cy})
        field->setEnabled(on);
    // The station-wagon option is only usable while the doors target is checked.
    if (target == CarTarget::Doors)
        m_ui->oDDSW->setEnabled(on);
    const QSize canvas = m_tool.canvas(target);
    CarPlacement p{w.x->value(), w.y->value(), w.cx->value(), w.cy->value()};
    if (on && !canvas.isEmpty()) {
        p = CarShapeCompose::LimitPlacement(target, canvas, p);
        setQuietly(w.x, p.x);
        setQuietly(w.y, p.y);
        setQuietly(w.cx, p.cx);
        setQuietly(w.cy, p.cy);
    }
    const QImage preview = CarShapeCompose::Preview(target, canvas, on, m_crop, p, m_ui->oDDSW->isChecked());
    showFitted(w.preview, preview, QColor(192, 192, 192));
}

void CarShapeDlg::accept() {
    QMap<CarTarget, CarPlacement> placements;
    for (CarTarget target : CarShapeTables::Targets) {
        const TargetWidgets w = widgets(target);
        // Only checked targets enter the map; with none checked nothing is stored.
        if (w.on->isChecked())
            placements[target] = {w.x->value(), w.y->value(), w.cx->value(), w.cy->value()};
    }
    // An empty crop still writes the tool's marks and zones, with no car on them.
    if (!placements.isEmpty())
        store(m_tool.Writes(m_crop, placements, m_ui->oDDSW->isChecked()), QStringLiteral("Car shape"));
    // The dialog closes whether or not anything was written.
    QDialog::accept();
}
