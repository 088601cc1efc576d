/*
 * A non-native chooser limited to directories whose accept can first make a missing chosen folder,
 * and stays open with a warning when it cannot.
 */
#include "app/gui/FolderDialog.h"
#include "selfupdate/UpdateSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

FolderDialog::FolderDialog(QWidget* parent, const QString& caption, bool createsFolder)
    : QFileDialog(parent, caption), m_createsFolder(createsFolder) {
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::Directory);
    setOption(QFileDialog::ShowDirsOnly);
}

void FolderDialog::accept() {
    const QStringList chosen = selectedFiles();
    // Only the first selection is made, with any missing parents; after a failure the dialog stays
    // open for another choice.
    if (m_createsFolder && !chosen.isEmpty() && !QFileInfo::exists(chosen.first())) {
        if (!QDir().mkpath(chosen.first())) {
            QMessageBox::warning(this, QLatin1String(UpdateSettings::ProgramName),
                                 QStringLiteral("The folder %1 cannot be made here.")
                                     .arg(QDir::toNativeSeparators(chosen.first())));
            return;
        }
    }
    QFileDialog::accept();
}
