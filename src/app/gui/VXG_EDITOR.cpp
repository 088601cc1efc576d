/*
 * Builds the editor's main window around a single Document, creates the panels, tools and menus
 * that work on its database, and wires them with signals. A selection in the section tree goes to
 * dispatchSelection, which shows either the database summary or the view that SectionViews picks
 * for the section, rendered into the list pane. The document manager's opened and saved signals
 * reset what is shown and which actions are enabled. The undo stack's signals keep the title's
 * modified mark and the Undo and Redo texts current. m_selectedSection remembers the last section
 * shown, so the list is reset only when the section changes, and -2 forces a rebuild after undo or
 * redo.
 */
#include "app/gui/VXG_EDITOR.h"
#include "app/gui/CheckDatabaseDlg.h"
#include "app/gui/DatabaseSummary.h"
#include "app/gui/DocumentManager.h"
#include "app/gui/HeaderPanel.h"
#include "app/gui/ListPane.h"
#include "app/gui/SectionTree.h"
#include "app/gui/SectionViews.h"
#include "app/gui/ThemeFolderMenu.h"
#include "app/gui/ToolLauncher.h"
#include "app/gui/WindowPlacement.h"
#include "db/ContainerFormat.h"
#include "db/ElementCommand.h"
#include "gui/SectionView.h"
#include "text/gui/TextView.h"
#include "text/gui/TextsReportDlg.h"
#include "check/DatabaseCheck.h"
#include "ui_main.h"

#include <QCloseEvent>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QTime>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Gives "name - version - build date"; updateTitle appends the document's name to it.
QString titleText() {
    return QStringLiteral("%1 - %2 - %3")
        .arg(QLatin1String(VXG_EDITOR::ClassName), QLatin1String(VXG_EDITOR::Version),
             QLatin1String(VXG_EDITOR::BuildDate));
}

} // namespace

VXG_EDITOR::VXG_EDITOR(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::main>()), m_views(std::make_unique<SectionViews>()) {
    ui->setupUi(this);
    setWindowTitle(titleText());
    setAcceptDrops(true);
    ui->spSplit->setStretchFactor(0, 22);
    ui->spSplit->setStretchFactor(1, 78);
    ui->spSplit->setSizes({154, 546});
    ui->acView->setMinimumWidth(350);
    GraphicDB& db = m_document.database();
    m_tree = new SectionTree(*ui->tcSection, db, this);
    m_header = new HeaderPanel(db, *ui->efSign, *ui->efName, *ui->edDate, this);
    // The manager gets a callback that commits the header panel's pending edits, so the manager
    // can bring those fields into the database when it needs them.
    m_documents = new DocumentManager(
        m_document, *this, [this] { m_header->CommitEdits(); }, this);
    m_statusBar = ui->statusBar;
    // The list pane needs the tree, and buildMenus needs both the manager and the tree, so these
    // lines must stay in this order.
    m_list = new ListPane(
        {this, ui->acView, ui->leFilter, ui->btExport, ui->btImport, ui->btAdd, ui->btModify, m_statusBar},
        db, *m_tree, this);
    buildMenus();
    // The list pane is the tool launcher's host, so tools work on the same database and windows as
    // the views.
    m_toolLauncher = new ToolLauncher(ui->btTool, *m_list, this);

    connect(m_tree, &SectionTree::selectionChanged, this, &VXG_EDITOR::dispatchSelection);
    connect(m_documents, &DocumentManager::opened, this, &VXG_EDITOR::documentOpened);
    connect(m_documents, &DocumentManager::saved, this, &VXG_EDITOR::documentSaved);
    connect(m_documents, &DocumentManager::status, m_statusBar,
            [this](const QString& text) { m_statusBar->showMessage(text); });
    connect(ui->btLoad, &QPushButton::clicked, m_documents, &DocumentManager::LoadCommand);
    connect(ui->btSave, &QPushButton::clicked, m_documents, &DocumentManager::SaveCommand);
    connect(ui->btExit, &QPushButton::clicked, this, &QWidget::close);
    // cleanChanged drives the modified mark in the title; indexChanged relabels and enables Undo
    // and Redo after every push, undo or redo.
    connect(db.history(), &QUndoStack::cleanChanged, this, &VXG_EDITOR::updateTitle);
    connect(db.history(), &QUndoStack::indexChanged, this, &VXG_EDITOR::updateHistoryActions);

    WindowPlacement::FitToScreen(*this, *ui->spSplit, *ui->tcSection, *ui->acView);
    // Runs once before any document is open, so the window starts with the bare title and disabled
    // history actions.
    updateTitle();
    updateHistoryActions();
}

