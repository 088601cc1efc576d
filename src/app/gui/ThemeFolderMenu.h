#pragma once
#include <QObject>
#include <QString>
#include <functional>

class DocumentManager;
class QAction;
class QMenu;
class SectionTree;

// The File menu's theme folder entries: export the open database as a
// folder of ordinary files, open such a folder as a database, and compare
// the open database with another database or folder. Folders and files are
// read and written beside the window, with the document manager's progress.
class ThemeFolderMenu : public QObject {
    Q_OBJECT
  public:
    ThemeFolderMenu(DocumentManager& documents, SectionTree& tree, QMenu& menu);

    void exportFolder();
    void openFolder();
    void compareWith();

    // Replaces the folder and file dialogs (title, wants a folder?) -> the
    // chosen path, empty for cancel; for scripted use and tests.
    using Chooser = std::function<QString(const QString& title, bool folder)>;
    void setChooser(Chooser chooser) { m_chooser = std::move(chooser); }
    QAction* exportAction() const { return m_export; }
    QAction* compareAction() const { return m_compare; }

  private:
    // What a chooser picks: an existing file, an existing folder, or a
    // folder that may be new (made when the user types a new name).
    enum class Pick { File, Folder, NewFolder };
    QString choose(const QString& title, Pick pick);
    void report(const QString& text);

    DocumentManager& m_documents;
    SectionTree& m_tree;
    Chooser m_chooser;
    QAction* m_export;
    QAction* m_compare;
};
