/*
 * Implements ViewHost over a real but unshown window holding a QTableView and four buttons, so a
 * view under test can install its model, actions and menu exactly as it would in the main window,
 * and a test can then drive them. Button clicks, double clicks and current-row changes reach the
 * view only through std::function slots that the view sets, and ResetView empties all of them and
 * puts the built-in model back. Tree builds, node selections and column widths are only recorded
 * in public fields for the test to check. The context menu is rebuilt from the installed builder
 * each time a test asks for it.
 */
#pragma once
#include "gui/ViewHost.h"
#include "db/GraphicDB.h"

#include <QHash>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

// A stand-in for the main window: the shared list and buttons with the same
// reset rules, and a record of the tree requests the views make.
class FakeViewHost : public ViewHost {
  public:
    FakeViewHost() {
        m_window.resize(600, 400);
        auto* layout = new QVBoxLayout(&m_window);
        m_view = new QTableView;
        m_view->setSelectionMode(QAbstractItemView::SingleSelection);
        m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
        layout->addWidget(m_view);
        // Each lambda captures the address of the member pointer and looks the button up in
        // m_actions at click time, so an action installed later by setButtonAction is found. A
        // button with no action gets an empty function from value() and does nothing.
        for (QPushButton** b : {&m_export, &m_import, &m_add, &m_modify}) {
            *b = new QPushButton;
            layout->addWidget(*b);
            QObject::connect(*b, &QPushButton::clicked, [this, b] {
                if (auto action = m_actions.value(*b))
                    action();
            });
        }
        QObject::connect(m_view, &QTableView::doubleClicked, [this] {
            if (m_doubleClick)
                m_doubleClick();
        });
        // Must come before ResetView: a QTableView without a model reports a null model(), which
        // ResetView's column loop would dereference. attach also connects the cursor signal.
        attach(&m_model);
        ResetView();
    }

    GraphicDB& database() override { return m_db; }
    QWidget* window() override { return &m_window; }
    void ResetView() override {
        for (QPushButton* b : {m_export, m_import, m_modify, m_add})
            b->setEnabled(false);
        m_actions.clear();
        m_doubleClick = nullptr;
        m_menuBuilder = nullptr;
        m_cursorAction = nullptr;
        m_view->setSortingEnabled(false);
        m_view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Uses the column count of whatever model is still attached, before switching back,
        // because delegates belong to the view and outlive a model swap.
        for (int c = 0; c < m_view->model()->columnCount(); ++c)
            m_view->setItemDelegateForColumn(c, nullptr);
        attach(&m_model);
        m_model.clear();
    }
    // A null model falls back to the built-in one, so the view always has a selection model for
    // attach to connect.
    void setViewModel(QAbstractItemModel* model) override { attach(model ? model : &m_model); }
    void BuildSectionTree(int section) override { treeSection = section; }
    int GetSelectedSection() const override { return treeSection; }
    int GetSelectedElement() const override { return treeElement; }
    void SelectElementNode(const QByteArray& name, int element) override {
        // Records the first four bytes of the name and the element as four upper-case hex digits,
        // e.g. "TEXT2000" and 10 give "TEXT_000A".
        selectedNodes.append(QString::fromLatin1(name.left(4)) + QString::asprintf("_%04X", element));
    }
    void SelectListedElementNode() override { listedNodeRequests++; }
    QTableView* acView() override { return m_view; }
    QStandardItemModel* viewModel() override { return &m_model; }
    int cursorRow() const override {
        return m_view->currentIndex().isValid() ? m_view->currentIndex().row() : -1;
    }
    // Rows out of range, negative ones included, leave the cursor where it was.
    void setCursorRow(int row) override {
        if (row >= 0 && row < m_view->model()->rowCount())
            m_view->setCurrentIndex(m_view->model()->index(row, 0));
    }
    void setColumnWidths(const QList<int>& relative) override { columnWidths = relative; }
    QPushButton* btExport() override { return m_export; }
    QPushButton* btImport() override { return m_import; }
    QPushButton* btAdd() override { return m_add; }
    QPushButton* btModify() override { return m_modify; }
    void setDoubleClickAction(std::function<void()> action) override { m_doubleClick = std::move(action); }
    void setMenuBuilder(std::function<void(QMenu&)> builder) override { m_menuBuilder = std::move(builder); }
    void setCursorAction(std::function<void()> action) override { m_cursorAction = std::move(action); }
    void setButtonAction(QPushButton* button, std::function<void()> action) override {
        m_actions.insert(button, std::move(action));
    }
    QString pictureFolder() const override { return m_pictureFolder; }
    void setPictureFolder(const QString& folder) override { m_pictureFolder = folder; }
    QString textFolder() const override { return m_textFolder; }
    void setTextFolder(const QString& folder) override { m_textFolder = folder; }

    // The entries of the context menu as the view builds it: text and enabled state.
    QList<QPair<QString, bool>> menuEntries() {
        QList<QPair<QString, bool>> entries;
        if (!m_menuBuilder)
            return entries;
        // The menu lives only for this call, so text and enabled state are copied out before it
        // goes; separators are reported as "-".
        QMenu menu;
        m_menuBuilder(menu);
        for (QAction* a : menu.actions())
            entries.append({a->isSeparator() ? QStringLiteral("-") : a->text(), a->isEnabled()});
        return entries;
    }
    // The caller owns the menu, so the returned action lives as long as that menu. Clearing first
    // keeps repeated calls from adding the entries twice; the first exact text match wins,
    // otherwise null.
    QAction* menuAction(QMenu& menu, const QString& text) {
        menu.clear();
        if (m_menuBuilder)
            m_menuBuilder(menu);
        for (QAction* a : menu.actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    void doubleClick() {
        if (m_doubleClick)
            m_doubleClick();
    }

    int treeSection = -1;
    int treeElement = -1;
    QStringList selectedNodes;
    int listedNodeRequests = 0;
    QList<int> columnWidths;

  private:
    void attach(QAbstractItemModel* model) {
        // Re-attaching the same model would replace its selection model and connect a second
        // lambda, so one row change would run the cursor action twice.
        if (m_view->model() == model)
            return;
        // Taken before setModel, which installs a new selection model but leaves the old one
        // alive.
        QItemSelectionModel* old = m_view->selectionModel();
        m_view->setModel(model);
        delete old;
        QObject::connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, [this] {
            if (m_cursorAction)
                m_cursorAction();
        });
    }

    QWidget m_window;
    GraphicDB m_db;
    QStandardItemModel m_model;
    QTableView* m_view = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_modify = nullptr;
    QHash<QPushButton*, std::function<void()>> m_actions;
    std::function<void()> m_doubleClick;
    std::function<void(QMenu&)> m_menuBuilder;
    std::function<void()> m_cursorAction;
    QString m_pictureFolder;
    QString m_textFolder;
};
