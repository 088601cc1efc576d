#include "app/gui/ListPane.h"
#include "app/gui/SectionTree.h"
#include "db/GraphicDB.h"
#include "gui/ElementRows.h"
#include "gui/ListFilterProxy.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

namespace {
const QString ColumnWidthsKey = QStringLiteral("columnWidths");
} // namespace

ListPane::ListPane(const Widgets& widgets, GraphicDB& db, SectionTree& tree, QObject* parent)
    : QObject(parent), m_widgets(widgets), m_db(db), m_tree(tree) {
    QTableView* list = m_widgets.list;
    m_model = new QStandardItemModel(this);
    m_filter = new ListFilterProxy(this);
    list->verticalHeader()->hide();
    list->verticalHeader()->setDefaultSectionSize(20);
    list->horizontalHeader()->setStretchLastSection(false);
    list->installEventFilter(this);
    list->horizontalHeader()->viewport()->installEventFilter(this);
    list->setTabKeyNavigation(false); // Tab leaves the list
    connect(m_widgets.filter, &QLineEdit::textChanged, this, &ListPane::setFilterText);
    auto* focus = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), m_widgets.window);
    connect(focus, &QShortcut::activated, this, [this] {
        m_widgets.filter->setFocus();
        m_widgets.filter->selectAll();
    });
    auto* clear =
        new QShortcut(QKeySequence(Qt::Key_Escape), m_widgets.filter, nullptr, nullptr, Qt::WidgetShortcut);
    connect(clear, &QShortcut::activated, m_widgets.filter, &QLineEdit::clear);
    for (QPushButton* b : {btExport(), btImport(), btAdd(), btModify()})
        connect(b, &QPushButton::clicked, this, [this, b] {
            if (auto action = m_buttonActions.value(b))
                action();
        });
    connect(list, &QTableView::doubleClicked, this, [this] {
        if (m_doubleClick)
            m_doubleClick();
    });
    connect(list, &QWidget::customContextMenuRequested, this, &ListPane::showContextMenu);
    connect(list->horizontalHeader(), &QHeaderView::sectionResized, this, &ListPane::columnResized);
    m_noMatch = new QLabel(list->viewport());
    m_noMatch->setObjectName(QStringLiteral("lbNoMatch"));
    m_noMatch->setAlignment(Qt::AlignCenter);
    m_noMatch->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_noMatch->hide();
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_filter, signal, this, &ListPane::updateNoMatch);
    connect(m_filter, &QAbstractItemModel::modelReset, this, &ListPane::updateNoMatch);
    connect(m_filter, &QAbstractItemModel::layoutChanged, this, &ListPane::updateNoMatch);
    attachModel(m_model);
}

void ListPane::setFilterText(const QString& text) {
    if (m_widgets.filter->text() != text) {
        m_widgets.filter->setText(text); // comes back here through textChanged
        return;
    }
    m_filter->setText(text);
    updateNoMatch();
    const QModelIndex current = m_widgets.list->currentIndex();
    if (current.isValid())
        m_widgets.list->scrollTo(current);
}

QString ListPane::filterText() const {
    return m_widgets.filter->text();
}

void ListPane::updateNoMatch() {
    const QString text = m_widgets.filter->text();
    const bool none = !text.isEmpty() && m_filter->rowCount() == 0 && m_filter->sourceModel() &&
                      m_filter->sourceModel()->rowCount() > 0;
    if (none) {
        m_noMatch->setText(QStringLiteral("No row contains \"%1\"").arg(text));
        m_noMatch->setGeometry(m_widgets.list->viewport()->rect());
    }
    m_noMatch->setVisible(none);
}

void ListPane::setFileFolder(const QString& folder) {
    m_pictureFolder = folder;
    if (m_textFolder.isEmpty())
        m_textFolder = folder;
}

// The list always shows the filter, over whichever model the view lends.
void ListPane::attachModel(QAbstractItemModel* model) {
    if (m_filter->sourceModel() != model)
        m_filter->setSourceModel(model);
    QTableView* list = m_widgets.list;
    if (list->model() == m_filter)
        return;
    QItemSelectionModel* old = list->selectionModel();
    list->setModel(m_filter);
    delete old;
    connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (m_cursorAction)
            m_cursorAction();
    });
}

void ListPane::setViewModel(QAbstractItemModel* model) {
    attachModel(model ? model : m_model);
}

