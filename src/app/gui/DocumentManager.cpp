/*
 * Drives opening, saving and giving up the window's Document. Each load, folder read and save goes
 * through RunBeside: the work runs on a worker thread while a nested event loop keeps the window
 * painting and eventFilter drops user input to it. m_busy is set only during RunBeside, and the
 * entry points return false while it is set. Loads fill a separate DbStore that is adopted only on
 * success, saves run m_commitEdits first, and each success moves the path to the front of the
 * recent list kept in QSettings.
 */
#include "app/gui/DocumentManager.h"
#include "app/Document.h"
#include "db/DatabaseFile.h"
#include "db/DbStatusText.h"
#include "db/DbStore.h"
#include "theme/ThemePack.h"
#include "selfupdate/UpdateSettings.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSettings>
#include <QThread>
#include <QTime>
#include <QTimer>

namespace {

const QString VxgFilters = QStringLiteral("VXG files (*.vxg *.bz2);;All files (*)");
constexpr int MaxRecentFiles = 8;
const QString RecentFilesKey = QStringLiteral("recentFiles");

QString title() {
    return QLatin1String(UpdateSettings::ProgramName);
}

QString now() {
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}

// Only input is listed, so paint, resize and timer events still reach the window and it keeps
// redrawing while busy.
bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

DocumentManager::DocumentManager(Document& document, QWidget& window, std::function<void()> commitEdits,
                                 QObject* parent)
    : QObject(parent), m_document(document), m_window(window), m_commitEdits(std::move(commitEdits)) {}

bool DocumentManager::LoadFile(const QString& path) {
    if (m_busy)
        return false;
    // Read beside the open document: a file that fails to load (or a load
    // the user cancels) leaves the open one and its history untouched.
    DbStore loaded;
    bool compressed = false;
    int result = DbOk;
    QString cause;
    Progress progress;
    // The locals are captured by reference, which holds because RunBeside waits for the thread to
    // end before returning.
    RunBeside(
        QStringLiteral("Loading %1 ...").arg(QFileInfo(path).fileName()),
        [&] {
            result = DatabaseFile::Load(
                loaded, path, compressed,
                [&progress](qint64 done, qint64 total) {
                    progress.done = done;
                    progress.total = total;
                    return !progress.cancel;
                },
                &cause);
        },
        &progress);
    // Checked before the result, so a cancelled load ends with a status line only and no error
    // box.
    if (progress.cancel) {
        emit status(QStringLiteral("Loading %1 cancelled").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    if (result != DbOk) {
        Message(DbStatusText::LoadError(path, result, cause));
        return false;
    }
    // Path and source are both the file, so Save in place and the title use it.
    m_document.Adopt(loaded, path, path, compressed);
    m_fileFolder = QFileInfo(path).absolutePath();
    AddRecentFile(path);
    emit opened();
    return true;
}

void DocumentManager::ShowDatabase(DbStore& loaded, const QString& source) {
    m_document.Adopt(loaded, QString(), source, false);
    m_fileFolder = QFileInfo(source).absolutePath();
    emit opened();
}

void DocumentManager::LoadCommand() {
    if (!SaveOrDiscardChanges())
        return;
    const QString path = ChooseFile(QStringLiteral("Load VXG file"), false);
    if (!path.isEmpty())
        LoadFile(path);
}

bool DocumentManager::LoadIfSaved(const QString& path) {
    if (!SaveOrDiscardChanges())
        return false;
    // A folder is packed as a theme; anything else is read as a database file.
    return QFileInfo(path).isDir() ? OpenFolder(path) : LoadFile(path);
}

bool DocumentManager::OpenFolder(const QString& dir) {
    if (m_busy)
        return false;
    DbStore packed;
    QString error;
    bool ok = false;
    // No Progress is passed, so the dialog has no Cancel button and shows only a busy bar.
    RunBeside(QStringLiteral("Opening %1 ...").arg(QDir::toNativeSeparators(dir)),
              [&] { ok = ThemePack::Pack(dir, packed, error); });
    if (!ok) {
        Message(error);
        return false;
    }
    ShowDatabase(packed, dir);
    AddRecentFile(dir);
    return true;
}

void DocumentManager::RunBeside(const QString& label, const std::function<void()>& work, Progress* progress) {
    // Set before the filter goes in and cleared after it comes out, so input is swallowed only
    // while work runs.
    m_busy = true;
    qApp->installEventFilter(this);
    // A range of 0 to 0 shows a busy bar until a total is known; with autoClose and autoReset off,
    // reaching a value neither closes nor resets the dialog, and it only appears if the work lasts
    // past 300 ms.
    QProgressDialog dialog(label, QStringLiteral("Cancel"), 0, 0, &m_window);
    dialog.setWindowTitle(title());
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(300);
    if (!progress)
        dialog.setCancelButton(nullptr);
    connect(&dialog, &QProgressDialog::canceled, &dialog, [&dialog, progress] {
        if (progress)
            progress->cancel = true;
        dialog.setLabelText(QStringLiteral("Cancelling ..."));
    });
    QEventLoop loop;
    // finished is connected before start, so a job that ends at once still quits the loop instead
    // of leaving it waiting forever.
    std::unique_ptr<QThread> thread(QThread::create(work));
    connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QTimer tick;
    connect(&tick, &QTimer::timeout, &dialog, [&dialog, progress] {
        const qint64 total = progress ? progress->total.load() : 0;
        if (total > 0) {
            dialog.setMaximum(1000);
            // Shown per mille and capped at 999, so the bar never shows done while work still
            // runs: 512 of 1024 gives 500.
            dialog.setValue(int(qMin<qint64>(999, progress->done * 1000 / total)));
        } else {
            dialog.setValue(0);
        }
    });
    tick.start(50);
    thread->start();
    // A nested event loop: the window repaints and the dialog answers Cancel until the thread's
    // finished signal quits it.
    loop.exec();
    // Waits for the thread to end fully before it and the captured locals are destroyed.
    thread->wait();
    tick.stop();
    qApp->removeEventFilter(this);
    m_busy = false;
}

// While a load or save runs, nothing the user does reaches the window; the
// progress dialog, a window of its own, still takes its Cancel.
bool DocumentManager::eventFilter(QObject* watched, QEvent* event) {
    // Only input aimed at widgets of the main window is dropped, so the progress dialog, a
    // separate window, still takes its Cancel.
    if (m_busy && isUserInput(event->type())) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == &m_window)
            return true;
    }
    return QObject::eventFilter(watched, event);
}

bool DocumentManager::SaveFlow() {
    const QString path = ChooseFile(QStringLiteral("Save VXG file"), true);
    if (path.isEmpty())
        return false;
    return WriteFile(path);
}

bool DocumentManager::SaveInPlace() {
    // A document without a file, such as a theme folder, has nothing to write in place.
    if (m_busy || m_document.path().isEmpty())
        return false;
    return WriteFile(m_document.path());
}

bool DocumentManager::WriteFile(const QString& path) {
    if (m_busy)
        return false;
    // Puts the header name still being typed into the database before it is written.
    m_commitEdits();
    DatabaseSave::SaveResult result;
    RunBeside(QStringLiteral("Saving %1 ...").arg(QFileInfo(path).fileName()),
              [&] { result = m_document.Save(path); });
    // Whenever ErrorMessage gives text, the call reports false, whatever the status.
    const QString error = DatabaseSave::ErrorMessage(path, result);
    if (result.status == DbOk) {
        AddRecentFile(path);
        emit status(QStringLiteral("Saved %1 at %2").arg(QDir::toNativeSeparators(path), now()));
    }
    // Emitted on failure as well, because Document::Save has already made this path the document's
    // file.
    emit saved(result.status == DbOk);
    if (!error.isEmpty()) {
        Message(error);
        return false;
    }
    return true;
}

int DocumentManager::AskSave(int buttons) {
    return QMessageBox::question(&m_window, title(), QStringLiteral("Save modified VXG file ?"),
                                 QMessageBox::StandardButtons(buttons), QMessageBox::Yes);
}

// Before unsaved changes would be dropped: Yes saves them (a failed or
// cancelled save keeps them), No lets them go, and Cancel, Escape or the
// close box keep everything as it is, so no single key loses work.
bool DocumentManager::SaveOrDiscardChanges() {
    if (m_busy)
        return false;
    // Committing first lets a pending header edit count as a modification.
    m_commitEdits();
    if (!m_document.IsModified())
        return true;
    const int answer = AskSave(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::No)
        return true;
    // Cancel or the close box gives neither Yes nor No and returns false; Yes returns whether the
    // chosen file was written.
    return answer == QMessageBox::Yes && SaveFlow();
}

void DocumentManager::SaveCommand() {
    // Always a save as: SaveFlow asks for a file even when the document already has one.
    if (AskSave(QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        SaveFlow();
}

bool DocumentManager::ExitCommand() {
    if (m_busy)
        return false;
    m_commitEdits();
    // The exit confirmation comes first, and unsaved changes are asked about only after Ok.
    if (QMessageBox::question(&m_window, title(), QStringLiteral("Exit VXG_EDITOR ?"),
                              QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return false;
    return SaveOrDiscardChanges();
}

QString DocumentManager::ChooseFile(const QString& caption, bool save) {
    // A chooser set with setFileChooser replaces the dialog entirely.
    if (m_fileChooser)
        return m_fileChooser(caption, save);
    QFileDialog dialog(&m_window, caption);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(VxgFilters.split(QStringLiteral(";;")));
    dialog.setDefaultSuffix(QStringLiteral("VXG"));
    const QString current = m_document.path();
    // Opens on the current file's folder with its name preselected; without a file, on the last
    // folder remembered.
    if (!current.isEmpty()) {
        dialog.setDirectory(QFileInfo(current).absolutePath());
        dialog.selectFile(QFileInfo(current).fileName());
    } else if (!m_fileFolder.isEmpty()) {
        dialog.setDirectory(m_fileFolder);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    m_fileFolder = dialog.directory().absolutePath();
    return dialog.selectedFiles().first();
}

void DocumentManager::Message(const QString& text) {
    QMessageBox::information(&m_window, title(), text, QMessageBox::Ok);
}

QStringList DocumentManager::RecentFiles() {
    // QSettings with no arguments uses the application's organization and name, so the list lasts
    // across runs.
    return QSettings().value(RecentFilesKey).toStringList();
}

void DocumentManager::AddRecentFile(const QString& path) {
    QStringList files = RecentFiles();
    // Absolute paths make one file reached two ways count once: re-adding the third entry moves it
    // to the front, and at most MaxRecentFiles are kept.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    files.removeAll(absolute);
    files.prepend(absolute);
    QSettings().setValue(RecentFilesKey, files.mid(0, MaxRecentFiles));
}

void DocumentManager::FillRecentMenu(QMenu& menu) {
    menu.clear();
    const QStringList files = RecentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        // &1, &2 and so on give each entry a keyboard accelerator, and each lambda holds its own
        // copy of the path.
        menu.addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(path)), this,
                       [this, path] { LoadIfSaved(path); });
    }
    if (files.isEmpty())
        menu.addAction(QStringLiteral("(none)"))->setEnabled(false);
}
