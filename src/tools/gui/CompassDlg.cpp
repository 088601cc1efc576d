/*
 * Builds both compasses' frames from a turnable picture and an optional fixed one, each compass
 * with its own placement, scales, order and preview. The seventeen frames the database holds for
 * each compass are kept in m_current. m_frames holds the frames shown and written: the composed
 * set, or the database's again while a compass is unchecked or no turnable crop exists. The
 * turnable picture must be loaded first, since that load enables the fixed picture's button and
 * both compass checkboxes. A crop edit recomposes both compasses, a placement edit recomposes one,
 * and moving the slider only changes which frame is shown.
 */
#include "tools/gui/CompassDlg.h"

#include "tools/CompassTool.h"
#include "ui_Compass.h"

namespace {
// Background of every preview.
const QColor LightGrey(192, 192, 192);
}

CompassDlg::CompassDlg(GraphicDB& db, QWidget* parent)
    : ToolDialog(db, parent), m_ui(std::make_unique<Ui::Compass>()) {
    m_ui->setupUi(this);
    setWindowTitle(QStringLiteral("Tool : Compass"));
    connect(m_ui->btLoadTurn, &QPushButton::clicked, this, &CompassDlg::loadTurnable);
    connect(m_ui->btLoadFix, &QPushButton::clicked, this, &CompassDlg::loadFixed);
    connect(m_ui->btOK, &QPushButton::clicked, this, &CompassDlg::accept);
    connect(m_ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);
    onChange(turnFields().all() + fixedFields().all(), [this] { cropStep(); });
    QList<int> missing;
    // Compasses are numbered 1 and 2; the per-compass arrays are indexed by c - 1.
    for (int c : {1, 2}) {
        const CompassWidgets w = widgets(c);
        // Seventeen positions, 0 to 16, one per frame.
        w.slider->setRange(0, 16);
        w.slider->setValue(0);
        for (QSpinBox* field : {w.xF, w.yF, w.xT, w.yT})
            setQuietly(field, 0);
        // Both scales start at 100, the fixed picture is drawn on top, and the placements start at
        // zero.
        setQuietly(w.sF, 100);
        setQuietly(w.sT, 100);
        w.fixedOnTop->setChecked(true);
        onChange({w.xF, w.yF, w.sF, w.xT, w.yT, w.sT}, [this, c] { ComposeCompass(c); });
        connect(w.on, &QCheckBox::toggled, this, [this, c] { ComposeCompass(c); });
        connect(w.fixedOnTop, &QCheckBox::toggled, this, [this, c] { ComposeCompass(c); });
        // The slider shows another frame without composing again.
        connect(w.slider, &QSlider::valueChanged, this, [this, c] { showPreview(c); });
        w.on->setEnabled(false);
        // The database's frames are kept apart so an unchecked compass can return to them.
        m_current[c - 1] = CompassTool::LoadCompassFrames(db, c);
        m_frames[c - 1] = m_current[c - 1];
        missing += CompassTool::Missing(m_current[c - 1], c);
    }
    showMissing(m_ui->lbMissing, missing);
    turnFields().setEnabled(false);
    fixedFields().setEnabled(false);
    // The fixed picture can be loaded only after the turnable one.
    m_ui->btLoadFix->setEnabled(false);
    // Runs once with no pictures loaded, so both previews show frames from the start.
    cropStep();
}

CompassDlg::~CompassDlg() = default;

CompassDlg::CompassWidgets CompassDlg::widgets(int compass) const {
    const Ui::Compass& u = *m_ui;
    // Any number other than 1 gets the second compass's widgets.
    if (compass == 1)
        return {u.oC1, u.xFC1, u.yFC1, u.sFC1, u.xTC1, u.yTC1, u.sTC1, u.oFotC1, u.icC1, u.scC1};
    return {u.oC2, u.xFC2, u.yFC2, u.sFC2, u.xTC2, u.yTC2, u.sTC2, u.oFotC2, u.icC2, u.scC2};
}

ToolDialog::CropFields CompassDlg::turnFields() const {
    return {m_ui->xTI, m_ui->yTI, m_ui->cxTI, m_ui->cyTI};
}

