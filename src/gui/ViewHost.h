#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>

class GraphicDB;
class QAbstractItemModel;
class QMenu;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QWidget;

// What the main window lends to the view of the selected section: the shared
// list (a QTableView over a QStandardItemModel), the four action buttons, and
// the tree services. ResetView() returns all of them to a neutral state and
// drops every action the previous view bound, so a view never inherits
// behaviour from another one.
class ViewHost {
  public:
    virtual ~ViewHost() = default;

    virtual GraphicDB& database() = 0;
    virtual QWidget* window() = 0; // parent for dialogs and message boxes

    // Disables the four buttons and clears their handlers, clears the list's
    // model (no columns, no rows), its sorting and its bound actions.
    virtual void ResetView() = 0;
    virtual void BuildSectionTree(int section) = 0;
    virtual int GetSelectedSection() const = 0;
    virtual int GetSelectedElement() const = 0;
    virtual void SelectElementNode(const QByteArray& name, int element) = 0;
    virtual void SelectListedElementNode() = 0;
    // Puts the tree cursor on the first section node whose text is `name`.
    virtual void SelectSectionNode(const QByteArray& name) { Q_UNUSED(name); }

    virtual QTableView* acView() = 0;
    virtual QStandardItemModel* viewModel() = 0; // the model shown by acView
    // Shows a view's own model in acView in place of viewModel() until the
    // next ResetView(): for big lists whose rows are made on demand. The model
    // must outlive that; cursorRow() and setCursorRow() then count its rows,
    // and the list's cursor action follows it.
    virtual void setViewModel(QAbstractItemModel* model) = 0;
    // Row of the list's cursor in model terms (-1 when none).
    virtual int cursorRow() const = 0;
    virtual void setCursorRow(int row) = 0;
    // Sets relative column widths ("100 700 200"), applied as the list resizes.
    virtual void setColumnWidths(const QList<int>& relative) = 0;

    virtual QPushButton* btExport() = 0;
    virtual QPushButton* btImport() = 0;
    virtual QPushButton* btAdd() = 0;
    virtual QPushButton* btModify() = 0;

    // List actions; each is cleared by ResetView().
    virtual void setDoubleClickAction(std::function<void()> action) = 0;
    virtual void setMenuBuilder(std::function<void(QMenu&)> builder) = 0;
    virtual void setCursorAction(std::function<void()> action) = 0;
    // Bind a button's click (replaces the previous handler; cleared by ResetView()).
    virtual void setButtonAction(QPushButton* button, std::function<void()> action) = 0;

    // Shows a view's own pane (a preview of the selected row) under the list
    // until the next ResetView(), which takes it out of the window again,
    // hidden and without a parent: the view keeps owning it.
    virtual void setPaneBelowList(QWidget* pane) { Q_UNUSED(pane); }

    // Says in the status bar what an action did ("Imported 3 textures").
    virtual void showStatus(const QString& text) { Q_UNUSED(text); }

    // Folders remembered by the file selectors during the run.
    virtual QString pictureFolder() const = 0;
    virtual void setPictureFolder(const QString& folder) = 0;
    virtual QString textFolder() const = 0;
    virtual void setTextFolder(const QString& folder) = 0;
};
