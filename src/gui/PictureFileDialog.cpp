/*
 * Builds the picture open dialog: Qt's own file dialog for one existing file, filtered to the
 * picture formats in both letter cases. An ImagePreview pane is added as a new column of the
 * dialog's grid layout and is fed each highlighted path. ChoosePicture runs one such dialog and
 * hands the chosen file's folder back through its argument.
 */
#include "gui/PictureFileDialog.h"

#include "gui/ImagePreview.h"
#include "texture/PictureFile.h"

#include <QFileInfo>
#include <QGridLayout>

PictureFileDialog::PictureFileDialog(QWidget* parent, const QString& title, const QString& folder)
    : QFileDialog(parent, title, folder) {
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    QString patterns = PictureFile::FilterPattern();
    // Name filters separate patterns with spaces, so a list such as "*.bmp;*.png" becomes "*.bmp
    // *.png".
    patterns = patterns.replace(u';', u' ').trimmed();
    // Both letter cases: file names such as TXUR0001.BMP come from the head unit's world.
    setNameFilters({QStringLiteral("Image files (%1 %2)").arg(patterns, patterns.toUpper()),
                    QStringLiteral("All files (*)")});
    setDefaultSuffix(QStringLiteral("BMP"));

    m_preview = new ImagePreview(this);
    m_preview->setObjectName(QStringLiteral("imagePreview"));
    // The pane spans every row in one new column to the right. If the layout is not a grid, the
    // pane is given no place in it.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(m_preview, 0, grid->columnCount(), grid->rowCount(), 1);
    connect(this, &QFileDialog::currentChanged, m_preview, &ImagePreview::SetData);
}

QString PictureFileDialog::ChoosePicture(QWidget* parent, const QString& title, QString& folder) {
    PictureFileDialog dialog(parent, title, folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString path = dialog.selectedFiles().first();
    folder = QFileInfo(path).absolutePath();
    return path;
}