VXG_EDITOR::~VXG_EDITOR() {
    // An editor still open in the list would commit as the window goes, into
    // a database that is already gone: it closes first, without committing.
    ui->acView->reset();
    // The views go before the list they borrowed, while it can still let go of their models.
    m_list->ResetView();
    m_views.reset();
}

QTreeWidget* VXG_EDITOR::sectionTree() {
    return ui->tcSection;
}

// Another database is the document: everything shown starts afresh.
void VXG_EDITOR::documentOpened() {
    const GraphicDB& db = m_document.database();
    ui->esFileName->setText(m_document.source());
    m_list->ResetView();
    // Set to -1 to match the tree's root, which is selected after the build, so the new database
    // shows its summary.
    m_selectedSection = -1;
    m_tree->Build(m_document.displayName(), -1);
    ui->btSave->setEnabled(true);
    // Without a file of its own (a theme folder), saving asks for a name.
    m_saveAction->setEnabled(!m_document.path().isEmpty());
    m_saveAsAction->setEnabled(true);
    // Find is offered only when the new database has a TEXT section.
    m_findAction->setEnabled(db.FindSection("TEXT") >= 0);
    refillTools();
    m_header->Show();
    m_list->setFileFolder(m_documents->fileFolder());
    updateTitle();
    updateHistoryActions();
    // For example: "Loaded C:\x.vxg: 12 sections, at 14:03:07".
    m_statusBar->showMessage(QStringLiteral("Loaded %1: %2 sections, at %3")
                                 .arg(QDir::toNativeSeparators(m_document.source()))
                                 .arg(db.GetSectionCount())
                                 .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))));
}

void VXG_EDITOR::documentSaved(bool written) {
    ui->esFileName->setText(m_document.path());
    // Save is enabled unconditionally here, because after a save the document has a path to save
    // to in place.
    m_saveAction->setEnabled(true);
    // The tree's root names the file the window now edits.
    if (written)
        m_tree->SetRootName(ContainerFormat::LastPathComponent(m_document.path()));
    updateTitle();
}

void VXG_EDITOR::closeEvent(QCloseEvent* event) {
    // When the manager declines (for example, when a save question is cancelled), the close is
    // ignored and the window placement is not stored.
    if (!m_documents->ExitCommand()) {
        event->ignore();
        return;
    }
    WindowPlacement::Save(*this);
    event->accept();
}

void VXG_EDITOR::dragEnterEvent(QDragEnterEvent* event) {
    // Only the first URL is checked, and only a local file is accepted; dropEvent relies on this
    // check and reads that same first URL.
    if (event->mimeData()->hasUrls() && event->mimeData()->urls().first().isLocalFile())
        event->acceptProposedAction();
}

void VXG_EDITOR::dropEvent(QDropEvent* event) {
    const QString path = event->mimeData()->urls().first().toLocalFile();
    event->acceptProposedAction();
    // Loading from inside the drop would hold the dragging application.
    QTimer::singleShot(0, this, [this, path] { m_documents->LoadIfSaved(path); });
}

// ---- History ---------------------------------------------------------------

void VXG_EDITOR::Undo() {
    QUndoStack* history = database().history();
    // Undo does nothing while the manager is busy or when there is nothing to undo.
    if (m_documents->isBusy() || !history->canUndo())
        return;
    const QString what = history->undoText();
    // Read before undo moves the index: the command about to be undone sits at index − 1. For
    // example, at index 3 Undo reads command 2, while Redo reads command 3.
    const auto changed = ElementCommand::FirstChanged(history->command(history->index() - 1));
    history->undo();
    refreshAfterHistory(changed.first, changed.second);
    m_statusBar->showMessage(QStringLiteral("Undone: %1").arg(what));
}

