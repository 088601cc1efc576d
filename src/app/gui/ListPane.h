#pragma once
#include "gui/ViewHost.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class ListFilterProxy;
class QLineEdit;
class QStatusBar;
class SectionTree;

// The shared list right of the tree, with its filter above and the four
// action buttons below, lent to the view of the selected section. It keeps
// the rows a view shows behind the filter, the relative column widths a
// view asks for (and the widths the user dragged, per list), and the
// actions each view binds, which ResetView() drops all at once.
class ListPane : public QObject, public ViewHost {
    Q_OBJECT
  public:
    struct Widgets {
        QWidget* window;
        QTableView* list;
        QLineEdit* filter;
        QPushButton* exportButton;
        QPushButton* importButton;
        QPushButton* addButton;
        QPushButton* modifyButton;
        QStatusBar* status;
    };
    ListPane(const Widgets& widgets, GraphicDB& db, SectionTree& tree, QObject* parent = nullptr);

    // The text of the filter box above the list ("" shows every row).
    QString filterText() const;
    void setFilterText(const QString& text);
    // Sets the file selectors' folders for a newly opened file.
    void setFileFolder(const QString& folder);

    // ViewHost
    GraphicDB& database() override { return m_db; }
    QWidget* window() override { return m_widgets.window; }
    void ResetView() override;
    void BuildSectionTree(int section) override;
    int GetSelectedSection() const override;
    int GetSelectedElement() const override;
    void SelectElementNode(const QByteArray& name, int element) override;
    void SelectListedElementNode() override;
    void SelectSectionNode(const QByteArray& name) override;
    QTableView* acView() override { return m_widgets.list; }
    QStandardItemModel* viewModel() override { return m_model; }
    void setViewModel(QAbstractItemModel* model) override;
    int cursorRow() const override;
    void setCursorRow(int row) override;
    void setColumnWidths(const QList<int>& relative) override;
    QPushButton* btExport() override { return m_widgets.exportButton; }
    QPushButton* btImport() override { return m_widgets.importButton; }
    QPushButton* btAdd() override { return m_widgets.addButton; }
    QPushButton* btModify() override { return m_widgets.modifyButton; }
    void setDoubleClickAction(std::function<void()> action) override { m_doubleClick = std::move(action); }
    void setMenuBuilder(std::function<void(QMenu&)> builder) override { m_menuBuilder = std::move(builder); }
    void setCursorAction(std::function<void()> action) override { m_cursorAction = std::move(action); }
    void setButtonAction(QPushButton* button, std::function<void()> action) override;
    void setPaneBelowList(QWidget* pane) override;
    void showStatus(const QString& text) override;
    QString pictureFolder() const override { return m_pictureFolder; }
    void setPictureFolder(const QString& folder) override { m_pictureFolder = folder; }
    QString textFolder() const override { return m_textFolder; }
    void setTextFolder(const QString& folder) override { m_textFolder = folder; }

    // Lays the columns out once the window first shows.
    void applyColumnWidths();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void attachModel(QAbstractItemModel* model);
    void columnResized();
    QString columnWidthsKey() const;
    QList<int> savedColumnWidths() const;
    void showContextMenu(const QPoint& pos);
    // Says in the list when the filter leaves no row.
    void updateNoMatch();
    void takeBackPane();

    Widgets m_widgets;
    GraphicDB& m_db;
    SectionTree& m_tree;
    QStandardItemModel* m_model = nullptr;
    ListFilterProxy* m_filter = nullptr;
    QList<int> m_columnWidths;
    QPointer<QWidget> m_paneBelow;
    QString m_pictureFolder;
    QString m_textFolder;
    std::function<void()> m_doubleClick;
    std::function<void(QMenu&)> m_menuBuilder;
    std::function<void()> m_cursorAction;
    QHash<QPushButton*, std::function<void()>> m_buttonActions;
    class QLabel* m_noMatch = nullptr;
    bool m_headerPressed = false; // the left button went down on the list's column headings
};