void ListPane::ResetView() {
    m_widgets.filter->clear();
    for (QPushButton* b : {btExport(), btImport(), btModify(), btAdd()})
        b->setEnabled(false);
    m_buttonActions.clear();
    m_doubleClick = nullptr;
    m_menuBuilder = nullptr;
    m_cursorAction = nullptr;
    QTableView* view = m_widgets.list;
    view->setSortingEnabled(false);
    view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int c = 0; c < view->model()->columnCount(); ++c)
        view->setItemDelegateForColumn(c, nullptr);
    attachModel(m_model);
    m_model->clear();
    m_model->setSortRole(Qt::DisplayRole);
    view->verticalHeader()->setDefaultSectionSize(20);
    view->horizontalHeader()->setStretchLastSection(false);
    m_columnWidths.clear();
    takeBackPane();
}

namespace {
QBoxLayout* ListLayout(QTableView* list) {
    return list->parentWidget() ? qobject_cast<QBoxLayout*>(list->parentWidget()->layout()) : nullptr;
}
} // namespace

// The list keeps most of the height; the pane takes what it asks for below it.
void ListPane::setPaneBelowList(QWidget* pane) {
    if (m_paneBelow == pane)
        return;
    takeBackPane();
    QBoxLayout* layout = ListLayout(m_widgets.list);
    if (!pane || !layout)
        return;
    m_paneBelow = pane;
    layout->setStretchFactor(m_widgets.list, 3);
    layout->insertWidget(layout->indexOf(m_widgets.list) + 1, pane, 2);
    pane->show();
}

void ListPane::takeBackPane() {
    if (!m_paneBelow)
        return;
    if (QBoxLayout* layout = ListLayout(m_widgets.list))
        layout->removeWidget(m_paneBelow);
    m_paneBelow->hide();
    m_paneBelow->setParent(nullptr);
    m_paneBelow = nullptr;
}

void ListPane::BuildSectionTree(int section) {
    m_tree.Rebuild(section);
}
int ListPane::GetSelectedSection() const {
    return m_tree.SelectedSection();
}
int ListPane::GetSelectedElement() const {
    return m_tree.SelectedElement();
}
void ListPane::SelectElementNode(const QByteArray& name, int element) {
    m_tree.SelectElement(name, element);
}
void ListPane::SelectSectionNode(const QByteArray& name) {
    m_tree.SelectSection(name);
}

void ListPane::SelectListedElementNode() {
    const int row = cursorRow();
    const int section = GetSelectedSection();
    const QModelIndex cell = row >= 0 ? m_filter->sourceModel()->index(row, 0) : QModelIndex();
    if (!cell.isValid() || section < 0)
        return;
    // Views keep the element index in the cell's user data; otherwise the
    // cell shows it in hexadecimal.
    const QVariant index = cell.data(ElementRows::ElementRole);
    const int element = index.isValid() ? index.toInt() : cell.data().toString().toInt(nullptr, 16);
    SelectElementNode(m_db.GetSectionName(section), element);
}

int ListPane::cursorRow() const {
    const QModelIndex current = ListFilterProxy::ToSource(m_widgets.list->currentIndex());
    return current.isValid() ? current.row() : -1;
}

// Rows count in the view's own model; a row the filter hides brings the
// whole list back, since the view asked for that row to be shown.
void ListPane::setCursorRow(int row) {
    const QAbstractItemModel* model = m_filter->sourceModel();
    if (!model || row < 0 || row >= model->rowCount())
        return;
    QModelIndex shown = m_filter->mapFromSource(model->index(row, 0));
    if (!shown.isValid()) {
        m_widgets.filter->clear();
        shown = m_filter->mapFromSource(model->index(row, 0));
    }
    m_widgets.list->setCurrentIndex(shown);
    m_widgets.list->scrollTo(shown);
}

void ListPane::setColumnWidths(const QList<int>& relative) {
    m_columnWidths = relative;
    applyColumnWidths();
}