void VXG_EDITOR::Redo() {
    QUndoStack* history = database().history();
    if (m_documents->isBusy() || !history->canRedo())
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
    // The selection and scroll position are taken before the tree or the list changes, so they can
    // be restored afterwards.
    const int section = m_tree->SelectedSection();
    const int element = m_tree->SelectedElement();
    const int scroll = ui->acView->verticalScrollBar()->value();
    if (!m_tree->Matches()) {
        // Signals are blocked so the rebuild and reselection do not run dispatchSelection part way
        // through; it is called once below.
        const QSignalBlocker block(ui->tcSection);
        m_tree->Rebuild(section);
        if (section >= 0 && element >= 0)
            m_tree->SelectElement(database().GetSectionName(section), element);
    }
    // The filter text is saved before ResetView and put back after the view is shown again.
    const QString filter = m_list->filterText();
    m_list->ResetView();
    m_selectedSection = -2; // forces the view to rebuild
    dispatchSelection();
    m_list->setFilterText(filter);
    ui->acView->verticalScrollBar()->setValue(scroll);
    // The changed slot may no longer exist, for example after undoing the add of the last element;
    // in that case the selection stays where it was.
    if (changedSection >= 0 && changedSection < database().GetSectionCount() && changedElement >= 0 &&
        changedElement < database().GetElementCount(changedSection))
        m_tree->SelectElement(database().GetSectionName(changedSection), changedElement);
    m_header->Show();
}

void VXG_EDITOR::dispatchSelection() {
    // With no current item there is nothing to show, and m_selectedSection keeps its old value.
    if (!m_tree->widget().currentItem())
        return;
    const int section = m_tree->SelectedSection();
    const bool changed = section != m_selectedSection;
    // The list is reset only when the section changes. Moving between elements of one section
    // keeps it, and Show receives changed so the view can tell the two cases apart.
    if (changed)
        m_list->ResetView();
    m_selectedSection = section;
    if (section < 0) {
        DatabaseSummary::ShowDatabaseSummary(*m_list);
        return;
    }
    const int element = m_tree->SelectedElement();
    // For can return null, and then the list keeps whatever it held.
    if (SectionView* view = m_views->For(database().GetSectionName(section), element))
        view->Show(*m_list, changed, section, element);
}

void VXG_EDITOR::CheckDatabase() {
    // The document's path goes to the check together with the database, and the dialog reports
    // through the list pane.
    CheckDatabaseDlg::Show(*m_list, DatabaseCheck::Run(database(), m_document.path()), this);
}

// ---- Menus, tools, title ----------------------------------------------------

void VXG_EDITOR::buildMenus() {
    m_menuBar = new QMenuBar(this);
    // The window is a QWidget, not a main window, so the menu bar is placed through the layout.
    ui->mainLayout->setMenuBar(m_menuBar);

    QMenu* file = m_menuBar->addMenu(QStringLiteral("&File"));
    QAction* open = file->addAction(QStringLiteral("&Open..."), m_documents, &DocumentManager::LoadCommand);
    open->setShortcut(QKeySequence::Open);
    m_saveAction = file->addAction(QStringLiteral("&Save"), m_documents, &DocumentManager::SaveInPlace);
    m_saveAction->setShortcut(QKeySequence::Save);
    // Save and Save As stay disabled until documentOpened enables them.
    m_saveAction->setEnabled(false);
    m_saveAsAction = file->addAction(QStringLiteral("Save &As..."), m_documents, &DocumentManager::SaveFlow);
    m_saveAsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    m_saveAsAction->setEnabled(false);
    file->addSeparator();
    // The theme folder entries are placed between the two separators on either side.
    m_themeFolder = new ThemeFolderMenu(*m_documents, *m_tree, *file);
    file->addSeparator();
    m_recentMenu = file->addMenu(QStringLiteral("&Recent files"));
    // The recent-files submenu is refilled every time it is about to show, so it always reflects
    // the manager's current list.
    connect(m_recentMenu, &QMenu::aboutToShow, this, [this] { m_documents->FillRecentMenu(*m_recentMenu); });
    file->addSeparator();
    QAction* exit = file->addAction(QStringLiteral("E&xit"), this, &QWidget::close);
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q)); // bound once, so it is never ambiguous

    QMenu* edit = m_menuBar->addMenu(QStringLiteral("&Edit"));
    m_undoAction = edit->addAction(QStringLiteral("&Undo"), this, &VXG_EDITOR::Undo);
    m_undoAction->setShortcut(QKeySequence::Undo);
    m_redoAction = edit->addAction(QStringLiteral("&Redo"), this, &VXG_EDITOR::Redo);
    m_redoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    edit->addSeparator();
    m_findAction = edit->addAction(QStringLiteral("&Find in texts..."), this, &VXG_EDITOR::findInTexts);
    m_findAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    m_findAction->setEnabled(false);

    m_toolsMenu = m_menuBar->addMenu(QStringLiteral("&Tools"));
    // The Tools menu stays disabled until refillTools runs for an opened document.
    m_toolsMenu->setEnabled(false);

    QMenu* help = m_menuBar->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("&Keyboard shortcuts"), this, &VXG_EDITOR::showShortcuts);
    help->addAction(QStringLiteral("&About"), this, &VXG_EDITOR::showAbout);
}

