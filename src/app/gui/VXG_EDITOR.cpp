#include "app/gui/VXG_EDITOR.h"
#include "app/gui/CheckDatabaseDlg.h"
#include "tools/DatabaseCheck.h"
#include "app/gui/DatabaseSummary.h"
#include "app/gui/HeaderPanel.h"
#include "app/gui/ListPane.h"
#include "app/gui/SectionTree.h"
#include "app/gui/SectionViewTable.h"
#include "app/gui/ThemeFolderMenu.h"
#include "app/gui/ToolLauncher.h"
#include "app/gui/WindowPlacement.h"
#include "gui/SectionView.h"
#include "db/ContainerFormat.h"
#include "db/ElementCommand.h"
#include "db/DatabaseFile.h"
#include "db/DbStatusText.h"
#include "text/gui/TextView.h"
#include "update/DatabaseSave.h"
#include "ui_main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QMenuBar>
#include <QProgressDialog>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QScrollBar>
#include <QSet>
#include <QShortcut>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

namespace {

const QString VxgFilters = QStringLiteral("VXG files (*.vxg *.bz2);;All files (*)");

constexpr int MaxRecentFiles = 8;
const QString RecentFilesKey = QStringLiteral("recentFiles");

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

QString titleText() {
    return QStringLiteral("%1 - %2 - %3")
        .arg(QLatin1String(VXG_EDITOR::ClassName), QLatin1String(VXG_EDITOR::Version),
             QLatin1String(VXG_EDITOR::BuildDate));
}

}  // namespace

VXG_EDITOR::VXG_EDITOR(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::main>()) {
    ui->setupUi(this);
    setWindowTitle(titleText());
    setAcceptDrops(true);
    ui->spSplit->setStretchFactor(0, 22);
    ui->spSplit->setStretchFactor(1, 78);
    ui->spSplit->setSizes({154, 546});
    ui->acView->setMinimumWidth(350);
    m_tree = new SectionTree(*ui->tcSection, m_db, this);
    m_header = new HeaderPanel(m_db, *ui->efSign, *ui->efName, *ui->edDate, this);
    buildFilter();
    buildMenus();
    m_statusBar = new QStatusBar(this);
    m_statusBar->setSizeGripEnabled(false);
    ui->mainLayout->addWidget(m_statusBar);
    m_list = new ListPane({this, ui->acView, m_filterEdit, ui->btExport, ui->btImport, ui->btAdd, ui->btModify,
                           m_statusBar},
                          m_db, *m_tree, this);
    connect(m_tree, &SectionTree::selectionChanged, this, &VXG_EDITOR::dispatchSelection);
    connectCommands();
    m_toolLauncher = new ToolLauncher(ui->btTool, *m_list, this);
    WindowPlacement::FitToScreen(*this, *ui->spSplit, *ui->tcSection, *ui->acView);
    updateTitle();
    updateHistoryActions();
}

VXG_EDITOR::~VXG_EDITOR() {
    // An editor still open in the list would commit as the window goes, into
    // a database that is already gone: it closes first, without committing.
    ui->acView->reset();
}

QTreeWidget* VXG_EDITOR::sectionTree() { return ui->tcSection; }

void VXG_EDITOR::connectCommands() {
    connect(ui->btLoad, &QPushButton::clicked, this, &VXG_EDITOR::LoadCommand);
    connect(ui->btSave, &QPushButton::clicked, this, &VXG_EDITOR::SaveCommand);
    connect(ui->btExit, &QPushButton::clicked, this, &QWidget::close);
    connect(m_db.history(), &QUndoStack::cleanChanged, this, &VXG_EDITOR::updateTitle);
    connect(m_db.history(), &QUndoStack::indexChanged, this, &VXG_EDITOR::updateHistoryActions);
}

void VXG_EDITOR::buildFilter() {
    m_filterEdit = new QLineEdit(this);
    m_filterEdit->setObjectName(QStringLiteral("leFilter"));
    m_filterEdit->setPlaceholderText(QStringLiteral("Filter: index, type, size, used by or text (Ctrl+L)"));
    m_filterEdit->setClearButtonEnabled(true);
    m_filterEdit->setToolTip(QStringLiteral("Shows only the rows that contain this text"));
    auto* pane = new QWidget(this);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(m_filterEdit);
    column->addWidget(ui->acView);
    ui->spSplit->insertWidget(1, pane);
}

// ---- Load, save, exit ------------------------------------------------------

