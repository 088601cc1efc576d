#include "app/gui/VXG_EDITOR.h"
#include "app/gui/CheckDatabaseDlg.h"
#include "tools/DatabaseCheck.h"
#include "app/gui/DatabaseSummary.h"
#include "app/gui/SectionViewTable.h"
#include "app/gui/ToolLauncher.h"
#include "gui/SectionView.h"
#include "db/ContainerFormat.h"
#include "db/DatabaseFile.h"
#include "update/DatabaseSave.h"
#include "ui_main.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QShortcut>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

namespace {

constexpr int ElementRole = Qt::UserRole + 1;  // slot index of an element node, -1 on other nodes
const QString VxgFilters = QStringLiteral("VXG files (*.vxg *.bz2);;All files (*)");

QString titleText() {
    return QStringLiteral("%1 - %2 - %3")
        .arg(QLatin1String(VXG_EDITOR::ClassName), QLatin1String(VXG_EDITOR::Version),
             QLatin1String(VXG_EDITOR::BuildDate));
}

}  // namespace

VXG_EDITOR::VXG_EDITOR(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::main>()) {
    ui->setupUi(this);
    setWindowTitle(titleText());
    setAcceptDrops(true);
    m_model = new QStandardItemModel(this);
    ui->acView->verticalHeader()->hide();
    ui->acView->verticalHeader()->setDefaultSectionSize(20);
    ui->acView->horizontalHeader()->setStretchLastSection(false);
    ui->acView->installEventFilter(this);
    ui->spSplit->setStretchFactor(0, 22);
    ui->spSplit->setStretchFactor(1, 78);
    ui->spSplit->setSizes({154, 546});
    ui->tcSection->setMinimumWidth(70);
    ui->acView->setMinimumWidth(350);
    ui->tcSection->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("no VXG file loaded")}));
    connectCommands();
    connectList();
    m_toolLauncher = new ToolLauncher(ui->btTool, *this, this);
}

VXG_EDITOR::~VXG_EDITOR() = default;

QTreeWidget* VXG_EDITOR::sectionTree() { return ui->tcSection; }
QTableView* VXG_EDITOR::acView() { return ui->acView; }
QPushButton* VXG_EDITOR::btExport() { return ui->btExport; }
QPushButton* VXG_EDITOR::btImport() { return ui->btImport; }
QPushButton* VXG_EDITOR::btAdd() { return ui->btAdd; }
QPushButton* VXG_EDITOR::btModify() { return ui->btModify; }

void VXG_EDITOR::connectCommands() {
    connect(ui->btLoad, &QPushButton::clicked, this, &VXG_EDITOR::LoadCommand);
    connect(ui->btSave, &QPushButton::clicked, this, &VXG_EDITOR::SaveCommand);
    connect(ui->btExit, &QPushButton::clicked, this, &QWidget::close);
    new QShortcut(QKeySequence::Open, this, this, &VXG_EDITOR::LoadCommand);
    new QShortcut(QKeySequence::Save, this, this, [this] {
        if (ui->btSave->isEnabled())
            SaveCommand();
    });
    new QShortcut(QKeySequence::Quit, this, this, &QWidget::close);
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this, this, &QWidget::close);
    new QShortcut(QKeySequence::Undo, this, this, &VXG_EDITOR::Undo);
    new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), this, this, &VXG_EDITOR::Redo);
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), this, this, &VXG_EDITOR::Redo);
    connect(ui->edDate, &QDateEdit::dateChanged, this, [this] { m_dateEdited = true; });
    for (QPushButton* b : {ui->btExport, ui->btImport, ui->btAdd, ui->btModify})
        connect(b, &QPushButton::clicked, this, [this, b] {
            if (auto action = m_buttonActions.value(b))
                action();
        });
}

void VXG_EDITOR::connectList() {
    connect(ui->tcSection, &QTreeWidget::currentItemChanged, this, &VXG_EDITOR::dispatchSelection);
    connect(ui->acView, &QTableView::doubleClicked, this, [this] {
        if (m_doubleClick)
            m_doubleClick();
    });
    connect(ui->acView, &QWidget::customContextMenuRequested, this, &VXG_EDITOR::showContextMenu);
    attachModel(m_model);
}

void VXG_EDITOR::attachModel(QAbstractItemModel* model) {
    if (ui->acView->model() == model)
        return;
    QItemSelectionModel* old = ui->acView->selectionModel();
    ui->acView->setModel(model);
    delete old;
    connect(ui->acView->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (m_cursorAction)
            m_cursorAction();
    });
}

