#pragma once
#include <QObject>
#include <QStringList>
#include <functional>

class GraphicDB;
class QComboBox;
class ToolDialog;
class ViewHost;

// The main window's tool list: which composition tools the loaded database
// can take, and running the one the user picks.
class ToolLauncher : public QObject {
    Q_OBJECT
  public:
    // Takes over `btTool` (its entries, enabling and choice).
    ToolLauncher(QComboBox* btTool, ViewHost& host, QObject* parent = nullptr);

    // "1-Car shape", "2-Main page background", "3-Compass", each when the
    // image element it starts from (791, 0, 434) is there; "4-Recolour
    // theme..." when there are textures or text colours.
    static QStringList Entries(const GraphicDB& db);

    // Refills the list from the database; the button is enabled only with an entry.
    void Refill();
    // Runs the tool an entry names by its first character; the list shows
    // "Tools" while it runs, and afterwards the tree is back on its root.
    // False for any other text.
    bool runTool(const QString& entry);

    // Called with each tool dialog before it runs (tests give it a file chooser
    // and answer it).
    void setDialogHook(std::function<void(ToolDialog&)> hook) { m_hook = std::move(hook); }

  private:
    // Makes the drop-down list at least as wide as its longest entry.
    void FitPopup();
    void run(ToolDialog& dialog);

    QComboBox* m_button;
    ViewHost& m_host;
    std::function<void(ToolDialog&)> m_hook;
};