bool VXG_EDITOR::LoadFile(const QString& path) {
    if (m_busy)
        return false;
    // Read beside the open database: a file that fails to load (or a load
    // the user cancels) leaves the open one and its history untouched.
    GraphicDB loaded;
    bool compressed = false;
    int status = DbOk;
    QString cause;
    Progress progress;
    runBeside(QStringLiteral("Loading %1 ...").arg(QFileInfo(path).fileName()),
              [&] {
                  status = DatabaseFile::Load(loaded, path, compressed, [&progress](qint64 done, qint64 total) {
                      progress.done = done;
                      progress.total = total;
                      return !progress.cancel;
                  }, &cause);
              },
              &progress);
    if (progress.cancel) {
        m_statusBar->showMessage(QStringLiteral("Loading %1 cancelled").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    if (status != DbOk) {
        message(DbStatusText::LoadError(path, status, cause));
        return false;
    }
    adoptDatabase(loaded, path, path, compressed);
    addRecentFile(path);
    return true;
}

void VXG_EDITOR::ShowDatabase(DbStore& loaded, const QString& source) { adoptDatabase(loaded, QString(), source, false); }

void VXG_EDITOR::adoptDatabase(DbStore& loaded, const QString& path, const QString& source, bool compressed) {
    m_db.TakeContent(loaded);
    m_compressed = compressed;
    m_currentPath = path;
    ui->esFileName->setText(source);
    m_list->ResetView();
    m_selectedSection = -1;
    m_tree->Build(ContainerFormat::LastPathComponent(m_currentPath), -1);
    ui->btSave->setEnabled(true);
    // Without a file of its own (a theme folder), saving asks for a name.
    m_saveAction->setEnabled(!path.isEmpty());
    m_saveAsAction->setEnabled(true);
    m_findAction->setEnabled(m_db.FindSection("TEXT") >= 0);
    refillTools();
    m_header->Show();
    m_fileFolder = QFileInfo(source).absolutePath();
    m_list->setFileFolder(m_fileFolder);
    updateTitle();
    updateHistoryActions();
    m_statusBar->showMessage(QStringLiteral("Loaded %1: %2 sections, at %3")
                                 .arg(QDir::toNativeSeparators(source))
                                 .arg(m_db.GetSectionCount())
                                 .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))));
}

void VXG_EDITOR::runBeside(const QString& label, const std::function<void()>& work, Progress* progress) {
    m_busy = true;
    qApp->installEventFilter(this);
    QProgressDialog dialog(label, QStringLiteral("Cancel"), 0, 0, this);
    dialog.setWindowTitle(QLatin1String(ClassName));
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
    std::unique_ptr<QThread> thread(QThread::create(work));
    connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QTimer tick;
    connect(&tick, &QTimer::timeout, &dialog, [&dialog, progress] {
        const qint64 total = progress ? progress->total.load() : 0;
        if (total > 0) {
            dialog.setMaximum(1000);
            dialog.setValue(int(qMin<qint64>(999, progress->done * 1000 / total)));
        } else {
            dialog.setValue(0);
        }
    });
    tick.start(50);
    thread->start();
    loop.exec();
    thread->wait();
    tick.stop();
    qApp->removeEventFilter(this);
    m_busy = false;
}

bool VXG_EDITOR::SaveFlow() {
    const QString path = chooseFile(QStringLiteral("Save VXG file"), true);
    if (path.isEmpty())
        return false;
    return writeFile(path);
}

bool VXG_EDITOR::SaveInPlace() {
    if (m_busy || m_currentPath.isEmpty())
        return false;
    return writeFile(m_currentPath);
}

// Compressed exactly when the name ends in ".bz2", so every file the editor
// writes reads back as what its name says.
bool VXG_EDITOR::writeFile(const QString& path) {
    if (m_busy)
        return false;
    m_header->CommitEdits();
    m_currentPath = path;
    ui->esFileName->setText(path);
    const bool compressed = DatabaseFile::IsCompressedPath(path);
    DatabaseSave::SaveResult result;
    runBeside(QStringLiteral("Saving %1 ...").arg(QFileInfo(path).fileName()),
              [&] { result = DatabaseSave::Save(m_db, path, compressed); }, nullptr);
    updateTitle();
    const QString error = DatabaseSave::ErrorMessage(path, result);
    if (result.status == DbOk) {
        m_compressed = compressed;
        addRecentFile(path);
        // The tree's root names the file the window now edits.
        m_tree->SetRootName(ContainerFormat::LastPathComponent(path));
        m_statusBar->showMessage(QStringLiteral("Saved %1 at %2")
                                     .arg(QDir::toNativeSeparators(path),
                                          QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))));
    }
    if (!error.isEmpty()) {
        message(error);
        return false;
    }
    return true;
}