void VXG_EDITOR::setViewModel(QAbstractItemModel* model) { attachModel(model ? model : m_model); }

// ---- Load, save, exit ------------------------------------------------------

bool VXG_EDITOR::LoadFile(const QString& path) {
    bool compressed = false;
    const int status = DatabaseFile::Load(m_db, path, compressed);
    if (status != DbOk) {
        message(QStringLiteral("Error loading VXG file. code : %1").arg(status));
        return false;
    }
    m_compressed = compressed;
    m_currentPath = path;
    ui->esFileName->setText(path);
    ResetView();
    m_selectedSection = -1;
    BuildSectionTree(-1);
    ui->btSave->setEnabled(true);
    showHeader();
    m_toolLauncher->Refill();
    m_fileFolder = QFileInfo(path).absolutePath();
    m_pictureFolder = m_fileFolder;
    if (m_textFolder.isEmpty())
        m_textFolder = m_fileFolder;
    return true;
}

void VXG_EDITOR::showHeader() {
    const DbHeader h = m_db.GetHeader();
    const char* raw = reinterpret_cast<const char*>(h.bytes.data());
    ui->efSign->setText(QString::fromLatin1(raw, int(qstrnlen(raw, 8))));
    ui->efName->setText(QString::fromLatin1(h.name()));
    const QDate date(h.year(), h.month(), h.day());
    m_loadedDateValid = date.isValid();
    if (m_loadedDateValid)
        ui->edDate->setDate(date);
    m_dateEdited = false;
    ui->efName->setEnabled(true);
    ui->edDate->setEnabled(true);
}

bool VXG_EDITOR::updateHeaderFromFields() {
    DbHeader h = m_db.GetHeader();
    // A date the field could not show stays as stored unless the user set one.
    if (m_loadedDateValid || m_dateEdited) {
        const QDate d = ui->edDate->date();
        h.setDate(d.day(), d.month(), d.year());
    }
    h.setName(ui->efName->text().toLatin1().left(8));
    m_db.SetHeader(h);
    return true;
}

bool VXG_EDITOR::SaveFlow() {
    const QString path = chooseFile(QStringLiteral("Save VXG file"), true);
    if (path.isEmpty() || !updateHeaderFromFields())
        return false;
    m_currentPath = path;
    ui->esFileName->setText(path);
    const DatabaseSave::SaveResult result = DatabaseSave::Save(m_db, path, m_compressed);
    if (result.status != DbOk) {
        message(QStringLiteral("Error saving VXG file. code : %1").arg(result.status));
        return false;
    }
    if (!result.descriptor)
        message(QStringLiteral("Error writing descriptor file %1.inf").arg(path));
    return result.descriptor;
}

