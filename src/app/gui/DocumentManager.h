#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

class DbStore;
class Document;
class QMenu;
class QWidget;

// How the window's document is opened, saved and given up: Load, Save,
// Save as, Exit, a dropped or recent file, a theme folder opened as a
// database, the question before unsaved work is dropped, and the list of
// recent files. Long reads and writes run beside the window with a progress
// dialog; user input to the window waits until they end.
class DocumentManager : public QObject {
    Q_OBJECT
  public:
    // `commitEdits` takes what is still being typed into the document (the
    // header's name) before it is saved or a question about it is asked.
    DocumentManager(Document& document, QWidget& window, std::function<void()> commitEdits,
                    QObject* parent = nullptr);

    // Loads `path` beside the open document, off the GUI thread with a
    // progress dialog that can cancel it; only a good file replaces the open
    // document (and its history). Failures are reported in a message box
    // naming the file and the cause.
    bool LoadFile(const QString& path);
    // Asks about unsaved work, then for a file, and loads it.
    void LoadCommand();
    // A dropped or recent file or theme folder: asks about unsaved work first.
    bool LoadIfSaved(const QString& path);
    // Reads a theme folder beside the window and shows it as the document;
    // the folder goes into the recent files.
    bool OpenFolder(const QString& dir);
    // Shows a database read elsewhere (a theme folder) as the document; it
    // has no file yet, so saving asks for one. `source` names it.
    void ShowDatabase(DbStore& loaded, const QString& source);
    // The Save button: asks, then runs the save flow (a "save as").
    void SaveCommand();
    // File > Save: writes the open file in place without questions.
    bool SaveInPlace();
    // Asks for a file and saves there; true when the caller may go on.
    bool SaveFlow();
    // Runs the exit questions; true when the window may close.
    bool ExitCommand();
    // Asks "Save modified VXG file ?" (Yes / No / Cancel) when there are
    // unsaved changes; true when the caller may drop them and go on.
    bool SaveOrDiscardChanges();

    // Runs `work` on another thread while the window keeps painting and a
    // progress dialog shows `label`; user input to the window waits until it
    // ends. With a Progress, the dialog shows how far it got and offers
    // Cancel, which sets `cancel`.
    struct Progress {
        std::atomic<qint64> done{0};
        std::atomic<qint64> total{0};
        std::atomic<bool> cancel{false};
    };
    void RunBeside(const QString& label, const std::function<void()>& work, Progress* progress = nullptr);
    bool isBusy() const { return m_busy; }
    Document& document() { return m_document; }
    // The window the questions and dialogs belong to.
    QWidget& window() { return m_window; }

    // Replaces the load and save file dialogs (title, save?) -> chosen path,
    // empty for cancel; for scripted use and tests.
    using FileChooser = std::function<QString(const QString& title, bool save)>;
    void setFileChooser(FileChooser chooser) { m_fileChooser = std::move(chooser); }
    // The folder file dialogs open in: the open document's.
    QString fileFolder() const { return m_fileFolder; }

    static QStringList RecentFiles();
    void FillRecentMenu(QMenu& menu);

  signals:
    // Another database is now the document (loaded or opened from a folder).
    void opened();
    // A save ran: the document now names the file it was written to, and
    // `written` tells whether the write succeeded.
    void saved(bool written);
    void status(const QString& text);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool WriteFile(const QString& path);
    // "Save modified VXG file ?" with these buttons; Yes is the default.
    int AskSave(int buttons);
    QString ChooseFile(const QString& title, bool save);
    void Message(const QString& text);
    void AddRecentFile(const QString& path);

    Document& m_document;
    QWidget& m_window;
    std::function<void()> m_commitEdits;
    FileChooser m_fileChooser;
    QString m_fileFolder;
    bool m_busy = false;
};