bool VXG_EDITOR::askSave() {
    return QMessageBox::question(this, QLatin1String(ClassName), QStringLiteral("Save modified VXG file ?"),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// Before unsaved changes would be dropped: Yes saves them (a failed or
// cancelled save keeps them), No lets them go, and Cancel, Escape or the
// close box keep everything as it is, so no single key loses work.
bool VXG_EDITOR::SaveOrDiscardChanges() {
    if (m_busy)
        return false;
    m_header->CommitEdits();
    if (!m_db.IsModified())
        return true;
    const auto answer = QMessageBox::question(this, QLatin1String(ClassName), QStringLiteral("Save modified VXG file ?"),
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                              QMessageBox::Yes);
    if (answer == QMessageBox::No)
        return true;
    return answer == QMessageBox::Yes && SaveFlow();
}

void VXG_EDITOR::SaveCommand() {
    if (askSave())
        SaveFlow();
}

void VXG_EDITOR::LoadCommand() {
    if (!SaveOrDiscardChanges())
        return;
    const QString path = chooseFile(QStringLiteral("Load VXG file"), false);
    if (!path.isEmpty())
        LoadFile(path);
}

bool VXG_EDITOR::loadIfSaved(const QString& path) {
    return SaveOrDiscardChanges() && LoadFile(path);
}

bool VXG_EDITOR::ExitCommand() {
    if (m_busy)
        return false;
    m_header->CommitEdits();
    if (QMessageBox::question(this, QLatin1String(ClassName), QStringLiteral("Exit VXG_EDITOR ?"),
                              QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return false;
    return SaveOrDiscardChanges();
}

void VXG_EDITOR::closeEvent(QCloseEvent* event) {
    if (!ExitCommand()) {
        event->ignore();
        return;
    }
    WindowPlacement::Save(*this);
    event->accept();
}

QString VXG_EDITOR::chooseFile(const QString& title, bool save) {
    if (m_fileChooser)
        return m_fileChooser(title, save);
    QFileDialog dialog(this, title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(VxgFilters.split(QStringLiteral(";;")));
    dialog.setDefaultSuffix(QStringLiteral("VXG"));
    if (!m_currentPath.isEmpty()) {
        dialog.setDirectory(QFileInfo(m_currentPath).absolutePath());
        dialog.selectFile(QFileInfo(m_currentPath).fileName());
    } else if (!m_fileFolder.isEmpty()) {
        dialog.setDirectory(m_fileFolder);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    m_fileFolder = dialog.directory().absolutePath();
    return dialog.selectedFiles().first();
}

void VXG_EDITOR::message(const QString& text) {
    QMessageBox::information(this, QLatin1String(ClassName), text, QMessageBox::Ok);
}

void VXG_EDITOR::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls() && event->mimeData()->urls().first().isLocalFile())
        event->acceptProposedAction();
}

void VXG_EDITOR::dropEvent(QDropEvent* event) {
    const QString path = event->mimeData()->urls().first().toLocalFile();
    event->acceptProposedAction();
    // Loading from inside the drop would hold the dragging application.
    QTimer::singleShot(0, this, [this, path] { loadIfSaved(path); });
}

// ---- History ---------------------------------------------------------------

void VXG_EDITOR::Undo() {
    QUndoStack* history = m_db.history();
    if (m_busy || !history->canUndo())
        return;
    const QString what = history->undoText();
    const auto changed = ElementCommand::FirstChanged(history->command(history->index() - 1));
    history->undo();
    refreshAfterHistory(changed.first, changed.second);
    m_statusBar->showMessage(QStringLiteral("Undone: %1").arg(what));
}

void VXG_EDITOR::Redo() {
    QUndoStack* history = m_db.history();
    if (m_busy || !history->canRedo())
        return;
    const QString what = history->redoText();
    const auto changed = ElementCommand::FirstChanged(history->command(history->index()));
    history->redo();
    refreshAfterHistory(changed.first, changed.second);
    m_statusBar->showMessage(QStringLiteral("Redone: %1").arg(what));
}

// An undone or redone change may have added or dropped slots, so the tree is
// rebuilt when its element nodes no longer match; the view is shown afresh,
// scrolled as it was, and then moves to the element that changed.
void VXG_EDITOR::refreshAfterHistory(int changedSection, int changedElement) {
    const int section = m_tree->SelectedSection();
    const int element = m_tree->SelectedElement();
    const int scroll = ui->acView->verticalScrollBar()->value();
    if (!m_tree->Matches()) {
        QSignalBlocker block(ui->tcSection);
        m_tree->Rebuild(section);
        if (section >= 0 && element >= 0)
            m_tree->SelectElement(m_db.GetSectionName(section), element);
    }
    const QString filter = m_list->filterText();
    m_list->ResetView();
    m_selectedSection = -2;  // forces the view to rebuild
    dispatchSelection();
    m_list->setFilterText(filter);
    ui->acView->verticalScrollBar()->setValue(scroll);
    if (changedSection >= 0 && changedSection < m_db.GetSectionCount() && changedElement >= 0 &&
        changedElement < m_db.GetElementCount(changedSection))
        m_tree->SelectElement(m_db.GetSectionName(changedSection), changedElement);
    m_header->Show();
}

void VXG_EDITOR::dispatchSelection() {
    if (!m_tree->widget().currentItem())
        return;
    const int section = m_tree->SelectedSection();
    const bool changed = section != m_selectedSection;
    if (changed)
        m_list->ResetView();
    m_selectedSection = section;
    if (section < 0) {
        DatabaseSummary::ShowDatabaseSummary(*m_list);
        return;
    }
    const int element = m_tree->SelectedElement();
    if (SectionView* view = SectionViewFor(m_db.GetSectionName(section), element))
        view->Show(*m_list, changed, section, element);
}

bool VXG_EDITOR::eventFilter(QObject* watched, QEvent* event) {
    // While a load or save runs, nothing the user does reaches the window;
    // the progress dialog, a window of its own, still takes its Cancel.
    if (m_busy && isUserInput(event->type())) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void VXG_EDITOR::CheckDatabase() { CheckDatabaseDlg::Show(*m_list, DatabaseCheck::Run(m_db, m_currentPath), this); }

// ---- Menus, tools, title and size -------------------------------------------

void VXG_EDITOR::buildMenus() {
    m_menuBar = new QMenuBar(this);
    ui->mainLayout->setMenuBar(m_menuBar);

    QMenu* file = m_menuBar->addMenu(QStringLiteral("&File"));
    QAction* open = file->addAction(QStringLiteral("&Open..."), this, &VXG_EDITOR::LoadCommand);
    open->setShortcut(QKeySequence::Open);
    m_saveAction = file->addAction(QStringLiteral("&Save"), this, &VXG_EDITOR::SaveInPlace);
    m_saveAction->setShortcut(QKeySequence::Save);
    m_saveAction->setEnabled(false);
    m_saveAsAction = file->addAction(QStringLiteral("Save &As..."), this, &VXG_EDITOR::SaveFlow);
    m_saveAsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    m_saveAsAction->setEnabled(false);
    file->addSeparator();
    m_themeFolder = new ThemeFolderMenu(*this, *file);
    file->addSeparator();
    m_recentMenu = file->addMenu(QStringLiteral("&Recent files"));
    connect(m_recentMenu, &QMenu::aboutToShow, this, &VXG_EDITOR::fillRecentMenu);
    file->addSeparator();
    QAction* exit = file->addAction(QStringLiteral("E&xit"), this, &QWidget::close);
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));  // bound once, so it is never ambiguous

    QMenu* edit = m_menuBar->addMenu(QStringLiteral("&Edit"));
    m_undoAction = edit->addAction(QStringLiteral("&Undo"), this, &VXG_EDITOR::Undo);
    m_undoAction->setShortcut(QKeySequence::Undo);
    m_redoAction = edit->addAction(QStringLiteral("&Redo"), this, &VXG_EDITOR::Redo);
    m_redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    edit->addSeparator();
    m_findAction = edit->addAction(QStringLiteral("&Find in texts..."), this, &VXG_EDITOR::findInTexts);
    m_findAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    m_findAction->setEnabled(false);

    m_toolsMenu = m_menuBar->addMenu(QStringLiteral("&Tools"));
    m_toolsMenu->setEnabled(false);

    QMenu* help = m_menuBar->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("&Keyboard shortcuts"), this, &VXG_EDITOR::showShortcuts);
    help->addAction(QStringLiteral("&About"), this, &VXG_EDITOR::showAbout);
}

QStringList VXG_EDITOR::recentFiles() { return QSettings().value(RecentFilesKey).toStringList(); }

void VXG_EDITOR::addRecentFile(const QString& path) {
    QStringList files = recentFiles();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    files.removeAll(absolute);
    files.prepend(absolute);
    QSettings().setValue(RecentFilesKey, files.mid(0, MaxRecentFiles));
}

void VXG_EDITOR::fillRecentMenu() {
    m_recentMenu->clear();
    const QStringList files = recentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(path)), this,
                                [this, path] { loadIfSaved(path); });
    }
    if (files.isEmpty())
        m_recentMenu->addAction(QStringLiteral("(none)"))->setEnabled(false);
}