bool VXG_EDITOR::askSave() {
    return QMessageBox::question(this, QLatin1String(ClassName), QStringLiteral("Save modified VXG file ?"),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void VXG_EDITOR::SaveCommand() {
    if (askSave())
        SaveFlow();
}

void VXG_EDITOR::LoadCommand() {
    if (m_db.IsModified() && askSave() && !SaveFlow())
        return;
    const QString path = chooseFile(QStringLiteral("Load VXG file"), false);
    if (!path.isEmpty())
        LoadFile(path);
}

bool VXG_EDITOR::ExitCommand() {
    if (QMessageBox::question(this, QLatin1String(ClassName), QStringLiteral("Exit VXG_EDITOR ?"),
                              QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return false;
    return !m_db.IsModified() || !askSave() || SaveFlow();
}

void VXG_EDITOR::closeEvent(QCloseEvent* event) {
    if (ExitCommand())
        event->accept();
    else
        event->ignore();
}

QString VXG_EDITOR::chooseFile(const QString& title, bool save) {
    if (m_fileChooser)
        return m_fileChooser(title, save);
    QFileDialog dialog(this, title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(VxgFilters.split(QStringLiteral(";;")));
    dialog.setDefaultSuffix(QStringLiteral("VXG"));
    if (!m_currentPath.isEmpty()) {
        dialog.setDirectory(QFileInfo(m_currentPath).absolutePath());
        dialog.selectFile(QFileInfo(m_currentPath).fileName());
    } else if (!m_fileFolder.isEmpty()) {
        dialog.setDirectory(m_fileFolder);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    m_fileFolder = dialog.directory().absolutePath();
    return dialog.selectedFiles().first();
}

void VXG_EDITOR::message(const QString& text) {
    QMessageBox::information(this, QLatin1String(ClassName), text, QMessageBox::Ok);
}

void VXG_EDITOR::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls() && event->mimeData()->urls().first().isLocalFile())
        event->acceptProposedAction();
}

void VXG_EDITOR::dropEvent(QDropEvent* event) {
    const QString path = event->mimeData()->urls().first().toLocalFile();
    event->acceptProposedAction();
    if (m_db.IsModified() && askSave() && !SaveFlow())
        return;
    LoadFile(path);
}

// ---- History ---------------------------------------------------------------

void VXG_EDITOR::Undo() {
    if (!m_db.history()->canUndo())
        return;
    m_db.history()->undo();
    refreshAfterHistory();
}

void VXG_EDITOR::Redo() {
    if (!m_db.history()->canRedo())
        return;
    m_db.history()->redo();
    refreshAfterHistory();
}

// An undone or redone change may have added or dropped slots, so the tree is
// rebuilt when its element nodes no longer match; the view is shown afresh.
void VXG_EDITOR::refreshAfterHistory() {
    const int section = GetSelectedSection();
    const int element = GetSelectedElement();
    QTreeWidgetItem* root = ui->tcSection->topLevelItem(0);
    bool treeMatches = root && root->childCount() == m_db.GetSectionCount();
    for (int i = 0; treeMatches && i < m_db.GetSectionCount(); ++i)
        treeMatches = root->child(i)->childCount() == m_db.GetElementCount(i);
    if (!treeMatches) {
        QSignalBlocker block(ui->tcSection);
        BuildSectionTree(section);
        if (section >= 0 && element >= 0)
            SelectElementNode(m_db.GetSectionName(section), element);
    }
    ResetView();
    m_selectedSection = -2;  // forces the view to rebuild
    dispatchSelection();
}

// ---- Tree ------------------------------------------------------------------

void VXG_EDITOR::BuildSectionTree(int section) {
    QTreeWidget* tree = ui->tcSection;
    QTreeWidgetItem* root = nullptr;
    {
        QSignalBlocker block(tree);
        tree->clear();
        root = new QTreeWidgetItem({ContainerFormat::LastPathComponent(m_currentPath)});
        root->setData(0, ElementRole, -1);
        QList<QTreeWidgetItem*> sections;
        for (int s = 0; s < m_db.GetSectionCount(); ++s) {
            const QByteArray name = m_db.GetSectionName(s);
            auto* node = new QTreeWidgetItem({QString::fromLatin1(name)});
            node->setData(0, ElementRole, -1);
            const QString prefix = QString::fromLatin1(name.left(4)) + u'_';
            QList<QTreeWidgetItem*> elements;
            const int count = m_db.GetElementCount(s);
            elements.reserve(count);
            for (int e = 0; e < count; ++e) {
                auto* child = new QTreeWidgetItem({prefix + QString::number(e, 16).toUpper().rightJustified(4, u'0')});
                child->setData(0, ElementRole, e);
                elements.append(child);
            }
            node->addChildren(elements);
            sections.append(node);
        }
        root->addChildren(sections);
        tree->addTopLevelItem(root);
        root->setExpanded(true);
    }
    QTreeWidgetItem* target = section >= 0 && section < root->childCount() ? root->child(section) : root;
    if (tree->currentItem() == target)
        dispatchSelection();
    else
        tree->setCurrentItem(target);
}

int VXG_EDITOR::GetSelectedSection() const {
    const QTreeWidgetItem* item = ui->tcSection->currentItem();
    if (!item || !item->parent())
        return -1;
    const QTreeWidgetItem* sectionNode = item->parent()->parent() ? item->parent() : item;
    return m_db.FindSection(sectionNode->text(0).toLatin1());
}

int VXG_EDITOR::GetSelectedElement() const {
    const QTreeWidgetItem* item = ui->tcSection->currentItem();
    if (!item || !item->parent() || !item->parent()->parent())
        return -1;
    bool ok = false;
    const int element = item->text(0).mid(5).toInt(&ok, 16);
    return ok ? element : -1;
}

QTreeWidgetItem* VXG_EDITOR::findNode(const QString& text) const {
    QTreeWidgetItem* root = ui->tcSection->topLevelItem(0);
    if (!root)
        return nullptr;
    for (int s = 0; s < root->childCount(); ++s) {
        QTreeWidgetItem* node = root->child(s);
        if (node->text(0) == text)
            return node;
        // Element nodes carry their section's 4-character code; skip others quickly.
        if (!text.startsWith(node->text(0).left(4)) || text.size() < 6)
            continue;
        bool ok = false;
        const int e = text.mid(5).toInt(&ok, 16);
        if (ok && e >= 0 && e < node->childCount() && node->child(e)->text(0) == text)
            return node->child(e);
    }
    return nullptr;
}

void VXG_EDITOR::selectNode(QTreeWidgetItem* item) {
    if (item)
        ui->tcSection->setCurrentItem(item);
}

void VXG_EDITOR::SelectElementNode(const QByteArray& name, int element) {
    const QString code = QString::fromLatin1(name.left(4));
    selectNode(findNode(code + u'_' + QString::number(element, 16).toUpper().rightJustified(4, u'0')));
}

void VXG_EDITOR::SelectListedElementNode() {
    const int row = cursorRow();
    const QTreeWidgetItem* current = ui->tcSection->currentItem();
    const QModelIndex cell = row >= 0 ? ui->acView->model()->index(row, 0) : QModelIndex();
    if (!cell.isValid() || !current)
        return;
    // Views keep the element index in the cell's user data; otherwise the
    // cell shows it in hexadecimal.
    const QVariant index = cell.data(Qt::UserRole);
    const int element = index.isValid() ? index.toInt() : cell.data().toString().toInt(nullptr, 16);
    SelectElementNode(current->text(0).left(4).toLatin1(), element);
}

void VXG_EDITOR::SelectSectionNode(const QByteArray& name) {
    QTreeWidgetItem* root = ui->tcSection->topLevelItem(0);
    for (int s = 0; root && s < root->childCount(); ++s)
        if (root->child(s)->text(0) == QString::fromLatin1(name))
            return selectNode(root->child(s));
}

void VXG_EDITOR::dispatchSelection() {
    if (!ui->tcSection->currentItem())
        return;
    const int section = GetSelectedSection();
    const bool changed = section != m_selectedSection;
    if (changed)
        ResetView();
    m_selectedSection = section;
    if (section < 0) {
        DatabaseSummary::ShowDatabaseSummary(*this);
        return;
    }
    const int element = GetSelectedElement();
    if (SectionView* view = SectionViewFor(m_db.GetSectionName(section), element))
        view->Show(*this, changed, section, element);
}

// ---- Shared list -----------------------------------------------------------

void VXG_EDITOR::ResetView() {
    for (QPushButton* b : {ui->btExport, ui->btImport, ui->btModify, ui->btAdd})
        b->setEnabled(false);
    m_buttonActions.clear();
    m_doubleClick = nullptr;
    m_menuBuilder = nullptr;
    m_cursorAction = nullptr;
    QTableView* view = ui->acView;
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
}

int VXG_EDITOR::cursorRow() const {
    const QModelIndex current = ui->acView->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void VXG_EDITOR::setCursorRow(int row) {
    const QAbstractItemModel* model = ui->acView->model();
    if (row < 0 || row >= model->rowCount())
        return;
    ui->acView->setCurrentIndex(model->index(row, 0));
    ui->acView->scrollTo(model->index(row, 0));
}

void VXG_EDITOR::setColumnWidths(const QList<int>& relative) {
    m_columnWidths = relative;
    applyColumnWidths();
}

void VXG_EDITOR::applyColumnWidths() {
    int total = 0;
    for (int w : m_columnWidths)
        total += w;
    if (total <= 0)
        return;
    // The last column takes what is left, so no horizontal scroll bar appears.
    const int width = ui->acView->viewport()->width();
    ui->acView->horizontalHeader()->setStretchLastSection(true);
    for (int c = 0; c + 1 < m_columnWidths.size() && c < ui->acView->model()->columnCount(); ++c)
        ui->acView->setColumnWidth(c, width * m_columnWidths[c] / total);
}

bool VXG_EDITOR::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->acView && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        applyColumnWidths();
    return QWidget::eventFilter(watched, event);
}

void VXG_EDITOR::showContextMenu(const QPoint& pos) {
    if (!m_menuBuilder)
        return;
    QMenu menu(this);
    m_menuBuilder(menu);
    if (!menu.isEmpty())
        menu.exec(ui->acView->viewport()->mapToGlobal(pos));
}

void VXG_EDITOR::setButtonAction(QPushButton* button, std::function<void()> action) {
    m_buttonActions.insert(button, std::move(action));
}

void VXG_EDITOR::CheckDatabase() { CheckDatabaseDlg::Show(*this, DatabaseCheck::Run(m_db, m_currentPath), this); }
