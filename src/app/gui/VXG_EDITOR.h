#pragma once
#include "update/UpdateSettings.h"
#include "gui/ViewHost.h"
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
class VXG_EDITOR : public QWidget, public ViewHost {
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
    // The text of the filter box above the list ("" shows every row).
    QString filterText() const;
    void setFilterText(const QString& text);

    // ViewHost
    GraphicDB& database() override { return m_db; }
    QWidget* window() override { return this; }
    void ResetView() override;
    void BuildSectionTree(int section) override;
    int GetSelectedSection() const override;
    int GetSelectedElement() const override;
    void SelectElementNode(const QByteArray& name, int element) override;
    void SelectListedElementNode() override;
    void SelectSectionNode(const QByteArray& name) override;
    QTableView* acView() override;
    QStandardItemModel* viewModel() override { return m_model; }
    void setViewModel(QAbstractItemModel* model) override;
    int cursorRow() const override;
    void setCursorRow(int row) override;
    void setColumnWidths(const QList<int>& relative) override;
    QPushButton* btExport() override;
    QPushButton* btImport() override;
    QPushButton* btAdd() override;
    QPushButton* btModify() override;
    void setDoubleClickAction(std::function<void()> action) override { m_doubleClick = std::move(action); }
    void setMenuBuilder(std::function<void(QMenu&)> builder) override { m_menuBuilder = std::move(builder); }
    void setCursorAction(std::function<void()> action) override { m_cursorAction = std::move(action); }
    void setButtonAction(QPushButton* button, std::function<void()> action) override;
    QString pictureFolder() const override { return m_pictureFolder; }
    void setPictureFolder(const QString& folder) override { m_pictureFolder = folder; }
    QString textFolder() const override { return m_textFolder; }
    void setTextFolder(const QString& folder) override { m_textFolder = folder; }
    void showStatus(const QString& text) override;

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
    void connectList();
    void attachModel(QAbstractItemModel* model);
    void dispatchSelection();
    void refreshAfterHistory(int changedSection, int changedElement);

    void applyColumnWidths();
    void columnResized();
    QString columnWidthsKey() const;
    QList<int> savedColumnWidths() const;
    void showContextMenu(const QPoint& pos);
    void message(const QString& text);
    bool askSave();
    QString chooseFile(const QString& title, bool save);

    std::unique_ptr<Ui::main> ui;
    GraphicDB m_db;
    class QStandardItemModel* m_model = nullptr;
    QString m_currentPath;
    bool m_compressed = false;
    int m_selectedSection = -1;
    QList<int> m_columnWidths;
    QString m_pictureFolder;
    QString m_textFolder;
    QString m_fileFolder;
    std::function<void()> m_doubleClick;
    std::function<void(QMenu&)> m_menuBuilder;
    std::function<void()> m_cursorAction;
    QHash<QPushButton*, std::function<void()>> m_buttonActions;
    FileChooser m_fileChooser;
    class ListFilterProxy* m_filter = nullptr;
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
    bool m_headerPressed = false;  // the left button went down on the list's column headings
    class HeaderPanel* m_header = nullptr;
    class SectionTree* m_tree = nullptr;
    class ToolLauncher* m_toolLauncher = nullptr;  // the tool list in btTool
    class ThemeFolderMenu* m_themeFolder = nullptr;

public:
    ToolLauncher& toolLauncher() { return *m_toolLauncher; }
    ThemeFolderMenu& themeFolderMenu() { return *m_themeFolder; }
};
