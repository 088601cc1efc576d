#pragma once
#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class VXG_EDITOR;

// The File menu's theme folder entries: export the open database as a
// folder of ordinary files, open such a folder as a database, and compare
// the open database with another database or folder.
class ThemeFolderMenu : public QObject {
    Q_OBJECT
public:
    ThemeFolderMenu(VXG_EDITOR& window, QMenu& menu);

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
    QString choose(const QString& title, bool folder);
    void report(const QString& text);

    VXG_EDITOR& m_window;
    Chooser m_chooser;
    QAction* m_export;
    QAction* m_compare;
};
