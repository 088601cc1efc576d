/*
 * Adds three File menu actions that export the open database to a folder, open a folder as the
 * document, and compare the open database with another file or folder. Each handler gets its path
 * from choose, which uses the injected chooser when one is set and otherwise a folder or file
 * dialog; an empty path means cancel. Export and compare do their slow work inside the document
 * manager's RunBeside, filling locals captured by reference, and act on those results only after
 * it returns. Both of these actions start disabled and are enabled by the manager's opened signal;
 * both also return at once while the manager is busy.
 */
#include "app/gui/ThemeFolderMenu.h"
#include "app/Document.h"
#include "app/gui/DocumentManager.h"
#include "app/gui/FolderDialog.h"
#include "app/gui/SectionTree.h"
#include "db/DatabaseFile.h"
#include "db/DbStatusText.h"
#include "db/DbStore.h"
#include "theme/ThemeNames.h"
#include "theme/ThemePack.h"
#include "theme/ThemeUnpack.h"
#include "theme/gui/ThemeCompareDlg.h"
#include "selfupdate/UpdateSettings.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>

// Parented to the document manager, so this object is deleted with it.
ThemeFolderMenu::ThemeFolderMenu(DocumentManager& documents, SectionTree& tree, QMenu& menu)
    : QObject(&documents), m_documents(documents), m_tree(tree) {
    m_export = menu.addAction(QStringLiteral("Export as &folder..."), this, &ThemeFolderMenu::exportFolder);
    menu.addAction(QStringLiteral("Open fol&der..."), this, &ThemeFolderMenu::openFolder);
    m_compare = menu.addAction(QStringLiteral("&Compare with..."), this, &ThemeFolderMenu::compareWith);
    // Both need an open database.
    m_export->setEnabled(false);
    m_compare->setEnabled(false);
    connect(&documents, &DocumentManager::opened, this, [this] {
        m_export->setEnabled(true);
        m_compare->setEnabled(true);
    });
}

// Both Folder and NewFolder reach the chooser as folder = true, so a chooser cannot tell them
// apart; only the folder dialog gets the NewFolder flag.
QString ThemeFolderMenu::choose(const QString& title, Pick pick) {
    if (m_chooser)
        return m_chooser(title, pick != Pick::File);
    if (pick != Pick::File) {
        // The dialog starts in the manager's file folder when that is known, and otherwise where
        // the folder dialog starts by default.
        FolderDialog dialog(&m_documents.window(), title, pick == Pick::NewFolder);
        if (!m_documents.fileFolder().isEmpty())
            dialog.setDirectory(m_documents.fileFolder());
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().first();
    }
    QFileDialog dialog(&m_documents.window(), title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // A theme folder is picked by its theme.json.
    dialog.setNameFilters({QStringLiteral("VXG files and theme folders (*.vxg *.VXG *.bz2 *.BZ2 theme.json)"),
                           QStringLiteral("All files (*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

void ThemeFolderMenu::report(const QString& text) {
    QMessageBox::information(&m_documents.window(), QLatin1String(UpdateSettings::ProgramName), text);
}

void ThemeFolderMenu::exportFolder() {
    if (m_documents.isBusy())
        return;
    // The target folder is checked before any work starts, so a folder that already holds files is
    // refused with a message and nothing is written.
    const QString dir = choose(QStringLiteral("Export as folder (a new or empty folder)"), Pick::NewFolder);
    if (dir.isEmpty())
        return;
    if (!ThemeUnpack::CanUnpackInto(dir)) {
        report(QStringLiteral("%1 is not empty.\nChoose a new or empty folder.")
                   .arg(QDir::toNativeSeparators(dir)));
        return;
    }
    // These are filled inside the RunBeside lambda and read right after it, so the lambda must
    // have finished by the time RunBeside returns.
    QStringList notes;
    QString error;
    bool ok = false;
    int files = 0;
    QElapsedTimer clock;
    clock.start();
    m_documents.RunBeside(QStringLiteral("Exporting to %1 ...").arg(QDir::toNativeSeparators(dir)), [&] {
        ok = ThemeUnpack::Unpack(m_documents.document().database().store(), dir, notes, error);
        // Files are counted only after a successful unpack, and the count includes files in
        // subfolders. For example, 2 files at the top and 3 in a subfolder report 5.
        for (QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories); ok && it.hasNext(); it.next())
            ++files;
    });
    if (!ok) {
        report(error);
        return;
    }
    // For example, 1 file written in 2345 ms gives "Exported 1 file to ... in 2.3 s"; any other
    // count takes the plural "files".
    emit m_documents.status(QStringLiteral("Exported %1 file%2 to %3 in %4 s")
                                .arg(files)
                                .arg(files == 1 ? "" : "s")
                                .arg(QDir::toNativeSeparators(dir))
                                .arg(clock.elapsed() / 1000.0, 0, 'f', 1));
    // At most the first 20 notes are listed, one per line, so a long list cannot make the message
    // box taller than the screen.
    if (!notes.isEmpty())
        report(QStringLiteral("Exported to %1.\nKept as they are stored (.bin):\n%2")
                   .arg(QDir::toNativeSeparators(dir), notes.mid(0, 20).join(u'\n')));
}

void ThemeFolderMenu::openFolder() {
    // Pending changes are settled before the chooser opens, so cancelling that question never
    // shows a dialog.
    if (!m_documents.SaveOrDiscardChanges())
        return;
    const QString dir = choose(QStringLiteral("Open folder"), Pick::Folder);
    if (!dir.isEmpty())
        m_documents.OpenFolder(dir);
}

void ThemeFolderMenu::compareWith() {
    if (m_documents.isBusy())
        return;
    QString path = choose(QStringLiteral("Compare with"), Pick::File);
    if (path.isEmpty())
        return;
    // Picking a theme folder's manifest file means the folder itself. The later label then shows
    // the folder's name, not the manifest's.
    if (QFileInfo(path).fileName() == QLatin1String(ThemeNames::ManifestFile))
        path = QFileInfo(path).absolutePath();
    // The other store is local, and the compare dialog below uses it until exec returns.
    DbStore other;
    QString error;
    m_documents.RunBeside(QStringLiteral("Reading %1 ...").arg(QDir::toNativeSeparators(path)), [&] {
        if (QFileInfo(path).isDir()) {
            // Pack's return value is not used: only a non-empty error stops the compare.
            ThemePack::Pack(path, other, error);
        } else {
            bool compressed = false;
            // Any non-zero status is a load failure and becomes the message text; the compressed
            // flag is not used.
            const int status = DatabaseFile::Load(other, path, compressed);
            if (status != 0)
                error = DbStatusText::LoadError(path, status);
        }
    });
    if (!error.isEmpty()) {
        report(error);
        return;
    }
    ThemeCompareDlg dialog(m_documents.document().database().store(), other, QFileInfo(path).fileName(),
                           &m_documents.window());
    // The dialog is the connection's context, so the connection ends with the dialog. Activating
    // an element selects it in the section tree and closes the comparison.
    connect(&dialog, &ThemeCompareDlg::elementActivated, &dialog,
            [this, &dialog](const QByteArray& name, int element) {
                m_tree.SelectElement(name, element);
                dialog.accept();
            });
    dialog.exec();
}