QStringList VXG_EDITOR::toolEntries() const {
    return ToolLauncher::Entries(m_document.database());
}

// The tool list and the Tools menu offer the same entries.
void VXG_EDITOR::refillTools() {
    // The combo box and the menu are both built from the same Entries call, so they list the same
    // tools in the same order.
    m_toolLauncher->Refill();
    const QStringList entries = toolEntries();
    m_toolsMenu->clear();
    // Each entry opens a dialog, so it ends in "..."; its digit is the mnemonic.
    for (const QString& entry : entries)
        m_toolsMenu->addAction(u'&' + entry + (entry.endsWith(QLatin1String("...")) ? "" : "..."), this,
                               [this, entry] { runTool(entry.at(0)); });
    // The integrity check needs no tool entry, only a loaded database.
    if (!entries.isEmpty())
        m_toolsMenu->addSeparator();
    // Both checks are skipped while the manager is busy, like the tools themselves.
    m_toolsMenu->addAction(QStringLiteral("&Check database..."), this, [this] {
        if (!m_documents->isBusy())
            CheckDatabase();
    });
    m_toolsMenu->addAction(QStringLiteral("Check &texts..."), this, [this] {
        if (!m_documents->isBusy())
            TextsReportDlg::Show(*m_list, this);
    });
    m_toolsMenu->setEnabled(true);
}

// The launcher puts the list back on "Tools" and the tree on its root.
void VXG_EDITOR::runTool(QChar tool) {
    if (!m_documents->isBusy())
        m_toolLauncher->runTool(QString(tool));
}

void VXG_EDITOR::findInTexts() {
    const int section = database().FindSection("TEXT");
    if (m_documents->isBusy() || section < 0)
        return;
    // SearchReplace runs only when the tree actually ends on the TEXT section after the selection
    // attempt.
    if (m_tree->SelectedSection() != section)
        m_tree->SelectSection(database().GetSectionName(section));
    if (m_tree->SelectedSection() == section)
        m_views->texts().SearchReplace();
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
    // Both columns are HTML-escaped, because the box shows rich text and a key such as "Ctrl++"
    // must appear exactly as written.
    for (const auto& key : keys)
        rows += QStringLiteral("<tr><td style='padding-right:16px'><b>%1</b></td><td>%2</td></tr>")
                    .arg(QString::fromLatin1(key[0]).toHtmlEscaped(),
                         QString::fromLatin1(key[1]).toHtmlEscaped());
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
    // With no document name the title has no "[*]" placeholder, so no modified mark can show.
    if (m_document.displayName().isEmpty()) {
        setWindowTitle(titleText());
        return;
    }
    setWindowTitle(titleText() + QStringLiteral(" - ") + m_document.displayName() + QStringLiteral("[*]"));
    // setWindowModified shows or hides the mark that the "[*]" placeholder stands for.
    setWindowModified(database().IsModified());
}

void VXG_EDITOR::updateHistoryActions() {
    QUndoStack* history = database().history();
    m_undoAction->setEnabled(history->canUndo());
    m_redoAction->setEnabled(history->canRedo());
    // For example, with undo text "Rename" the action reads "&Undo Rename"; with nothing to undo
    // it reads "&Undo".
    m_undoAction->setText(history->canUndo() ? QStringLiteral("&Undo %1").arg(history->undoText())
                                             : QStringLiteral("&Undo"));
    m_redoAction->setText(history->canRedo() ? QStringLiteral("&Redo %1").arg(history->redoText())
                                             : QStringLiteral("&Redo"));
}

void VXG_EDITOR::restoreSettings() {
    WindowPlacement::Restore(*this);
}

void VXG_EDITOR::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Column widths are applied only at the first show; m_placed stops later shows from applying
    // them again.
    if (!m_placed) {
        m_placed = true;
        m_list->applyColumnWidths();
    }
}