QStringList VXG_EDITOR::toolEntries() const { return ToolLauncher::Entries(m_db); }

// The tool list and the Tools menu offer the same entries.
void VXG_EDITOR::refillTools() {
    m_toolLauncher->Refill();
    const QStringList entries = toolEntries();
    m_toolsMenu->clear();
    for (const QString& entry : entries)
        m_toolsMenu->addAction(entry, this, [this, entry] { runTool(entry.at(0)); });
    // The integrity check needs no tool entry, only a loaded database.
    if (!entries.isEmpty())
        m_toolsMenu->addSeparator();
    m_toolsMenu->addAction(QStringLiteral("&Check database"), this, [this] {
        if (!m_busy)
            CheckDatabase();
    });
    m_toolsMenu->setEnabled(true);
}

// The launcher puts the list back on "Tools" and the tree on its root.
void VXG_EDITOR::runTool(QChar tool) {
    if (!m_busy)
        m_toolLauncher->runTool(QString(tool));
}

void VXG_EDITOR::findInTexts() {
    const int section = m_db.FindSection("TEXT");
    if (m_busy || section < 0)
        return;
    if (m_tree->SelectedSection() != section)
        m_tree->SelectSection(m_db.GetSectionName(section));
    if (m_tree->SelectedSection() == section)
        TextView::Instance().SearchReplace();
}

