/*
 * Opens the views' dialogs over host.window(). The two message boxes carry the VXG_EDITOR title.
 * The file selectors all use Qt's own dialog, start in a folder the host remembers, and store the
 * chosen file's folder back so the next selector of that kind opens there. Text files keep their
 * own folder, while the BMP, picture and folder selectors share the picture folder.
 */
#include "gui/ViewDialogs.h"
#include "gui/PictureFileDialog.h"
#include "gui/ViewHost.h"
#include "text/TextFile.h"
#include "texture/PictureFile.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {
const QString Title = QStringLiteral("VXG_EDITOR");
}

void ViewDialogs::Message(ViewHost& host, const QString& text) {
    QMessageBox::information(host.window(), Title, text, QMessageBox::Ok);
}

bool ViewDialogs::AskOkCancel(ViewHost& host, const QString& text) {
    // Any answer other than OK gives false; OK is the default button.
    return QMessageBox::question(host.window(), Title, text, QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Ok) == QMessageBox::Ok;
}

QString ViewDialogs::ChooseTextFile(ViewHost& host, const QString& title, bool save) {
    QFileDialog dialog(host.window(), title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QString poFilter = QStringLiteral("PO file for translators (*.po *.pot)");
    dialog.setNameFilters({QStringLiteral("Text file (*.txt)"), poFilter, QStringLiteral("All files (*.*)")});
    dialog.setDefaultSuffix(QStringLiteral("TXT"));
    // A name typed without its extension gets the one of the chosen kind.
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog, [&dialog, poFilter](const QString& filter) {
            // Choosing the PO filter makes a name typed without an extension end in .po; any other
            // filter, All files included, gives .TXT.
            dialog.setDefaultSuffix(filter == poFilter ? QStringLiteral("po") : QStringLiteral("TXT"));
        });
    // With no remembered folder, the dialog keeps Qt's default starting directory.
    if (!host.textFolder().isEmpty())
        dialog.setDirectory(host.textFolder());
    dialog.selectFile(TextFile::DefaultName);
    // An accepted dialog with nothing selected counts as cancelled, so an empty string is the only
    // result for a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString path = dialog.selectedFiles().first();
    host.setTextFolder(QFileInfo(path).absolutePath());
    return path;
}

namespace {
// Shared body of the BMP selector: it applies the given filters, appends .BMP to names typed
// without an extension, starts in the picture folder and remembers the result's folder.
QString RunPictureDialog(ViewHost& host, const QString& title, const QString& fileName,
                         const QStringList& filters, bool save) {
    QFileDialog dialog(host.window(), title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QStringLiteral("BMP"));
    if (!host.pictureFolder().isEmpty())
        dialog.setDirectory(host.pictureFolder());
    dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString path = dialog.selectedFiles().first();
    host.setPictureFolder(QFileInfo(path).absolutePath());
    return path;
}
} // namespace

QString ViewDialogs::ChooseBmpFile(ViewHost& host, const QString& title, const QString& fileName) {
    return RunPictureDialog(host, title, fileName, {QStringLiteral("BMP Image file (*.bmp *.BMP)")}, true);
}

// The picture selector with the preview pane the tools' selectors have.
QString ViewDialogs::ChoosePictureFile(ViewHost& host, const QString& title, const QString& fileName) {
    // The preview pane and the format filters come from PictureFileDialog; only the start name and
    // the remembered folder are handled here.
    PictureFileDialog dialog(host.window(), title, host.pictureFolder());
    dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString path = dialog.selectedFiles().first();
    host.setPictureFolder(QFileInfo(path).absolutePath());
    return path;
}

QString ViewDialogs::ChooseFolder(ViewHost& host, const QString& title) {
    // A cancel returns an empty string and leaves the remembered folder unchanged.
    const QString folder = QFileDialog::getExistingDirectory(host.window(), title, host.pictureFolder(),
                                                             QFileDialog::DontUseNativeDialog);
    if (!folder.isEmpty())
        host.setPictureFolder(folder);
    return folder;
}
