/*
 * Shared base of the tool dialogs. It holds the database reference, an optional file chooser with
 * the last picture folder, and the report shown after OK. Its helpers load a picture, keep crop
 * fields within a picture without setting off the recompute, show preview panes, list unusable
 * elements, and write a batch of images as one undo step whose report counts the textures touched.
 */
#include "tools/gui/ToolDialog.h"
#include "db/GraphicDB.h"

#include "gui/Counted.h"
#include "gui/PictureFileDialog.h"
#include "gui/ZoomPictureView.h"
#include "tools/ToolPicture.h"
#include "tools/ToolWriter.h"

#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QSpinBox>

ToolDialog::ToolDialog(GraphicDB& db, QWidget* parent) : QDialog(parent), m_db(db) {
    // Removes the title bar help button.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

bool ToolDialog::loadToolPicture(const QString& title, bool applyMask, QImage& slot) {
    // An installed chooser replaces the file dialog, and an empty path from either one means
    // cancel.
    const QString path =
        m_chooser ? m_chooser(title) : PictureFileDialog::ChoosePicture(this, title, m_folder);
    if (path.isEmpty())
        return false;
    if (m_chooser)
        m_folder = QFileInfo(path).absolutePath();
    const ToolPicture::Loaded loaded = ToolPicture::LoadToolPicture(path, applyMask);
    // The message is shown even when the picture stays usable, for example when a mask does not
    // fit.
    if (!loaded.error.isEmpty())
        QMessageBox::information(this, windowTitle(), loaded.error);
    if (!loaded.usable())
        return false; // the previous picture stays: the tool keeps working with it
    slot = loaded.picture;
    return true;
}

CropRect ToolDialog::CropFields::value() const {
    return {x->value(), y->value(), cx->value(), cy->value()};
}

void ToolDialog::CropFields::set(const CropRect& crop) const {
    // Each field is written with its signals blocked, so the recompute connected through onChange
    // does not run four times on half-updated values.
    setQuietly(x, crop.x);
    setQuietly(y, crop.y);
    setQuietly(cx, crop.cx);
    setQuietly(cy, crop.cy);
}

void ToolDialog::CropFields::setEnabled(bool enabled) const {
    for (QSpinBox* field : all())
        field->setEnabled(enabled);
}

QImage ToolDialog::clampCrop(const CropFields& fields, const QImage& picture, bool lowerBound) {
    // A null picture gives a null crop and leaves the fields as they are.
    if (picture.isNull())
        return {};
    const CropRect crop = ToolPicture::ClampCrop(picture.size(), fields.value(), lowerBound);
    // The clamped values are written back, so the fields show the crop that was actually used.
    fields.set(crop);
    return ToolPicture::Crop(picture, crop);
}

void ToolDialog::showFitted(ZoomPictureView* pane, const QImage& picture, const QColor& background) {
    pane->setBackground(background);
    pane->setPicture(picture);
}

void ToolDialog::setQuietly(QSpinBox* field, int value) {
    // The blocker restores the field's signals when it goes out of scope.
    const QSignalBlocker block(field);
    field->setValue(value);
}

void ToolDialog::onChange(const QList<QSpinBox*>& fields, const std::function<void()>& recompute) {
    for (QSpinBox* field : fields)
        connect(field, &QSpinBox::valueChanged, this, recompute);
}

void ToolDialog::showMissing(QLabel* label, const QList<int>& missing) {
    label->setWordWrap(true);
    label->setText(ToolWriter::MissingMessage(
        missing, [this](int image) { return ToolPicture::WhyUnusable(m_db, image, 0); }));
    // The label is hidden when nothing is missing.
    label->setVisible(!missing.isEmpty());
}

bool ToolDialog::store(const ImageWrites& writes, const QString& action) {
    // The history names the tool and how much it wrote: "Car shape: 64 images".
    const QString step =
        QStringLiteral("%1: %2").arg(action, Counted::Of(writes.size(), QStringLiteral("image")));
    QUndoStack* history = m_db.history();
    const ToolWriter::Result result = ToolWriter::Store(m_db, writes, step);
    // After Store, the command just below the stack index is the newest one. Only when its text
    // equals this step's name is it taken as this write, and its child count gives the textures;
    // otherwise the report says 0 textures.
    const QUndoCommand* last = history->index() > 0 ? history->command(history->index() - 1) : nullptr;
    const int textures = last && last->text() == step ? last->childCount() : 0;
    // The report is set even when the write failed, before the failure box is shown.
    m_report = QStringLiteral("%1 wrote %2 in %3")
                   .arg(action, Counted::Of(writes.size(), QStringLiteral("image")),
                        Counted::Of(textures, QStringLiteral("texture")));
    if (!result.ok())
        QMessageBox::information(this, windowTitle(), ToolWriter::FailureMessage(result.failed));
    return result.ok();
}