void VXG_EDITOR::showShortcuts() {
    static const char* const keys[][2] = {
        {"Ctrl+O", "Open a VXG file"},
        {"Ctrl+S", "Save the open file in place"},
        {"Ctrl+Shift+S", "Save under another name"},
        {"Ctrl+Z", "Undo the last change"},
        {"Ctrl+Y, Ctrl+Shift+Z", "Redo"},
        {"Ctrl+F", "Find and replace in texts"},
        {"Ctrl+L", "Filter the list"},
        {"Ctrl+Q", "Exit"},
        {"Enter", "Open or modify the selected row (as a double click)"},
        {"Delete", "Delete the selected texture"},
        {"Ctrl+wheel, Ctrl++, Ctrl+-", "Zoom a picture in or out"},
        {"Ctrl+0, Ctrl+1", "Fit a picture to its pane, show it at 1:1"},
        {"Tab", "Move to the next part of the window"},
        {"Alt+L, Alt+S, Alt+E, Alt+I, Alt+A, Alt+M, Alt+X", "The buttons"},
    };
    // A table, so the descriptions line up whatever the width of the keys.
    QString rows;
    for (const auto& key : keys)
        rows += QStringLiteral("<tr><td style='padding-right:16px'><b>%1</b></td><td>%2</td></tr>")
                    .arg(QString::fromLatin1(key[0]).toHtmlEscaped(), QString::fromLatin1(key[1]).toHtmlEscaped());
    QMessageBox box(QMessageBox::Information, QStringLiteral("Keyboard shortcuts"),
                    QStringLiteral("<table>%1</table>").arg(rows), QMessageBox::Ok, this);
    box.setTextFormat(Qt::RichText);
    box.exec();
}

void VXG_EDITOR::showAbout() {
    QMessageBox::about(this, QStringLiteral("About VXG_EDITOR"),
                       QStringLiteral("%1 %2 (%3)\n\nEditor of the graphics database of the head unit: "
                                      "textures, images, fonts, texts, colours, raw data and widget records.")
                           .arg(QLatin1String(ClassName), QLatin1String(Version), QLatin1String(BuildDate)));
}

void VXG_EDITOR::updateTitle() {
    if (m_currentPath.isEmpty()) {
        setWindowTitle(titleText());
        return;
    }
    setWindowTitle(titleText() + QStringLiteral(" - ") + ContainerFormat::LastPathComponent(m_currentPath) +
                   QStringLiteral("[*]"));
    setWindowModified(m_db.IsModified());
}

void VXG_EDITOR::updateHistoryActions() {
    QUndoStack* history = m_db.history();
    m_undoAction->setEnabled(history->canUndo());
    m_redoAction->setEnabled(history->canRedo());
    m_undoAction->setText(history->canUndo() ? QStringLiteral("&Undo %1").arg(history->undoText())
                                             : QStringLiteral("&Undo"));
    m_redoAction->setText(history->canRedo() ? QStringLiteral("&Redo %1").arg(history->redoText())
                                             : QStringLiteral("&Redo"));
}

void VXG_EDITOR::restoreSettings() { WindowPlacement::Restore(*this); }

void VXG_EDITOR::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        m_list->applyColumnWidths();
    }
}