void ListPane::applyColumnWidths() {
    int total = 0;
    for (int w : m_columnWidths)
        total += w;
    if (total <= 0)
        return;
    QTableView* list = m_widgets.list;
    // The last column takes what is left, so no horizontal scroll bar appears.
    // Room for a vertical scroll bar that rows of their own height may still
    // bring, since it narrows the viewport without a resize of the list.
    const QScrollBar* bar = list->verticalScrollBar();
    const int width =
        list->viewport()->width() -
        (bar->isVisible() ? 0 : list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar));
    list->horizontalHeader()->setStretchLastSection(true);
    // A column never gets less than its content and its heading need, so
    // numbers and dump rows are never cut (the list scrolls sideways
    // instead), and the last column keeps room for its own content.
    const int columns = qMin<int>(int(m_columnWidths.size()), list->model()->columnCount());
    const auto need = [list](int c) {
        return qMax(static_cast<QAbstractItemView*>(list)->sizeHintForColumn(c),
                    list->horizontalHeader()->sectionSizeHint(c));
    };
    const QList<int> saved = savedColumnWidths();
    if (saved.size() == columns && columns > 1) {
        // Widths the user set on this list before win over the shares.
        const QSignalBlocker quiet(list->horizontalHeader());
        for (int c = 0; c + 1 < columns; ++c)
            list->setColumnWidth(c, qMax(saved[c], 8));
        list->horizontalHeader()->viewport()->update();
        return;
    }
    QList<int> needs;
    int needed = 0;
    for (int c = 0; c < columns; ++c)
        needed += needs.emplace_back(need(c));
    if (needed > width) {
        // Content wider than the list: every column just its content, so the
        // list scrolls sideways as little as it can and nothing is cut.
        list->horizontalHeader()->setStretchLastSection(false);
        for (int c = 0; c < columns; ++c)
            list->setColumnWidth(c, needs[c]);
        return;
    }
    const int room = width - (columns > 0 ? needs[columns - 1] : 0);
    const int firstTotal = total - (columns > 0 ? m_columnWidths[columns - 1] : 0);
    int used = 0;
    for (int c = 0; c + 1 < columns; ++c) {
        const int share = firstTotal > 0
                              ? qMin(width * m_columnWidths[c] / total, room * m_columnWidths[c] / firstTotal)
                              : width * m_columnWidths[c] / total;
        list->setColumnWidth(c, qMax(share, needs[c]));
        used += list->columnWidth(c);
    }
    // A column raised to its content may leave the last one less than its
    // own: it keeps its content's width then, and the list scrolls sideways.
    if (columns > 0 && width - used < needs[columns - 1]) {
        list->horizontalHeader()->setStretchLastSection(false);
        list->setColumnWidth(columns - 1, needs[columns - 1]);
    }
}

bool ListPane::eventFilter(QObject* watched, QEvent* event) {
    QTableView* list = m_widgets.list;
    if (watched == list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_doubleClick && cursorRow() >= 0) {
            m_doubleClick(); // Enter opens the row wherever double click does
            return true;
        }
    }
    if (watched == list && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        applyColumnWidths();
        m_noMatch->setGeometry(list->viewport()->rect());
    }
    if (watched == list->horizontalHeader()->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease))
        m_headerPressed = event->type() == QEvent::MouseButtonPress &&
                          static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    return QObject::eventFilter(watched, event);
}

// Lists are told apart by their headings ("#|Type|Dimension|Picture|Used").
QString ListPane::columnWidthsKey() const {
    const QAbstractItemModel* model = m_widgets.list->model();
    QStringList headings;
    for (int c = 0; model && c < model->columnCount(); ++c)
        headings.append(model->headerData(c, Qt::Horizontal).toString());
    return headings.isEmpty() ? QString() : ColumnWidthsKey + u'/' + headings.join(u'|').toUtf8().toHex();
}

QList<int> ListPane::savedColumnWidths() const {
    const QString key = columnWidthsKey();
    QList<int> widths;
    if (key.isEmpty())
        return widths;
    for (const QVariant& w : QSettings().value(key).toList())
        widths.append(w.toInt());
    return widths;
}

// Only a drag of a column edge by the user is remembered, never the widths
// the window sets itself, not even while the button is down elsewhere (a
// click in the tree that opens another list).
void ListPane::columnResized() {
    if (!m_headerPressed || !(QGuiApplication::mouseButtons() & Qt::LeftButton) || m_columnWidths.isEmpty())
        return;
    const QString key = columnWidthsKey();
    if (key.isEmpty())
        return;
    QVariantList widths;
    for (int c = 0; c < m_widgets.list->model()->columnCount(); ++c)
        widths.append(m_widgets.list->columnWidth(c));
    QSettings().setValue(key, widths);
}

void ListPane::showContextMenu(const QPoint& pos) {
    if (!m_menuBuilder)
        return;
    QMenu menu(m_widgets.window);
    m_menuBuilder(menu);
    if (!menu.isEmpty())
        menu.exec(m_widgets.list->viewport()->mapToGlobal(pos));
}

void ListPane::setButtonAction(QPushButton* button, std::function<void()> action) {
    m_buttonActions.insert(button, std::move(action));
}

void ListPane::showStatus(const QString& text) {
    m_widgets.status->showMessage(text);
}