ToolDialog::CropFields CompassDlg::fixedFields() const {
    return {m_ui->xFI, m_ui->yFI, m_ui->cxFI, m_ui->cyFI};
}

void CompassDlg::loadTurnable() {
    if (!loadToolPicture(QStringLiteral("Select Compass Turnable Image"), true, m_turnable))
        return;
    turnFields().set({0, 0, m_turnable.width(), m_turnable.height()});
    turnFields().setEnabled(true);
    m_ui->btLoadFix->setEnabled(true);
    // Loading the turnable picture is what allows a compass to be checked.
    m_ui->oC1->setEnabled(true);
    m_ui->oC2->setEnabled(true);
    cropStep();
}

void CompassDlg::loadFixed() {
    if (!loadToolPicture(QStringLiteral("Select Compass Fixed Image"), true, m_fixed))
        return;
    fixedFields().set({0, 0, m_fixed.width(), m_fixed.height()});
    fixedFields().setEnabled(true);
    cropStep();
}

void CompassDlg::cropStep() {
    // Both crops are taken again and both compasses recomposed, since every compass uses both
    // crops.
    m_fixedCrop = clampCrop(fixedFields(), m_fixed, true);
    showFitted(m_ui->icFix, m_fixedCrop, LightGrey);
    m_turnCrop = clampCrop(turnFields(), m_turnable, true);
    showFitted(m_ui->icTurn, m_turnCrop, LightGrey);
    ComposeCompass(1);
    ComposeCompass(2);
}

void CompassDlg::ComposeCompass(int compass) {
    const CompassWidgets w = widgets(compass);
    const bool on = w.on->isChecked();
    // The fixed picture's fields only make sense when a fixed crop exists.
    const bool fixed = !m_fixedCrop.isNull();
    for (QWidget* field : {static_cast<QWidget*>(w.xF), static_cast<QWidget*>(w.yF),
                           static_cast<QWidget*>(w.sF), static_cast<QWidget*>(w.fixedOnTop)})
        field->setEnabled(on && fixed);
    for (QSpinBox* field : {w.xT, w.yT, w.sT})
        field->setEnabled(on);
    // The scales are limited and written back before they are read into the placement.
    setQuietly(w.sT, CompassCompose::LimitScale(w.sT->value()));
    setQuietly(w.sF, CompassCompose::LimitScale(w.sF->value()));
    // Unchecked, or with no turnable crop, the compass shows the database's frames; accept() tests
    // the same condition, so such a compass is never written.
    if (!on || m_turnCrop.isNull()) {
        m_frames[compass - 1] = m_current[compass - 1]; // the database's frames again
    } else {
        CompassPlacement p;
        p.fixedX = w.xF->value();
        p.fixedY = w.yF->value();
        p.fixedScale = w.sF->value();
        p.turnX = w.xT->value();
        p.turnY = w.yT->value();
        p.turnScale = w.sT->value();
        p.fixedOnTop = w.fixedOnTop->isChecked();
        m_frames[compass - 1] =
            CompassCompose::ComposeFrames(m_current[compass - 1], m_turnCrop, m_fixedCrop, p);
    }
    showPreview(compass);
}

void CompassDlg::showPreview(int compass) {
    const CompassWidgets w = widgets(compass);
    // QList::value gives an empty image when the slider's position is past the last frame, so the
    // preview is blank for a frame the list does not have.
    showFitted(w.preview, m_frames[compass - 1].value(w.slider->value()), LightGrey);
}

void CompassDlg::accept() {
    ImageWrites writes;
    // The same test as ComposeCompass, so only compasses showing composed frames are written.
    for (int c : {1, 2})
        if (widgets(c).on->isChecked() && !m_turnCrop.isNull())
            writes += CompassCompose::Writes(c, m_frames[c - 1]);
    // Both compasses are one undo step; what could not be written is named.
    if (!writes.isEmpty())
        store(writes, QStringLiteral("Compass"));
    // The dialog closes whether or not anything was written.
    QDialog::accept();
}
