#pragma once
#include "update/UpdateSettings.h"
#include "db/GraphicDB.h"

#include <QDate>
#include <QHash>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>

namespace Ui {
class main;
}
class QTreeWidgetItem;

// The editor's only main window: it owns the database of the run, loads and
// saves it, shows its header and section tree, and lends the shared list and
// the action buttons to the view of the selected section.
class VXG_EDITOR : public QWidget {
    Q_OBJECT
public:
    // The update check receives these two as well: one copy, kept with it.
    static constexpr const char* ClassName = UpdateSettings::ProgramName;
    static constexpr const char* Version = UpdateSettings::ProgramVersion;
    static constexpr const char* BuildDate = "30/10/2013";

    explicit VXG_EDITOR(QWidget* parent = nullptr);
    ~VXG_EDITOR() override;

    // The load-file routine: loads `path` beside the open database, off the
    // GUI thread with a progress dialog that can cancel it; only a good file
    // replaces the open database (and its history). Failures are reported in
    // a message box naming the file and the cause.
    bool LoadFile(const QString& path);
    void LoadCommand();
    // Shows a database read elsewhere (a theme folder packed in memory) as
    // if loaded; it has no file yet, so saving asks for one. `source` names it.
    void ShowDatabase(DbStore& loaded, const QString& source);
    // The Save button: asks, then runs the save flow (a "save as").
    void SaveCommand();
    // File > Save: writes the open file in place without questions.
    bool SaveInPlace();
    // Runs the exit questions; true when the window may close.
    bool ExitCommand();
    // The save flow shared by the three commands; true when the caller may go on.
    bool SaveFlow();
    // Asks "Save modified VXG file ?" (Yes / No / Cancel) when there are
    // unsaved changes; true when the caller may drop them and go on.
    bool SaveOrDiscardChanges();
    void Undo();
    void Redo();
    // Starts the composition tool of a tool list entry ('1' car shape, '2' main
    // page background, '3' compass); any other character does nothing.
    void runTool(QChar tool);
    // The tool list entries the open database allows, in order.
    QStringList toolEntries() const;
    // Window size and place of the last run, within the current screen.
    void restoreSettings();
    // Whether a load or save is running beside the window.
    bool isBusy() const { return m_busy; }
    class QMenuBar* menuBar() const { return m_menuBar; }
    class QStatusBar* statusBar() const { return m_statusBar; }
    static QStringList recentFiles();

public slots:
    // Runs the integrity check on the open database and lists what it found.
    void CheckDatabase();

public:

    QString currentPath() const { return m_currentPath; }
    // Replaces the load and save file dialogs (title, save?) -> chosen path,
    // empty for cancel; for scripted use and tests.
    using FileChooser = std::function<QString(const QString& title, bool save)>;
    void setFileChooser(FileChooser chooser) { m_fileChooser = std::move(chooser); }
    bool isCompressed() const { return m_compressed; }
    class QTreeWidget* sectionTree();

    GraphicDB& database() { return m_db; }
    class ListPane& listPane() { return *m_list; }
    class SectionTree& tree() { return *m_tree; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildFilter();
    void fillRecentMenu();
    void addRecentFile(const QString& path);
    void refillTools();
    void findInTexts();
    void showShortcuts();
    void showAbout();
    void updateTitle();
    void updateHistoryActions();
    bool writeFile(const QString& path);
    void adoptDatabase(DbStore& loaded, const QString& path, const QString& source, bool compressed);
    bool loadIfSaved(const QString& path);
    // Runs `work` on another thread while the window keeps painting and a
    // progress dialog shows; user input to the window waits until it ends.
    // With `done`/`total`, the dialog shows how far it got and offers Cancel,
    // which sets `cancel`.
    struct Progress {
        std::atomic<qint64> done{0};
        std::atomic<qint64> total{0};
        std::atomic<bool> cancel{false};
    };
    void runBeside(const QString& label, const std::function<void()>& work, Progress* progress);
    void connectCommands();
    void dispatchSelection();
    void refreshAfterHistory(int changedSection, int changedElement);

    void message(const QString& text);
    bool askSave();
    QString chooseFile(const QString& title, bool save);

    std::unique_ptr<Ui::main> ui;
    GraphicDB m_db;
    QString m_currentPath;
    bool m_compressed = false;
    int m_selectedSection = -1;
    QString m_fileFolder;
    FileChooser m_fileChooser;
    class QLineEdit* m_filterEdit = nullptr;
    class QMenuBar* m_menuBar = nullptr;
    class QStatusBar* m_statusBar = nullptr;
    class QMenu* m_recentMenu = nullptr;
    class QMenu* m_toolsMenu = nullptr;
    class QAction* m_saveAction = nullptr;
    class QAction* m_saveAsAction = nullptr;
    class QAction* m_undoAction = nullptr;
    class QAction* m_redoAction = nullptr;
    class QAction* m_findAction = nullptr;
    bool m_busy = false;
    bool m_placed = false;
    class HeaderPanel* m_header = nullptr;
    class SectionTree* m_tree = nullptr;
    class ListPane* m_list = nullptr;
    class ToolLauncher* m_toolLauncher = nullptr;  // the tool list in btTool
    class ThemeFolderMenu* m_themeFolder = nullptr;

public:
    ToolLauncher& toolLauncher() { return *m_toolLauncher; }
    ThemeFolderMenu& themeFolderMenu() { return *m_themeFolder; }
};
