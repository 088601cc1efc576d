#pragma once
#include "app/Document.h"
#include "BuildInfo.h"
#include "selfupdate/UpdateSettings.h"

#include <QWidget>
#include <memory>

namespace Ui {
class main;
}
class DocumentManager;
class HeaderPanel;
class ListPane;
class QAction;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTreeWidget;
class SectionTree;
class SectionViews;
class ThemeFolderMenu;
class ToolLauncher;

// The editor's only main window. It wires the parts that do the work: the
// document and its manager (open, save, the questions), the header panel,
// the section tree, the list pane lent to the view of the selected
// section, the tools, the menus and the history.
class VXG_EDITOR : public QWidget {
    Q_OBJECT
  public:
    // The update check receives these two as well: one copy, kept with it.
    static constexpr const char* ClassName = UpdateSettings::ProgramName;
    static constexpr const char* Version = UpdateSettings::ProgramVersion;
    static constexpr const char* BuildDate = BuildInfo::BuildDate;

    explicit VXG_EDITOR(QWidget* parent = nullptr);
    ~VXG_EDITOR() override;

    GraphicDB& database() { return m_document.database(); }
    Document& document() { return m_document; }
    DocumentManager& documents() { return *m_documents; }
    ListPane& listPane() { return *m_list; }
    SectionTree& tree() { return *m_tree; }
    SectionViews& views() { return *m_views; }
    QTreeWidget* sectionTree();
    ToolLauncher& toolLauncher() { return *m_toolLauncher; }
    ThemeFolderMenu& themeFolderMenu() { return *m_themeFolder; }
    QMenuBar* menuBar() const { return m_menuBar; }
    QStatusBar* statusBar() const { return m_statusBar; }

    void Undo();
    void Redo();
    // Starts the composition tool of a tool list entry ('1' car shape, '2' main
    // page background, '3' compass); any other character does nothing.
    void runTool(QChar tool);
    // The tool list entries the open database allows, in order.
    QStringList toolEntries() const;
    // Window size and place of the last run, within the current screen.
    void restoreSettings();

  public slots:
    // Runs the integrity check on the open database and lists what it found.
    void CheckDatabase();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void buildMenus();
    void documentOpened();
    void documentSaved(bool written);
    void refillTools();
    void findInTexts();
    void showShortcuts();
    void showAbout();
    void updateTitle();
    void updateHistoryActions();
    void dispatchSelection();
    void refreshAfterHistory(int changedSection, int changedElement);

    std::unique_ptr<Ui::main> ui;
    Document m_document;
    std::unique_ptr<SectionViews> m_views;
    int m_selectedSection = -1;
    bool m_placed = false;
    DocumentManager* m_documents = nullptr;
    HeaderPanel* m_header = nullptr;
    SectionTree* m_tree = nullptr;
    ListPane* m_list = nullptr;
    ToolLauncher* m_toolLauncher = nullptr; // the tool list in btTool
    ThemeFolderMenu* m_themeFolder = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QMenu* m_recentMenu = nullptr;
    QMenu* m_toolsMenu = nullptr;
    QAction* m_saveAction = nullptr;
    QAction* m_saveAsAction = nullptr;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    QAction* m_findAction = nullptr;
};
